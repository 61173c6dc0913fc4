// The flow's editing commands: text turned into runs and break pieces, pieces put at the caret,
// the selection read and set by offsets, its text, and replacing it, each with its undo action.
#include "EditingDoc.h"

#include <jvword32/DSelect.h>
#include <jvword32/DUndo.h>

#include <testkit/PixelCanvas.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

using testhost::EditingDoc;

namespace {

// Undoes the view's last action and checks the flow is `before` again, then redoes it and
// checks it is `after`.
void ExpectUndoRedo(EditingDoc& doc, const char* name, const std::string& before, const std::string& after)
{
    ASSERT_FALSE(doc.m_view.frames.empty());
    DUndoFrame& frame = *doc.m_view.frames.back();
    EXPECT_STREQ(frame.GetName(), name);
    frame.Undo();
    EXPECT_EQ(doc.Pieces(), before);
    frame.Redo();
    EXPECT_EQ(doc.Pieces(), after);
}

} // namespace

TEST(InsertText, TurnsTextIntoRunsAndBreakPieces)
{
    struct Case {
        const char* start; // the paragraphs, with the caret `caret` characters from the head
        int caret;
        std::string_view text;
        const char* want;
        const char* thenTilde; // after a '~' inserted next: the caret stayed after the text
    };
    const Case cases[] = {
        { "", 1, "a\r\nb", "|[a]|[b]$", "|[a]|[b~]$" }, // CR LF: one paragraph mark
        { "", 1, "a\nb", "|[a]/[b]$", "|[a]/[b~]$" }, // a lone LF: a line break
        { "", 1, "a\r\rb", "|[a]||[b]$", "|[a]||[b~]$" },
        { "", 1, "a\r", "|[a]|$", "|[a]|[~]$" }, // no empty run after a trailing CR
        { "", 1, "a\tb", "|[a]>[b]$", "|[a]>[b~]$" },
        { "", 1, "\n\r\n\t", "|/|>$", "|/|>[~]$" },
        { "", 1, "a\x07z\x1f", "|[a z ]$", "|[a z ~]$" }, // other control bytes become blanks
        { "", 1, std::string_view("a\0b", 3), "|[a b]$", "|[a b~]$" }, // the zero byte too
        { "xy", 2, "a\r\nb", "|[xa]|[by]$", "|[xa]|[b~y]$" }, // into the middle of a run
        { "xy", 2, "\t", "|[x]>[y]$", "|[x]>[~y]$" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << "\" into \"" << c.start << '"');
        EditingDoc doc(c.start);
        doc.Caret(c.caret);
        doc.flow.InsertText(c.text.data(), static_cast<int>(c.text.size()), UNDO_ACTION, nullptr);
        EXPECT_EQ(doc.Pieces(), c.want);
        doc.flow.InsertText("~", -1, UNDO_NONE, nullptr);
        EXPECT_EQ(doc.Pieces(), c.thenTilde);
    }
}

TEST(InsertText, ALengthOfMinusOneEndsAtTheZeroByteAndOneActionUndoesIt)
{
    EditingDoc doc;
    EXPECT_TRUE(doc.flow.IsEmpty());
    doc.flow.InsertText("ab\r\ncd\0ef", -1, UNDO_ACTION, nullptr);
    EXPECT_EQ(doc.Pieces(), "|[ab]|[cd]$");
    EXPECT_FALSE(doc.flow.IsEmpty());
    ASSERT_EQ(doc.m_view.frames.size(), 1u);
    ExpectUndoRedo(doc, "Insert", "|$", "|[ab]|[cd]$");
}

TEST(InsertPiece, TakesThePlaceOfTheSelectionInOneAction)
{
    EditingDoc doc("abcd");
    doc.flow.SetSel(1, 3);
    ASSERT_EQ(doc.flow.CreatePiece(PIECE_BOX, nullptr, UNDO_ACTION, nullptr), 1);
    EXPECT_EQ(doc.Pieces(), "|[a]#[d]$");
    EXPECT_FALSE(doc.flow.GetSelect().IsSelected());
    ASSERT_EQ(doc.m_view.frames.size(), 1u);
    ExpectUndoRedo(doc, "Insert", "|[abcd]$", "|[a]#[d]$");
    // A type the host makes nothing for inserts nothing and records nothing.
    EXPECT_EQ(doc.flow.CreatePiece(0x4000, nullptr, UNDO_ACTION, nullptr), 0);
    EXPECT_EQ(doc.flow.InsertPiece(nullptr, UNDO_ACTION, nullptr), 0);
    EXPECT_EQ(doc.m_view.frames.size(), 1u);
}

TEST(SetSel, SelectsByCharacterOffsets)
{
    struct Case {
        int start, end;
        const char* want;
    };
    const Case cases[] = {
        { 0, -1, "ab\rcd" }, // everything
        { 2, -1, "\rcd" }, // from an offset to the end
        { -5, 2, "ab" }, // a start below 0 counts as 0
        { 1, 4, "b\rc" },
        { 3, 1, "(none)" }, // reversed: nothing changes
        { 2, 2, "(none)" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << ", " << c.end);
        EditingDoc doc("ab|cd");
        doc.flow.SetSel(c.start, c.end);
        EXPECT_EQ(doc.Selected(), c.want);
    }
    // A reversed pair leaves the selection there was.
    EditingDoc doc("ab|cd");
    doc.flow.SetSel(1, 2);
    doc.flow.SetSel(3, 1);
    EXPECT_EQ(doc.Selected(), "b");
}

