// The piece base: merging metrics, the string pool, attributes with undo, per-view records,
// and the attribute list's blocks.
#include "TestHost.h"

#include <jvword32/DPoint.h>

#include <chunkio32/DRIFF.h>
#include <testkit/TempFolderTest.h>

#include <gtest/gtest.h>

using testhost::Flow;
using testhost::LineBreak;

TEST(Metrics, MergingTakesLargerAscentAndDescent)
{
    struct Case {
        DMetrics line, piece, want;
    };
    // Ascent and descent (height less ascent) are each taken from the larger side, and the new
    // height is their sum. In the first row the ascent is max(9, 15) = 15 and the descent max(3,
    // 5) = 5, so the height is 20, while the widths add up to 15.
    const Case cases[] = {
        { { 10, 12, 9, 2 }, { 5, 20, 15, 0 }, { 15, 20, 15, 0 } },
        { { 10, 12, 9, 2 }, { 5, 10, 4, 0 }, { 15, 15, 9, 2 } }, // descent 6 from the piece
        { { 10, 12, 9, 2 }, { 5, 12, 9, 2 }, { 15, 12, 9, 2 } }, // a tie takes the right-hand leading
        { { 0, 0, 0, 0 }, { 7, 10, 8, 3 }, { 7, 10, 8, 3 } },
    };
    for (const Case& c : cases) {
        DMetrics m = c.line;
        m += c.piece;
        EXPECT_EQ(m, c.want);
    }
}

TEST(StringServer, SameTextSameIndexAndGetHonoursTheBufferSize)
{
    DStringServer pool;
    EXPECT_EQ(pool.Set("alpha"), 0);
    EXPECT_EQ(pool.Set("beta"), 1);
    EXPECT_EQ(pool.Set("alpha"), 0);
    // Filled without a terminator, so the one that ends the text below has to come from Get, which
    // still returns 1 for a cut text.
    char buffer[4] = { 'x', 'x', 'x', 'x' };
    EXPECT_EQ(pool.Get(1, buffer, sizeof buffer), 1);
    EXPECT_STREQ(buffer, "bet"); // cut to fit, terminated
    // Storing alpha twice used one entry, so 2 is the first index out of range.
    EXPECT_EQ(pool.Get(2, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "bet"); // out of range: untouched
}

TEST(Piece, CopyBelongsToNoFlowAndKeepsModesAndMetrics)
{
    Flow flow;
    auto* piece = static_cast<LineBreak*>(flow.Append(new LineBreak(&flow)));
    ASSERT_EQ(piece, nullptr); // a line break needs a paragraph
    flow.AddParagraph();
    piece = static_cast<LineBreak*>(flow.Append(new LineBreak(&flow)));
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->GetWord(), &flow);
    piece->SetProtected(6, UNDO_NONE, nullptr);
    piece->GrowMetricsHolder(2);
    std::unique_ptr<DPiece> copy(piece->Copy());
    EXPECT_EQ(copy->GetWord(), nullptr);
    EXPECT_EQ(copy->GetCurrentProcessorID(), 0);
    EXPECT_EQ(copy->IsProtected(), 6);
    EXPECT_EQ(copy->GetMetricsHolderSize(), 2);
}

TEST(Piece, SetProtectedRecordsAStepThatUndoes)
{
    Flow flow;
    flow.AddParagraph();
    DPiece* piece = flow.Append(new LineBreak(&flow));
    // The change is recorded as a frame in the flow: Undo brings back 0, the state before the
    // call, and Redo sets 2 again.
    piece->SetProtected(2, UNDO_OR_FLOW, reinterpret_cast<void**>(&piece)); // a flow without a view
    ASSERT_EQ(flow.frames.size(), 1u);
    EXPECT_STREQ(flow.frames[0]->GetName(), "Protection Attribute");
    flow.frames[0]->Undo();
    EXPECT_EQ(piece->IsProtected(), 0);
    flow.frames[0]->Redo();
    EXPECT_EQ(piece->IsProtected(), 2);
}

TEST(Piece, SetSlotNeedsTheHostsPermission)
{
    LineBreak piece; // CanChange is 0: bit 8 missing
    piece.SetSlot(1, UNDO_NONE, nullptr);
    EXPECT_EQ(piece.IsSlot(), 0);
}

TEST(Piece, DetachingAViewMovesLaterRecordsDown)
{
    Flow flow;
    testhost::View first;
    testhost::View second;
    first.AttachWord(&flow, 0, nullptr);
    second.AttachWord(&flow, 0, nullptr);
    flow.AddParagraph();
    testhost::Text* run = flow.AddText("hello");
    ASSERT_NE(run, nullptr);
    // The run is measured for the second view alone, so it has a record at 1 and none at 0.
    flow.SetCurrentProcessor(1);
    run->CalcMetrics(second.GetDC(), 1, 0);
    // Copied by value, because detaching the first view shifts the records and a pointer taken now
    // may no longer lead to this one.
    const DMetrics measured = *run->GetMetricsOf(1);
    EXPECT_GT(measured.width, 0);
    EXPECT_EQ(run->GetMetricsOf(0), nullptr);
    flow.DetachProcessor(&first);
    ASSERT_NE(run->GetMetricsOf(0), nullptr);
    EXPECT_EQ(*run->GetMetricsOf(0), measured);
    // The current number was 1 and has to follow its view down to 0; left at 1 it would name no
    // attached view.
    EXPECT_EQ(flow.GetCurrentProcessorID(), 0);
}

class PieceBlocks : public testkit::TempFolderTest { };

TEST_F(PieceBlocks, PlaceholderSavedWithTheFlagReadsBackAsTwo)
{
    const std::string path = Posix("piece.riff");
    testhost::Box saved;
    saved.SetSlot(1, UNDO_NONE, nullptr);
    saved.SetProtected(5, UNDO_NONE, nullptr);
    {
        BIO_HANDLE file = BIO_OpenFile(path.c_str(), MMIO_CREATE | MMIO_WRITE);
        ASSERT_NE(file, nullptr);
        DRIFF riff { 0, file };
        ASSERT_EQ(riff.OpenNewBlock("TEST", MMIO_CREATERIFF), 0u);
        // The qualified call runs the base class's Save even if Box overrides it. The 1 is the
        // flag that keeps the placeholder, and the slot set as 1 above then reads back as 2.
        EXPECT_EQ(saved.DPiece::Save(riff, 1), 1);
        riff.CloseBlock();
        BIO_CloseFile(file);
    }
    testhost::Box read;
    BIO_HANDLE file = BIO_OpenFile(path.c_str(), MMIO_READ);
    DRIFF riff { 0, file };
    DWORD size = 0;
    ASSERT_EQ(riff.FindBlock("TEST", &size), BIO_RIFF);
    EXPECT_EQ(read.DPiece::Open(riff), 1);
    EXPECT_EQ(read.IsSlot(), 2);
    EXPECT_EQ(read.IsProtected(), 5);
    EXPECT_EQ(riff.ExitFromBlock(), 0u); // the reader left the level as it found it
    // The first exit leaves TEST and the second finds nothing open. Had Open stayed inside a
    // nested block, the second exit would succeed.
    EXPECT_EQ(riff.ExitFromBlock(), BIO_ERR_NOTOPEN);
    BIO_CloseFile(file);
}
