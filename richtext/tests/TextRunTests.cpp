// Text runs: stepping over single- and double-byte text, editing with its refusals and
// clamps, the run table kept up to date while typing, and the run's blocks.
#include "TestHost.h"

#include <jvword32/DPoint.h>

#include <chunkio32/DRIFF.h>
#include <pravane/kernel/CodePages.h>
#include <testkit/TempFolderTest.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

using testhost::Flow;
using testhost::Text;

namespace {

// A flow shown in one view, with one paragraph to put runs into.
class RunTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_view.AttachWord(&m_flow, 0, nullptr);
        m_flow.AddParagraph();
    }
    Text* AddRun(const char* text) { return m_flow.AddText(text); }
    HDC Dc() { return m_view.GetDC(); }

    Flow m_flow;
    testhost::View m_view;
};

std::string TextOf(Text* run)
{
    return run->GetString() ? std::string(run->GetString()) : std::string();
}

// The table a run builds from scratch, to compare with one kept up to date.
std::pair<std::vector<int>, std::vector<int>> FreshTable(Text* run, HDC dc)
{
    Text fresh(*run);
    fresh.SetContextLocation(*run->GetCachedLocation());
    fresh.InitSubPieces(dc, 1);
    return { fresh.GetSubPieceCounts(), fresh.GetSubPieceWidths() };
}

} // namespace

TEST(TextRun, StepsOverSingleByteText)
{
    Text run("ab");
    int offset = 0;
    run.End(&offset);
    EXPECT_EQ(offset, 1);
    EXPECT_EQ(run.Right(&offset), 0); // from the last character
    EXPECT_EQ(offset, 1);
    EXPECT_EQ(run.Left(&offset), 1);
    EXPECT_EQ(offset, 0);
    EXPECT_EQ(run.Left(&offset), 0);
}

class DoubleByteRun : public RunTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(kernel::SetCodePages(932, 932));
        RunTest::SetUp();
    }
    void TearDown() override { kernel::ResetCodePages(); }
};

// In code page 932 trail bytes take lead-byte values: stepping back must not land inside a
// character.
TEST_F(DoubleByteRun, StepsNeverLandInsideACharacter)
{
    // a, then two characters whose trail bytes (0x81, 0x9F) are also lead bytes, then b.
    Text run("a\x88\x81\x88\x9f"
             "b");
    int offset = 0;
    std::vector<int> forward { 0 };
    while (run.Right(&offset))
        forward.push_back(offset);
    EXPECT_EQ(forward, (std::vector<int> { 0, 1, 3, 5 }));
    std::vector<int> backward { offset };
    while (run.Left(&offset))
        backward.push_back(offset);
    EXPECT_EQ(backward, (std::vector<int> { 5, 3, 1, 0 }));
    Text ending("a\x88\x81\x88\x9f");
    ending.End(&offset);
    EXPECT_EQ(offset, 3); // the lead byte of the last character
    EXPECT_EQ(ending.GetCharsNumber(0, -1), 3);
    EXPECT_EQ(ending.GetChar(1), 0x8881u);
}

// Stepping, blanks and word ends agree with a walk from the run's start over random text whose
// lead-byte values stand in runs of any length, lead bytes or trail bytes alike.
TEST_F(DoubleByteRun, SteppingAgreesWithAWalkFromTheStart)
{
    std::mt19937 random(31);
    const char bytes[] = { 'a', ' ', '\x88', '\x81', '\x9f', '\xe0', '\x41' };
    for (int round = 0; round < 200; ++round) {
        std::string text;
        for (int i = 1 + static_cast<int>(random() % 12); i > 0; --i)
            text += bytes[random() % sizeof bytes];
        std::vector<int> starts;
        for (size_t p = 0; p < text.size();) {
            starts.push_back(static_cast<int>(p));
            const bool lead = IsDBCSLeadByte(static_cast<BYTE>(text[p]));
            p += lead && p + 1 < text.size() ? 2 : 1;
        }
        Text run(text.c_str());
        int offset = 0;
        std::vector<int> forward { 0 };
        while (run.Right(&offset))
            forward.push_back(offset);
        ASSERT_EQ(forward, starts) << testing::PrintToString(text);
        run.End(&offset);
        ASSERT_EQ(offset, starts.back());
        std::vector<int> backward { offset };
        while (run.Left(&offset))
            backward.insert(backward.begin(), offset);
        ASSERT_EQ(backward, starts);
        for (int p = 0; p < static_cast<int>(text.size()); ++p) {
            const bool start = std::find(starts.begin(), starts.end(), p) != starts.end();
            ASSERT_EQ(run.IsSeparator(p, 0), start && text[static_cast<size_t>(p)] == ' ') << p;
        }
        // The first blank at or after a start, and the first character that is not one.
        for (int p : starts) {
            int blank = p;
            while (blank < static_cast<int>(text.size()) && !run.IsSeparator(blank, 0))
                ++blank;
            int end = p;
            run.NonSeparatorEnd(&end, 0);
            ASSERT_EQ(end, blank) << p;
        }
    }
}

