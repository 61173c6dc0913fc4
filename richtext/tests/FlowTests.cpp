// The flow: a new flow, copies, views attached and detached with every piece's records, the
// hand-off of undo frames, the format modes, and a flow stored in and read from a document.
#include "TestHost.h"

#include <jvword32/DContext.h>
#include <jvword32/DPoint.h>

#include <testkit/TempFolderTest.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using testhost::Flow;

namespace {

// The flow's pieces in document order, as "type:text" entries.
std::string Describe(DWord& flow)
{
    std::ostringstream out;
    DContext& tree = *flow.GetContext();
    for (POSITION node = tree.GetRootPosition(); node; node = tree.GetNextInOrder(node)) {
        DPiece* piece = tree.GetAt(node);
        out << piece->GetType() << ':' << tree.GetLevel(node);
        if (piece->GetType() == PIECE_TEXT)
            out << '"' << static_cast<DText*>(piece)->GetString() << '"';
        if (IsPieceKind(piece->GetType(), PIECE_PARAGRAPH))
            out << "s" << static_cast<DHardBreak*>(piece)->GetSectionNumber() << "a"
                << static_cast<DHardBreak*>(piece)->GetHAlign(1);
        out << ' ';
    }
    return out.str();
}

void BuildSample(Flow& flow)
{
    testhost::Mark* first = flow.AddParagraph("A first paragraph.");
    first->SetHAlign(6);
    testhost::Mark* item = flow.AddParagraph("A numbered item");
    item->SetNumber(new testhost::Number);
    item->SetSectionNumber(1);
    flow.AddParagraph("Text beside ");
    flow.AddBox({ 40, 30 }, 17);
    flow.AddText("a floating box.");
}

} // namespace

TEST(Flow, NewFlowHoldsRootBoxAndClosingMark)
{
    Flow flow;
    EXPECT_EQ(Describe(flow), "0:0 42:1s0a-2 ");
    EXPECT_EQ(flow.GetCaller(), &flow);
    EXPECT_EQ(flow.GetMainPointer(), &flow);
    EXPECT_EQ(flow.GetProcessorCount(), 0);
    EXPECT_EQ(flow.GetCaretPosition().GetPiece()->GetType(), PIECE_CLOSING);
}

TEST(Flow, CopyTakesContentAndSettingsButNoViews)
{
    Flow source;
    testhost::View view;
    view.AttachWord(&source, 0, nullptr);
    BuildSample(source);
    int special = 5;
    source.SetSpecialAttr(&special, nullptr, nullptr, nullptr);
    Flow copy(source);
    EXPECT_EQ(Describe(copy), Describe(source));
    EXPECT_EQ(copy.GetProcessorCount(), 0);
    int read = 0;
    copy.GetSpecialAttr(&read, nullptr, nullptr, nullptr);
    EXPECT_EQ(read, 5);
    EXPECT_EQ(copy.GetXResizeValue(), 0);

    Flow assigned;
    assigned.AddParagraph("old content");
    assigned = source;
    EXPECT_EQ(Describe(assigned), Describe(source));
    assigned = assigned; // self-assignment keeps the content
    EXPECT_EQ(Describe(assigned), Describe(source));
}

TEST(Flow, AssignmentKeepsViewsAndGivesNewPiecesTheirRecords)
{
    Flow flow;
    testhost::View view;
    view.AttachWord(&flow, 0, nullptr);
    Flow source;
    BuildSample(source);
    flow = source;
    ASSERT_EQ(flow.GetProcessorCount(), 1);
    // The new root box and closing mark are no action of the user's: nothing to undo.
    EXPECT_TRUE(view.frames.empty());
    DContext& tree = *flow.GetContext();
    for (POSITION node = tree.GetHeadPosition(); node; node = tree.GetNextInOrder(node)) {
        DPiece* piece = tree.GetAt(node);
        EXPECT_EQ(piece->GetMetricsHolderSize(), 1);
        if (IsPieceKind(piece->GetType(), PIECE_PARAGRAPH)) {
            EXPECT_EQ(static_cast<DHardBreak*>(piece)->GetLineInfoCount(), 1);
        }
    }
}