TEST(GetSelText, GivesEachPieceItsByteAndCutsToTheBuffer)
{
    EditingDoc doc("ab|cd");
    char buffer[16] = "untouched";
    EXPECT_EQ(doc.flow.GetSelText(buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "untouched");
    int start = -1;
    int end = -1;
    EXPECT_EQ(doc.flow.GetSel(&start, &end), 0);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 0);

    doc.flow.SetSel(0, -1);
    ASSERT_EQ(doc.flow.GetSelText(buffer, sizeof buffer), 1);
    EXPECT_EQ(std::string(buffer, 6), std::string("ab\rcd\0", 6));
    // Offsets in bytes from the head, whose mark counts one; as many as the text has.
    ASSERT_EQ(doc.flow.GetSel(&start, &end), 1);
    EXPECT_EQ(start, 1);
    EXPECT_EQ(end - start, 5);
    ASSERT_EQ(doc.flow.GetSelText(buffer, 3), 1);
    EXPECT_STREQ(buffer, "ab");

    EditingDoc pieces;
    pieces.flow.InsertText("\tx\ny\r", -1, UNDO_NONE, nullptr);
    pieces.flow.AddBox({ 5, 5 }, 18);
    pieces.flow.SetSel(0, -1);
    EXPECT_EQ(pieces.Selected(), "\tx\ny\r ");
}

TEST(ReplaceSel, PutsTextWithTabsAndBreaksWhereTheSelectionBegan)
{
    struct Case {
        const char* start;
        int from, to;
        const char* text;
        const char* want;
    };
    const Case cases[] = {
        // The new text splits the run that held both ends of the selection.
        { "hello world", 3, 8, "A\tB\r\nC", "|[helA]>[B]|[Crld]$" },
        { "ab|cd", 1, 4, "X\tY", "|[a][X]>[Yd]$" }, // the later paragraph joins the first
        { "abc", 0, 3, "\r\n", "||$" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.want);
        EditingDoc doc(c.start);
        const std::string before = doc.Pieces();
        doc.flow.SetSel(c.from, c.to);
        doc.flow.ReplaceSel(c.text, UNDO_ACTION, nullptr);
        EXPECT_EQ(doc.Pieces(), c.want);
        EXPECT_FALSE(doc.flow.GetSelect().IsSelected());
        ASSERT_EQ(doc.m_view.frames.size(), 1u);
        ExpectUndoRedo(doc, "Replace", before, c.want);
    }
}

TEST(ReplaceSel, WithoutTextDeletesAndWithoutSelectionInserts)
{
    EditingDoc doc("abc");
    doc.flow.SetSel(1, 2);
    doc.flow.ReplaceSel(nullptr, UNDO_ACTION, nullptr);
    EXPECT_EQ(doc.Pieces(), "|[ac]$");
    doc.flow.ReplaceSel(nullptr, UNDO_ACTION, nullptr);
    EXPECT_EQ(doc.Pieces(), "|[ac]$");
    doc.flow.ReplaceSel("b", UNDO_ACTION, nullptr);
    EXPECT_EQ(doc.Pieces(), "|[abc]$");
    ASSERT_EQ(doc.m_view.frames.size(), 3u);
    EXPECT_EQ(doc.m_view.frames[1]->GetStepCount(), 0); // still an action of its own
    ExpectUndoRedo(doc, "Replace", "|[ac]$", "|[abc]$");
}

// While the view has the focus the selection stands inverted on the window: setting another
// one and hiding it leave the picture a fresh drawing of the flow would give.
TEST(SetSel, TheHighlightFollowsTheSelectionOnTheScreen)
{
    constexpr int kWidth = 64;
    constexpr int kHeight = 24;
    testhost::Flow flow;
    flow.AddParagraph();
    flow.AddText("abcdefgh", testhost::UnitFormat());
    testkit::PixelCanvas window(kWidth, kHeight);
    testhost::View view;
    view.SetWindowDC(window.dc());
    view.AttachWord(&flow, 0, nullptr);
    RECT rect { 0, 0, kWidth, kHeight };
    view.SetScrollRect(rect);
    flow.Resize(&rect, 0);
    view.SetFocus(1);
    flow.Update(ACTION_FULL_LAYOUT, REDRAW_ALL, nullptr, nullptr, nullptr, 1);
    auto expectAsDrawnAfresh = [&](const char* step) {
        testkit::PixelCanvas fresh(kWidth, kHeight);
        view.DrawWord(fresh.dc(), BORDER_NONE, nullptr, 0);
        EXPECT_TRUE(std::equal(window.Data(), window.Data() + kWidth * kHeight, fresh.Data())) << step;
    };
    flow.SetSel(1, 3);
    expectAsDrawnAfresh("first selection");
    flow.SetSel(2, 6);
    expectAsDrawnAfresh("second selection");
    flow.HideSelection();
    expectAsDrawnAfresh("hidden");
    view.DetachWord(&flow);
}