TEST_F(DoubleByteRun, OverwriteReplacesAWholeCharacter)
{
    Text* run = AddRun("\x88\x81\x88\x9f");
    ASSERT_EQ(run->Insert(Dc(), 1, 0, 0, "x", 1, UNDO_ACTION, nullptr), 1);
    EXPECT_EQ(TextOf(run), "x\x88\x9f");
    // One step takes back the whole character and puts the typed one in again.
    ASSERT_EQ(m_view.frames.size(), 1u);
    EXPECT_EQ(m_view.frames[0]->GetStepCount(), 1);
    m_view.frames[0]->Undo();
    EXPECT_EQ(TextOf(run), "\x88\x81\x88\x9f");
    m_view.frames[0]->Redo();
    EXPECT_EQ(TextOf(run), "x\x88\x9f");
    // An insertion point inside a character is that character's start.
    ASSERT_EQ(run->Insert(Dc(), 1, 1, 2, "y", 1, UNDO_NONE, nullptr), 1);
    EXPECT_EQ(TextOf(run), "xy\x88\x9f");
}

TEST_F(RunTest, TypingKeepsTheTableOfWordsAndBlanks)
{
    Text* run = AddRun("hello world");
    run->InitSubPieces(Dc(), 1);
    EXPECT_EQ(run->GetSubPieceCounts(), (std::vector<int> { 5, 1, 5 }));
    run->Insert(Dc(), 1, 1, 2, "x", 1, UNDO_NONE, nullptr);
    EXPECT_EQ(run->GetSubPieceCounts(), (std::vector<int> { 6, 1, 5 }));

    Text* hello = AddRun("hello");
    hello->InitSubPieces(Dc(), 1);
    hello->Insert(Dc(), 1, 1, 2, " ", 1, UNDO_NONE, nullptr);
    EXPECT_EQ(hello->GetSubPieceCounts(), (std::vector<int> { 2, 1, 3 }));
    EXPECT_EQ(hello->GetSubPieceWidths(), FreshTable(hello, Dc()).second);

    Text* ab = AddRun("a b");
    ab->InitSubPieces(Dc(), 1);
    const int wa = ab->GetSubPieceWidth(Dc(), 1, 0);
    const int wb = ab->GetSubPieceWidth(Dc(), 1, 2);
    ab->Delete(Dc(), 1, 1, 1, UNDO_NONE, nullptr);
    EXPECT_EQ(ab->GetSubPieceCounts(), (std::vector<int> { 2 }));
    EXPECT_EQ(ab->GetSubPieceWidths(), (std::vector<int> { wa + wb }));
}

// Single-character edits update the table in place; after any sequence it equals the table
// built from scratch, in single-byte text and in double-byte text.
TEST_F(RunTest, IncrementalTableEqualsTheTableFromScratch)
{
    std::mt19937 random(2026);
    const char alphabet[] = "ab  cdW.";
    Text* run = AddRun("start of a run");
    run->InitSubPieces(Dc(), 1);
    for (int step = 0; step < 400; ++step) {
        const int length = run->GetStrLength();
        if (length > 1 && random() % 3 == 0) {
            run->Delete(Dc(), 1, static_cast<int>(random() % length), 1, UNDO_NONE, nullptr);
        } else {
            const char c = alphabet[random() % (sizeof alphabet - 1)];
            run->Insert(Dc(), 1, 1, static_cast<int>(random() % (length + 1)), &c, 1, UNDO_NONE, nullptr);
        }
        if (run->GetSubPieceCount() == 0)
            run->InitSubPieces(Dc(), 1);
        auto [counts, widths] = FreshTable(run, Dc());
        ASSERT_EQ(run->GetSubPieceCounts(), counts) << TextOf(run);
        ASSERT_EQ(run->GetSubPieceWidths(), widths) << TextOf(run);
    }
}