TEST(Flow, DetachingTheSecondOfThreeViewsShiftsEveryRecord)
{
    Flow flow;
    BuildSample(flow);
    testhost::Box* box = flow.AddBox({ 10, 10 }, 18);
    testhost::View views[3];
    for (auto& view : views)
        view.AttachWord(&flow, 0, nullptr);
    // Give every view's records a value of its own, as a layout would.
    DContext& tree = *flow.GetContext();
    for (int id = 0; id < 3; ++id) {
        flow.SetCurrentProcessor(id);
        box->SetOffset(100 + id);
        for (POSITION node = tree.GetRootPosition(); node; node = tree.GetNextInOrder(node)) {
            DPiece* piece = tree.GetAt(node);
            if (IsPieceKind(piece->GetType(), PIECE_PARAGRAPH))
                static_cast<DHardBreak*>(piece)->GetCurrentLineInfo()->clearOffset = 100 + id;
        }
    }
    flow.DetachProcessor(&views[1]);
    EXPECT_EQ(flow.GetProcessorCount(), 2);
    EXPECT_EQ(flow.GetCurrentProcessorID(), 1); // was 2
    EXPECT_EQ(box->GetMetricsOf(0)->ascent, 100);
    EXPECT_EQ(box->GetMetricsOf(1)->ascent, 102);
    for (POSITION node = tree.GetRootPosition(); node; node = tree.GetNextInOrder(node)) {
        DPiece* piece = tree.GetAt(node);
        EXPECT_EQ(piece->GetMetricsHolderSize(), 2);
        if (IsPieceKind(piece->GetType(), PIECE_PARAGRAPH)) {
            auto* mark = static_cast<DHardBreak*>(piece);
            ASSERT_EQ(mark->GetLineInfoCount(), 2);
            EXPECT_EQ(mark->GetLineInfo(0)->clearOffset, 100);
            EXPECT_EQ(mark->GetLineInfo(1)->clearOffset, 102);
        }
    }
    flow.SetCurrentProcessor(0);
    flow.DetachProcessor(&views[2]);
    EXPECT_EQ(flow.GetCurrentProcessorID(), 0);
}

TEST(Flow, UndoFramesGoToTheViewOrTheFlowsHook)
{
    Flow flow;
    void* out = nullptr;
    auto* frame = new DUndoFrame("x");
    EXPECT_EQ(flow.SetUndoFrame(frame, UNDO_ACTION, &out), 0);
    EXPECT_EQ(flow.SetUndoFrame(frame, UNDO_OR_FLOW, &out), 1);
    EXPECT_EQ(flow.frames.size(), 1u);
    testhost::View view;
    view.AttachWord(&flow, 0, nullptr);
    DUndoFrame refused("refused");
    EXPECT_EQ(flow.SetUndoFrame(&refused, UNDO_OR_FLOW, nullptr), 0);
    EXPECT_EQ(flow.SetUndoFrame(new DUndoFrame("y"), UNDO_ACTION, nullptr), 1);
    EXPECT_EQ(view.frames.size(), 1u);
}

TEST(Flow, MixedFormatModeHoldsNewFormatMode)
{
    Flow flow;
    flow.SetMixedFormatMode(1);
    flow.SetNewFormatMode(0);
    EXPECT_EQ(flow.IsNewFormatMode(), 1);
    flow.SetMixedFormatMode(0);
    EXPECT_EQ(flow.IsNewFormatMode(), 0);
    EXPECT_EQ(flow.IsMixedFormatMode(), 0);
}

TEST(Flow, DestroyingAFlowLeavesItsViews)
{
    testhost::View view;
    {
        Flow flow;
        view.AttachWord(&flow, 0, nullptr);
        EXPECT_EQ(view.GetWordCount(), 1);
    }
    EXPECT_EQ(view.GetWordCount(), 0);
}

class FlowDocument : public testkit::TempFolderTest { };

TEST_F(FlowDocument, WrittenReadAndWrittenAgainIsByteIdentical)
{
    Flow flow;
    BuildSample(flow);
    ASSERT_EQ(testhost::WriteDocument(Posix("one.wdc"), flow), 1);
    Flow read;
    ASSERT_EQ(testhost::ReadDocument(Posix("one.wdc"), read), 1);
    EXPECT_EQ(Describe(read), Describe(flow));
    ASSERT_EQ(testhost::WriteDocument(Posix("two.wdc"), read), 1);
    EXPECT_EQ(ReadText("one.wdc"), ReadText("two.wdc"));
}

TEST_F(FlowDocument, DamagedDocumentsReadWhatTheyCan)
{
    Flow flow;
    BuildSample(flow);
    ASSERT_EQ(testhost::WriteDocument(Posix("whole.wdc"), flow), 1);
    const std::string whole = ReadText("whole.wdc");
    for (size_t cut : { size_t { 0 }, size_t { 12 }, whole.size() / 2, whole.size() - 1 }) {
        SCOPED_TRACE(cut);
        std::ofstream(Posix("cut.wdc"), std::ios::binary) << whole.substr(0, cut);
        Flow read;
        testhost::ReadDocument(Posix("cut.wdc"), read);
        DPoint tail = read.GetCaretPosition();
        tail.GoToTail();
        EXPECT_EQ(tail.GetPiece()->GetType(), PIECE_CLOSING); // still a whole flow
    }
}