TEST_F(DoubleByteRun, IncrementalTableEqualsTheTableFromScratch)
{
    std::mt19937 random(932);
    const std::string pieces[] = { "a", " ", "\x88\x81", "\x88\x9f", "b" };
    Text* run = AddRun("\x88\x81 a");
    run->InitSubPieces(Dc(), 1);
    for (int step = 0; step < 300; ++step) {
        const int length = run->GetStrLength();
        if (length > 2 && random() % 3 == 0) {
            // A whole character: walk to a random one.
            int start = 0;
            for (int k = static_cast<int>(random() % length); k > 0 && run->Right(&start); --k) { }
            const int size = run->GetChar(start) > 0xFF ? 2 : 1;
            run->Delete(Dc(), 1, start, size, UNDO_NONE, nullptr);
        } else {
            const std::string& s = pieces[random() % 5];
            run->Insert(Dc(), 1, 1, static_cast<int>(random() % (length + 1)), s.data(),
                static_cast<int>(s.size()), UNDO_NONE, nullptr);
        }
        if (run->GetSubPieceCount() == 0)
            run->InitSubPieces(Dc(), 1);
        auto [counts, widths] = FreshTable(run, Dc());
        ASSERT_EQ(run->GetSubPieceCounts(), counts);
        ASSERT_EQ(run->GetSubPieceWidths(), widths);
    }
}

TEST_F(RunTest, EditsClampTheirRangeAndReportEmptiedRuns)
{
    struct Case {
        const char* text;
        int from, n;
        int result;
        const char* left;
    };
    const Case deletes[] = {
        { "hello", 1, 2, 1, "hlo" },
        { "hello", 3, 10, 0, "" }, // the whole run goes: the caller removes it
        { "hello", 4, 3, 1, "hell" }, // cut at the end
        { "hello", 9, 1, 1, "hello" }, // past the end: nothing
        { "hello", 2, 0, 1, "hello" },
    };
    for (const Case& c : deletes) {
        SCOPED_TRACE(testing::Message() << c.text << " from " << c.from << " n " << c.n);
        Text* run = AddRun(c.text);
        EXPECT_EQ(run->Delete(Dc(), 1, c.from, c.n, UNDO_NONE, nullptr), c.result);
        EXPECT_EQ(TextOf(run), c.left);
    }
    Text* run = AddRun("hello");
    EXPECT_EQ(run->Delete(Dc(), 1, 0, 10, UNDO_NONE, nullptr), 0);
    EXPECT_EQ(run->Delete(Dc(), 1, 0, 10, UNDO_NONE, nullptr), 0); // nothing left to record
    // A run without characters takes typed text and says so.
    EXPECT_EQ(run->Insert(Dc(), 1, 1, 0, "new", 3, UNDO_NONE, nullptr), 1);
    EXPECT_EQ(TextOf(run), "new");
    // An offset past the end appends; overwrite at the end inserts.
    EXPECT_EQ(run->Insert(Dc(), 1, 1, 99, "!", 1, UNDO_NONE, nullptr), 1);
    EXPECT_EQ(run->Insert(Dc(), 1, 0, 4, "?", 1, UNDO_NONE, nullptr), 1);
    EXPECT_EQ(TextOf(run), "new!?");
}

TEST_F(RunTest, PlaceholderRunsRefuseEditsAndAreAllBlanks)
{
    Text* run = AddRun("slot text");
    run->SetSlot(1, UNDO_NONE, nullptr);
    Text other;
    EXPECT_EQ(run->Insert(Dc(), 1, 1, 0, "x", 1, UNDO_NONE, nullptr), 0);
    EXPECT_EQ(run->Delete(Dc(), 1, 0, 1, UNDO_NONE, nullptr), 0);
    EXPECT_EQ(run->Split(Dc(), 1, 2, nullptr, &other, UNDO_NONE, nullptr), 0);
    EXPECT_EQ(run->IsSeparator(0, 0), 1);
    EXPECT_EQ(run->IsSeparator(0, 1), 0); // looking inside
    EXPECT_EQ(run->IsSeparator(4, 1), 1);
}

TEST_F(RunTest, SplitMergeAndTheirUndo)
{
    Text* run = AddRun("hello world");
    Text other(nullptr, &m_flow);
    void* frame = nullptr;
    {
        DUndoState outer(UNDO_AS_STEP, &frame, "outer");
        EXPECT_EQ(run->Split(Dc(), 1, 6, nullptr, &other, outer.GetMode(), outer.GetHolder()), 1);
        outer.Exit(&m_flow, 1);
    }
    EXPECT_EQ(TextOf(run), "hello ");
    EXPECT_EQ(TextOf(&other), "world");
    std::unique_ptr<DUndoStep> step(static_cast<DUndoStep*>(frame));
    step->DoUndo();
    EXPECT_EQ(TextOf(run), "hello world");
    step->DoRedo();
    EXPECT_EQ(TextOf(run), "hello ");
    EXPECT_EQ(run->Merge(Dc(), 1, nullptr, &other, UNDO_NONE, nullptr), 1);
    EXPECT_EQ(TextOf(run), "hello world");
    EXPECT_EQ(run->Split(Dc(), 1, 0, nullptr, &other, UNDO_NONE, nullptr), 0);
}

// Capital letters are wider: measurements taken before capitalising must not survive it.
TEST_F(RunTest, CapitalizeDropsTheWidthsMeasuredBefore)
{
    Text* run = AddRun("wide words");
    run->InitSubPieces(Dc(), 1);
    const int before = run->GetWidth(WP_METRICS_DIRECT, Dc(), 1, 0, 0, -1);
    run->Capitalize(UNDO_NONE, nullptr);
    EXPECT_EQ(TextOf(run), "WIDE WORDS");
    EXPECT_EQ(run->GetSubPieceCount(), 0);
    EXPECT_EQ(run->GetMetricsOf(0), nullptr);
    const int after = run->GetWidth(WP_METRICS_DIRECT, Dc(), 1, 0, 0, -1);
    EXPECT_GT(after, before);
}

TEST_F(RunTest, TypingUndoesAndRedoes)
{
    Text* run = AddRun("abc");
    void* frame = nullptr;
    {
        DUndoState scope(UNDO_AS_STEP, &frame, "Typing");
        run->Insert(Dc(), 1, 1, 1, "XY", 2, scope.GetMode(), scope.GetHolder());
        run->Delete(Dc(), 1, 0, 1, scope.GetMode(), scope.GetHolder());
        run->Insert(Dc(), 1, 0, 0, "z", 1, scope.GetMode(), scope.GetHolder()); // overwrite
        scope.Exit(&m_flow, 1);
    }
    EXPECT_EQ(TextOf(run), "zYbc");
    std::unique_ptr<DUndoStep> step(static_cast<DUndoStep*>(frame));
    step->DoUndo();
    EXPECT_EQ(TextOf(run), "abc");
    step->DoRedo();
    EXPECT_EQ(TextOf(run), "zYbc");
}

class RunBlocks : public testkit::TempFolderTest {
protected:
    // Writes the run into a RIFF "TEST" and reads it back with the given text width. A raw "TStr"
    // stands in a group of its own, beside the host run's format blocks.
    int RoundTrip(DText& saved, DText& read, int wide, const std::string& rawTStr = {})
    {
        const std::string path = Posix("run.riff");
        {
            BIO_HANDLE file = BIO_OpenFile(path.c_str(), MMIO_CREATE | MMIO_WRITE);
            DRIFF riff { 0, file };
            riff.OpenNewBlock("TEST", MMIO_CREATERIFF);
            if (rawTStr.empty()) {
                m_saved = saved.Save(riff, 0);
            } else {
                riff.OpenNewBlock("TLST", MMIO_CREATELIST);
                riff.MakeBlock("TStr", rawTStr.data(), static_cast<DWORD>(rawTStr.size()));
                riff.CloseBlock();
                const char zeros[12] = {};
                for (const char* name : { "Font", "Face", "Colr", "Deco" })
                    riff.MakeBlock(name, zeros, 4);
            }
            riff.CloseBlock();
            BIO_CloseFile(file);
        }
        BIO_HANDLE file = BIO_OpenFile(path.c_str(), MMIO_READ);
        DRIFF riff { wide, file };
        DWORD size = 0;
        riff.FindBlock("TEST", &size);
        int result = read.Open(riff);
        EXPECT_EQ(riff.ExitFromBlock(), 0u);
        BIO_CloseFile(file);
        return result;
    }
    int m_saved = -1;
};

TEST_F(RunBlocks, TextBlocksRoundTripAndEmptyRunsWriteNone)
{
    Text saved("two words");
    Text read;
    EXPECT_EQ(RoundTrip(saved, read, 0), 1);
    EXPECT_EQ(m_saved, 1);
    EXPECT_EQ(TextOf(&read), "two words");
    Text empty("");
    Text untouched("keep");
    EXPECT_EQ(RoundTrip(empty, untouched, 0), 0);
    EXPECT_EQ(m_saved, 0);
    EXPECT_EQ(TextOf(&untouched), "keep"); // no "TStr": unchanged
}

TEST_F(RunBlocks, WideTextBlocksConvertWhole)
{
    Text read;
    EXPECT_EQ(RoundTrip(read, read, 1, std::string("a\0b\0c\0", 6)), 1);
    EXPECT_EQ(TextOf(&read), "abc");
}

TEST_F(RunBlocks, WideTextInADoubleBytePageIsNotCut)
{
    ASSERT_TRUE(kernel::SetCodePages(932, 932));
    // U+3042 U+3044 U+3046: three characters, six bytes in code page 932.
    Text read;
    EXPECT_EQ(RoundTrip(read, read, 1, std::string("\x42\x30\x44\x30\x46\x30", 6)), 1);
    EXPECT_EQ(read.GetStrLength(), 6);
    EXPECT_EQ(read.GetCharsNumber(0, -1), 3);
    kernel::ResetCodePages();
}
