// wordtool replay through its command line: scripts it refuses and why, and what a replay
// prints, saves and draws.
#include "RunTool.h"
#include "StoredBlocks.h"
#include "TableDocument.h"

#include <testkit/Pictures.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using testkit::ReadWhole;
using tooltest::PngSize;
using tooltest::RunTool;

class ReplayTest : public tooltest::ToolFolderTest {
protected:
    void SetUp() override
    {
        tooltest::ToolFolderTest::SetUp();
        const auto made
            = RunTool("wordtool", { "new", "d.wdc", "--text", "Hello there", "--text", "Second" }, m_folder);
        ASSERT_EQ(made.status, 0) << made.err;
    }
    tooltest::ToolRun Replay(const std::string& script, std::vector<std::string> options = {})
    {
        std::ofstream(m_folder / "s.txt", std::ios::binary) << script;
        std::vector<std::string> args { "replay", "d.wdc", "s.txt" };
        args.insert(args.end(), options.begin(), options.end());
        return RunTool("wordtool", args, m_folder);
    }
};

TEST_F(ReplayTest, AScriptStopsAtTheFirstLineItCannotRead)
{
    struct Case {
        const char* script;
        const char* message;
    };
    const Case cases[] = {
        { "type\n", "s.txt: line 1: type needs text" },
        { "# a comment\n\nkey Hyper+A\n", "line 3: unknown modifier \"Hyper\"" },
        { "key Shift+Frob\n", "line 1: unknown key \"Frob\"" },
        { "key\n", "line 1: key takes a key name" },
        { "key Left 0\n", "line 1: a count is a whole number from 1 to 100000, not \"0\"" },
        { "click 10\n", "line 1: click takes 2 coordinates" },
        { "doubleclick 10 -1\n", "line 1: a coordinate is a whole number of pixels from 0 to 32767" },
        { "drag 1 2 3 4 Alt\n", "line 1: unknown modifier \"Alt\"" },
        { "undo 1 2\n", "line 1: undo takes at most a count" },
        { "type \"abc\n", "line 1: no closing quote" },
        { "type \"a\\b\"\n", "line 1: a backslash stands only before" },
        { "type \"a\" b\n", "line 1: text after the closing quote" },
        { "undo\r\njump 3\r\n", "line 2: unknown step \"jump\"" },
        { "copy\ncut all\n", "line 2: cut takes nothing after it" },
        { "replace a\n", "line 1: replace takes the text to find and the text that replaces it" },
        { "replace \"\" b\n", "line 1: replace takes the text to find" },
        { "replace \"a b\" c d\n", "line 1: replace takes the text to find" },
        { "replace \"a\"b c\n", "line 1: text after the closing quote" },
        { "font\n", "line 1: font takes a face name of 1 to 31 characters" },
        { "font \"\"\n", "line 1: font takes a face name of 1 to 31 characters" },
        { "size 0\n", "line 1: size takes the characters' height, a whole number of units from 1 to 1000" },
        { "size 12 pt\n", "line 1: size takes the characters' height" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const auto run = Replay(c.script, { "--out", "o.wdc" });
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(run.out, ""); // nothing was played
        EXPECT_FALSE(std::filesystem::exists(m_folder / "o.wdc"));
    }
}

TEST_F(ReplayTest, UsageErrorsSayWhatIsWrong)
{
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* message;
    };
    std::ofstream(m_folder / "s.txt") << "undo\n";
    const Case cases[] = {
        { { "replay", "d.wdc" }, 2, "replay takes a document and a script" },
        { { "replay", "d.wdc", "s.txt", "--frob", "x" }, 2, "unknown option --frob" },
        { { "replay", "d.wdc", "s.txt", "--png" }, 2, "--png needs a file" },
        { { "replay", "d.wdc", "missing.txt" }, 1, "missing.txt: no such file" },
        { { "replay", "missing.wdc", "s.txt" }, 1, "missing.wdc: no such file" },
        { { "replay", "s.txt", "s.txt" }, 1, "s.txt: not a document holding a flow" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const auto run = RunTool("wordtool", c.args, m_folder);
        EXPECT_EQ(run.status, c.status);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
}

// Undo and redo with no action received, and clicks that select nothing, leave the flow as it
// was: its text, the document saved and a picture of the window.
TEST_F(ReplayTest, AReplayPrintsTheTextAndActionsAndSavesTheDocumentAndPicture)
{
    const auto run = Replay("undo\nclick 30 5\nredo 2\n", { "--out", "o.wdc", "--png", "p.png" });
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out,
        "Hello there\nSecond\n--\n"
        "undo: nothing to undo\nredo: nothing to redo\nredo: nothing to redo\n");
    EXPECT_EQ(ReadWhole(m_folder / "o.wdc"), ReadWhole(m_folder / "d.wdc"));
    EXPECT_EQ(PngSize(m_folder / "p.png"), std::make_pair(600, 400));
}

// The view leaves its scroll bars their room: a line typed at the end of a flow longer than the
// window shows in the picture above the horizontal bar, also when PageDown or Down come back to it.
TEST_F(ReplayTest, ThePictureShowsALineTypedAtTheFlowsEndAboveTheScrollBar)
{
    std::vector<std::string> made { "new", "d.wdc" };
    for (int i = 1; i <= 40; ++i) {
        made.push_back("--text");
        made.push_back("Line " + std::to_string(i));
    }
    ASSERT_EQ(RunTool("wordtool", made, m_folder).status, 0);
    const std::string typed = "key Ctrl+End\nkey Enter\ntype WWWWWWWWWWWW\n";
    for (const char* then : { "", "key Ctrl+Home\nkey PageDown 3\n", "key Ctrl+Home\nkey Down 41\n" }) {
        SCOPED_TRACE(then);
        const auto run = Replay(typed + then, { "--png", "p.png" });
        ASSERT_EQ(run.status, 0) << run.err;
        const auto picture = testkit::ReadPicture((m_folder / "p.png").string());
        ASSERT_TRUE(picture);
        // The typed line reaches further right than any "Line N"; the bar is 16 pixels high.
        long ink = 0;
        for (LONG y = 0; y < picture->Height() - 16; ++y) {
            for (LONG x = 100; x < 300; ++x)
                ink += picture->At(x, y) == 0;
        }
        EXPECT_GT(ink, 0);
    }
}

// Typing, a paragraph split, a selection made with Shift and deleted, undo and redo, through the
// view's keys; an action received after an undo drops the undone one for good.
TEST_F(ReplayTest, TypedSelectedAndUndoneStepsGiveTheTextAndActionNames)
{
    struct Case {
        const char* script;
        const char* out;
    };
    const Case cases[] = {
        { "key End\n"
          "type \", world\"\n"
          "key Enter\n"
          "type More\n"
          "key Shift+Left 2\n"
          "key Backspace\n"
          "undo 2\n"
          "redo\n"
          "key Ctrl+Home\n"
          "key Delete\n",
            "ello there, world\nMore\nSecond\n--\n"
            "Typing\nTyping\nTyping\nTyping\nTyping\nTyping\nTyping\n"
            "New Paragraph\nTyping\nTyping\nTyping\nTyping\nReplace\n"
            "undo Replace\nundo Typing\nredo Typing\nDelete\n" },
        { "type ab\nundo\ntype c\nredo\nundo 2\n",
            "Hello there\nSecond\n--\n"
            "Typing\nTyping\nundo Typing\nTyping\nredo: nothing to redo\nundo Typing\nundo Typing\n" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const auto run = Replay(c.script, { "--out", "o.wdc" });
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, c.out);
        // The saved document holds the edited flow.
        const auto dump = RunTool("wordtool", { "dump", "o.wdc" }, m_folder);
        ASSERT_EQ(dump.status, 0) << dump.err;
        const std::string firstLine = std::string(c.out).substr(0, std::string(c.out).find('\n'));
        EXPECT_NE(dump.out.find("text \"" + firstLine + "\""), std::string::npos) << dump.out;
    }
}

// The mouse: a double-click selects a word, a drag selects a range, and a drag from inside the
// selection moves it as one action, undone in one step.
TEST_F(ReplayTest, ClicksAndDragsSelectAndMoveText)
{
    struct Case {
        const char* script;
        const char* out;
    };
    const Case cases[] = {
        { "doubleclick 20 8\ntype Bye\n", "Bye there\nSecond\n--\nReplace\nTyping\nTyping\n" },
        { "click 3 8\ndrag 3 8 40 8\ntype X\n", "X there\nSecond\n--\nReplace\n" },
        { "doubleclick 20 8\ndrag 20 8 40 25\n", " there\nSecoHellond\n--\nDrag/Drop\n" },
        { "doubleclick 20 8\ndrag 20 8 40 25\nundo\n",
            "Hello there\nSecond\n--\nDrag/Drop\nundo Drag/Drop\n" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const auto run = Replay(c.script);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, c.out);
    }
}

// A table's cells: the first click puts the caret onto the table, the next goes into the cell
// under the mouse, also when a selection over the table was open (the first click ends it). The
// table's width is automatic, so its edges resize nothing; with Ctrl a cell's right edge dragged
// over its neighbour spans the two.
TEST_F(ReplayTest, ClicksGoIntoTableCellsAndCtrlDragsARightEdgeToSpan)
{
    const auto made = tooltest::MakeTableDocument(m_folder);
    ASSERT_EQ(made.status, 0) << made.err;
    // The cells stand at the left, one row under "Before": a and b in the row at y 27, c and d at
    // y 45; the edge between the columns lies near x 8.
    struct Case {
        const char* script;
        const char* table;
        const char* actions;
    };
    const Case cases[] = {
        { "click 4 27\nclick 4 27\ntype x\n", "[table xa | b / c | d]", "Typing\n" },
        { "click 4 27\nclick 13 45\ntype x\n", "[table a | b / c | xd]", "Typing\n" },
        { "key Ctrl+Shift+End\nclick 4 27\nclick 4 27\ntype x\n", "[table xa | b / c | d]", "Typing\n" },
        { "drag 60 70 3 8\nclick 13 45\nclick 13 45\ntype x\n", "[table a | b / c | xd]", "Typing\n" },
        { "click 4 27\nclick 4 27\ndrag 8 27 80 27\n", "[table a | b / c | d]", "" },
        { "click 4 27\nclick 4 27\ndrag 8 27 16 27 Ctrl\n", "[table a / c | d]", "Change Spans\n" },
        { "click 4 27\nclick 4 27\ndrag 8 27 16 27 Ctrl\nundo\n", "[table a | b / c | d]",
            "Change Spans\nundo Change Spans\n" },
        { "click 4 27\nclick 4 27\nkey End\nkey Tab\ntype x\n", "[table a\tx | b / c | d]",
            "Typing\nTyping\n" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const auto run = Replay(c.script);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, std::string("Before\n") + c.table + "\nAfter\n--\n" + c.actions);
    }
}

// The middle row of the run of drawn rows that the columns from..to of `picture` show nearest
// above `below` (scanning up), or -1: where the line drawn there stands.
LONG InkedRunAbove(const testkit::Picture& picture, LONG from, LONG to, LONG below)
{
    const uint32_t white = picture.At(picture.Width() / 2, picture.Height() / 2);
    auto inked = [&](LONG y) {
        for (LONG x = from; x <= to; ++x) {
            if (picture.At(x, y) != white)
                return true;
        }
        return false;
    };
    LONG y = below - 1;
    while (y >= 0 && !inked(y))
        --y;
    const LONG bottom = y;
    while (y >= 0 && inked(y))
        --y;
    return bottom < 0 ? -1 : (y + 1 + bottom) / 2;
}

// Nested tables as a word processor writes them: a table three deep at the top of a cell's table,
// which sits at the top of the outer table's first cell, with "Outer tail" under it. The line
// under the nested table is found in the picture: the lowest text of the first column, above the
// outer table's bottom edge. Two clicks there put the caret on that line (the nested table, laid
// out for the cell's width, takes no more room than it is drawn in); from the cell three deep, one
// click on the other top-level cell goes into it, as from a cell one deep.
TEST_F(ReplayTest, ClicksInNestedTablesReachWhatIsUnderThePointer)
{
    ASSERT_EQ(tooltest::MakeNestedTableDocument(m_folder).status, 0);
    const auto shown = Replay("# nothing\n", { "--png", "p.png" });
    ASSERT_EQ(shown.status, 0) << shown.err;
    // The document's text with what was typed in the cell three deep, the line under the nested
    // tables and the other top-level cell.
    const auto text = [](const char* deep, const char* tail, const char* other) {
        return std::string("[table [table [table ") + deep + "]\\nMid tail | Mid seven eight]\\n" + tail
            + " | " + other + "]\n--\n";
    };
    ASSERT_EQ(shown.out, text("Deep", "Outer tail", "Outer B1"));
    const auto picture = testkit::ReadPicture((m_folder / "p.png").string());
    ASSERT_TRUE(picture);
    // The outer table's cells are 200 pixels wide from the window's left edge; the second one
    // holds only "Outer B1" in its first line, between the table's top and bottom edges.
    const LONG bottomEdge = InkedRunAbove(*picture, 160, 290, picture->Height() - 20);
    const LONG firstLine = InkedRunAbove(*picture, 160, 290, bottomEdge - 1);
    const LONG tailLine = InkedRunAbove(*picture, 2, 60, bottomEdge - 1);
    ASSERT_GT(firstLine, 0);
    ASSERT_GT(tailLine, firstLine);
    const std::string onTail = "click 100 " + std::to_string(tailLine) + "\n";
    const std::string onOther = "click 200 " + std::to_string(firstLine) + "\n";
    const std::string onDeep = "click 6 " + std::to_string(firstLine) + "\n";
    const std::string intoDeep = onDeep + onDeep + onDeep + onDeep + "type D\n";
    struct Case {
        std::string script;
        std::string out;
    };
    const Case cases[] = {
        { onTail + onTail + "type Z\n", text("Deep", "Outer tailZ", "Outer B1") + "Typing\n" },
        { intoDeep, text("DDeep", "Outer tail", "Outer B1") + "Typing\n" },
        { intoDeep + onOther + "type B\n", text("DDeep", "Outer tail", "Outer B1B") + "Typing\nTyping\n" },
        { onTail + onTail + onOther + "type B\n", text("Deep", "Outer tail", "Outer B1B") + "Typing\n" },
        { intoDeep + onTail + "type T\n", text("DDeep", "Outer tailT", "Outer B1") + "Typing\nTyping\n" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const auto run = Replay(c.script);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, c.out);
    }
}

// Cells with a left padding (`\trgaph108`), a nested table in the first: the outer cells' border
// stands at x 180 and "B" starts at x 185, the nested cells' border at x 90 and "D" at x 95. A click
// there, past the 4 pixels where a press takes the border, goes into the cell whose border holds
// it, not the cell before, whose reach for its own edge covers the point; the border's own zone
// still drags it.
TEST_F(ReplayTest, AClickInACellsLeftPaddingGoesIntoThatCell)
{
    std::ofstream(m_folder / "p.rtf", std::ios::binary)
        << R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}\trowd\trgaph108\cellx3000\cellx6000)"
           R"(\pard\intbl\itap2 C\nestcell D\nestcell)"
           R"({\*\nesttableprops\trowd\trgaph108\cellx1500\cellx3000\nestrow}{\nonesttables\par})"
           R"(\pard\intbl A\cell B\cell\row\pard After\par})";
    ASSERT_EQ(RunTool("wordtool", { "import", "p.rtf", "d.wdc" }, m_folder).status, 0);
    struct Case {
        const char* script;
        const char* table;
        const char* actions;
    };
    const Case cases[] = {
        { "click 185 10\nclick 185 10\ntype x\n", "[table [table C | D]\\nA | xB]", "Typing\n" },
        { "click 185 10\nclick 185 10\nclick 185 10\nkey Backspace\n", "[table [table C | D]\\nA | B]", "" },
        { "click 95 16\nclick 95 16\nclick 95 16\ntype x\n", "[table [table C | xD]\\nA | B]", "Typing\n" },
        { "click 50 16\nclick 50 16\nclick 50 16\nclick 95 16\ntype x\n", "[table [table C | xD]\\nA | B]",
            "Typing\n" },
        { "click 50 16\nclick 50 16\nclick 50 16\nclick 185 10\ntype x\n", "[table [table C | D]\\nA | xB]",
            "Typing\n" },
        { "click 100 40\nclick 100 40\ndrag 178 40 190 40 Ctrl\n", "[table [table C | D]\\nA]",
            "Change Spans\n" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const auto run = Replay(c.script);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, std::string(c.table) + "\nAfter\n--\n" + c.actions);
    }
}

// Keys a user meets: Ctrl+Backspace deletes one character and types nothing after it (its
// character, 0x7F, is a control character), and Ctrl+End goes to the flow's end also from the end
// of a line.
TEST_F(ReplayTest, CtrlBackspaceTypesNothingAndCtrlEndReachesTheEndFromALinesEnd)
{
    const auto made = RunTool(
        "wordtool", { "new", "d.wdc", "--text", "one", "--text", "two", "--text", "three" }, m_folder);
    ASSERT_EQ(made.status, 0) << made.err;
    struct Case {
        const char* script;
        const char* out;
    };
    const Case cases[] = {
        { "key End\nkey Ctrl+Backspace\n", "on\ntwo\nthree\n--\nDelete\n" },
        { "key End\nkey Ctrl+Backspace\nundo\n", "one\ntwo\nthree\n--\nDelete\nundo Delete\n" },
        { "key End\nkey Ctrl+End\ntype Z\n", "one\ntwo\nthreeZ\n--\nTyping\n" },
        { "key Down\nkey End\nkey Ctrl+End\ntype Z\n", "one\ntwo\nthreeZ\n--\nTyping\n" },
        { "key Ctrl+End\nkey Ctrl+End\ntype Z\n", "one\ntwo\nthreeZ\n--\nTyping\n" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const auto run = Replay(c.script, { "--out", "o.wdc" });
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, c.out);
        // Nothing but what was typed is stored.
        const auto dump = RunTool("wordtool", { "dump", "o.wdc" }, m_folder);
        EXPECT_EQ(dump.out.find('\x7f'), std::string::npos) << dump.out;
    }
}

// A selection from inside one paragraph to inside the next joins the two when it goes, whatever
// replaces it, as one from inside a paragraph to the next one's start does; undo gives both back
// as they were stored.
TEST_F(ReplayTest, ASelectionAcrossAParagraphMarkJoinsTheParagraphs)
{
    const auto made = RunTool("wordtool",
        { "new", "d.wdc", "--text", "Hello world", "--text", "Second paragraph", "--text", "Third" },
        m_folder);
    ASSERT_EQ(made.status, 0) << made.err;
    // From "Hell|o world" to "Sec|ond paragraph"; the drag ends at the same place with the mouse.
    const std::string select = "key Right 4\nkey Shift+Right 11\n";
    struct Case {
        std::string script;
        const char* text;
    };
    const Case cases[] = {
        { select + "key Delete\n", "Hellond paragraph\nThird\n" },
        { select + "key Backspace\n", "Hellond paragraph\nThird\n" },
        { select + "type X\n", "HellXond paragraph\nThird\n" },
        { select + "key Enter\n", "Hell\nond paragraph\nThird\n" },
        { select + "key Tab\n", "Hell\tond paragraph\nThird\n" },
        // Ending at the next paragraph's start, or at its end, took its mark already.
        { "key Right 4\nkey Shift+Right 8\nkey Delete\n", "HellSecond paragraph\nThird\n" },
        { "key Right 4\nkey Shift+Down\nkey Shift+End\nkey Delete\n", "Hell\nThird\n" },
        // Over three paragraphs, into the last.
        { "key Right 4\nkey Shift+Right 27\nkey Delete\n", "Hellird\n" },
        { "drag 30 8 20 25\nkey Delete\n", nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const auto run = Replay(c.script);
        ASSERT_EQ(run.status, 0) << run.err;
        const std::string text = run.out.substr(0, run.out.find("--\n"));
        if (c.text)
            EXPECT_EQ(text, c.text);
        else
            EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2) << text;
        const auto undone = Replay(c.script + "undo\n", { "--out", "o.wdc" });
        ASSERT_EQ(undone.status, 0) << undone.err;
        EXPECT_EQ(undone.out.substr(0, undone.out.find("--\n")), "Hello world\nSecond paragraph\nThird\n");
        EXPECT_EQ(ReadWhole(m_folder / "o.wdc"), ReadWhole(m_folder / "d.wdc"));
    }
}

// A join in a numbered list leaves the items numbered in order; one over a whole table, from the
// paragraph before it into the one after, takes the table, and undo gives it back.
TEST_F(ReplayTest, AJoinRenumbersAListAndTakesATableItRunsOver)
{
    ASSERT_EQ(RunTool("wordtool",
                  { "new", "l.wdc", "--item", "first", "--item", "second", "--item", "third" }, m_folder)
                  .status,
        0);
    std::ofstream(m_folder / "s.txt", std::ios::binary) << "key Right 3\nkey Shift+Right 5\nkey Delete\n";
    ASSERT_EQ(RunTool("wordtool", { "replay", "l.wdc", "s.txt", "--out", "o.wdc" }, m_folder).status, 0);
    const auto list = RunTool("wordtool", { "dump", "o.wdc" }, m_folder);
    EXPECT_EQ(list.out,
        "paragraph align=unset section=0 number=decimal \"1.  \"\n"
        "  text \"fir\"\n"
        "  text \"cond\"\n"
        "paragraph align=unset section=0 number=decimal \"2.  \"\n"
        "  text \"third\"\n"
        "closing mark align=unset section=0 protected=1\n");

    ASSERT_EQ(RunTool("wordtool",
                  { "new", "t.wdc", "--text", "Before", "--table", "1x2", "--cell", "a", "--cell", "b",
                      "--text", "After" },
                  m_folder)
                  .status,
        0);
    std::ofstream(m_folder / "none.txt", std::ios::binary) << "# nothing\n";
    ASSERT_EQ(
        RunTool("wordtool", { "replay", "t.wdc", "none.txt", "--out", "shown.wdc" }, m_folder).status, 0);
    const std::string script = "key Right 3\nkey Shift+Right 9\nkey Delete\n";
    std::ofstream(m_folder / "s.txt", std::ios::binary) << script;
    const auto joined = RunTool("wordtool", { "replay", "t.wdc", "s.txt" }, m_folder);
    EXPECT_EQ(joined.out, "Befer\n--\nReplace\n");
    std::ofstream(m_folder / "s.txt", std::ios::binary) << script << "undo\n";
    const auto undone = RunTool("wordtool", { "replay", "t.wdc", "s.txt", "--out", "o.wdc" }, m_folder);
    EXPECT_EQ(undone.out, "Before\n[table a | b]\nAfter\n--\nReplace\nundo Replace\n");
    EXPECT_EQ(ReadWhole(m_folder / "o.wdc"), ReadWhole(m_folder / "shown.wdc"));
}

// The document saved reads back as the replay printed it, also where a key went back past the
// start of the flow or of a cell, or into a cell, before typing.
TEST_F(ReplayTest, TheSavedDocumentReadsBackAsTheReplayShowedIt)
{
    const auto made = RunTool("wordtool",
        { "new", "t.wdc", "--text", "Before", "--table", "1x2", "--cell", "a", "--cell", "b" }, m_folder);
    ASSERT_EQ(made.status, 0) << made.err;
    std::ofstream(m_folder / "none.txt", std::ios::binary) << "# nothing\n";
    struct Case {
        const char* document;
        const char* script;
        const char* text;
    };
    const Case cases[] = {
        { "d.wdc", "key Left\nkey Tab\ntype x\n", "\txHello there\nSecond\n" },
        { "d.wdc", "key Ctrl+Left 2\nkey Shift+Enter\n", "[br]Hello there\nSecond\n" },
        { "t.wdc", "click 4 27\nclick 4 27\nkey Left\nkey Tab\ntype x\n", "Before\n[table \txa | b]\n" },
        { "t.wdc", "key End\nkey Right 2\nkey Tab\ntype x\n", "Before\n[table \txa | b]\n" },
        // An Enter in a cell undone, then dropped by a new action: the cell is clicked again.
        { "t.wdc",
            "click 4 27\nclick 4 27\nkey End\nkey Enter\nundo\nclick 60 8\ntype Q\nclick 4 27\nclick 4 "
            "27\ntype z\n",
            "BeforeQ\n[table za | b]\n" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        std::ofstream(m_folder / "s.txt", std::ios::binary) << c.script;
        const auto run = RunTool("wordtool", { "replay", c.document, "s.txt", "--out", "o.wdc" }, m_folder);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out.substr(0, run.out.find("--\n")), c.text);
        const auto reread = RunTool("wordtool", { "replay", "o.wdc", "none.txt" }, m_folder);
        EXPECT_EQ(reread.out, std::string(c.text) + "--\n");
    }
}

// A new document holds no paragraph: the first key opens one, and undo takes the flow back to
// nothing.
TEST_F(ReplayTest, ANewEmptyFlowTakesTypingAndEnter)
{
    ASSERT_EQ(RunTool("wordtool", { "new", "e.wdc" }, m_folder).status, 0);
    std::ofstream(m_folder / "e.txt", std::ios::binary) << "type ab\nkey Enter\ntype c\nundo 4\nredo 4\n";
    const auto run = RunTool("wordtool", { "replay", "e.wdc", "e.txt", "--out", "o.wdc" }, m_folder);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out,
        "ab\nc\n--\nTyping\nTyping\nNew Paragraph\nTyping\nundo Typing\nundo New Paragraph\nundo Typing\n"
        "undo Typing\nredo Typing\nredo Typing\nredo New Paragraph\nredo Typing\n");
    const auto dump = RunTool("wordtool", { "dump", "o.wdc" }, m_folder);
    EXPECT_EQ(dump.out,
        "paragraph align=unset section=0\n"
        "  text \"ab\"\n"
        "paragraph align=unset section=0\n"
        "  text \"c\"\n"
        "closing mark align=unset section=0 protected=1\n");
    std::ofstream(m_folder / "u.txt", std::ios::binary) << "type ab\nundo 2\n";
    const auto undone = RunTool("wordtool", { "replay", "e.wdc", "u.txt" }, m_folder);
    EXPECT_EQ(undone.out, "\n--\nTyping\nTyping\nundo Typing\nundo Typing\n");
}

// The run formats a saved document holds, in order, as riffdump places its blocks: a line
// "HEIGHT WEIGHT ITALIC FACE", and " underlined" for an underlined run, per text run.
std::vector<std::string> RunFormats(const std::filesystem::path& folder, const std::string& document)
{
    std::vector<std::string> formats;
    for (const tooltest::StoredBlock& block : tooltest::StoredBlocks(folder, document)) {
        if (block.id == "Font" && block.data.size() == 12) {
            int32_t values[3];
            std::memcpy(values, block.data.data(), sizeof values); // little-endian, as stored
            formats.push_back(std::to_string(values[0]) + ' ' + std::to_string(values[1]) + ' '
                + std::to_string(values[2]));
        } else if (block.id == "Face" && !formats.empty()) {
            formats.back() += ' ' + std::string(block.data.c_str());
        } else if (block.id == "Deco" && block.data.size() == 8 && !formats.empty() && block.data[0] != 0) {
            formats.back() += " underlined";
        }
    }
    return formats;
}

// Cut, copy and paste go through the engine's clipboard as a host's Edit menu sends them; each
// change is one action, undone in one step.
TEST_F(ReplayTest, CutCopyAndPasteGoThroughTheEnginesClipboard)
{
    struct Case {
        const char* script;
        const char* out;
    };
    const Case cases[] = {
        { "doubleclick 20 8\ncopy\nkey End\npaste\n", "Hello thereHello\nSecond\n--\nPaste\n" },
        { "doubleclick 20 8\ncut\n", " there\nSecond\n--\nCut\n" },
        { "doubleclick 20 8\ncut\nkey Down\nkey End\npaste\npaste\n",
            " there\nSecondHelloHello\n--\nCut\nPaste\nPaste\n" },
        { "doubleclick 20 8\ncut\nkey Down\npaste\nundo 2\n",
            "Hello there\nSecond\n--\nCut\nPaste\nundo Paste\nundo Cut\n" },
        // Without a selection there is nothing to cut or copy.
        { "cut\ncopy\n", "Hello there\nSecond\n--\n" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const auto run = Replay(c.script);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, c.out);
    }
}

// Replace goes through the engine's Replace dialog and its Replace All: every match, case
// ignored, one action; a replacement may be nothing, and what the dialog tells is printed.
TEST_F(ReplayTest, ReplaceReplacesEveryMatchThroughTheDialog)
{
    struct Case {
        const char* script;
        const char* out;
    };
    const Case cases[] = {
        { "replace e E\n", "HEllo thErE\nSEcond\n--\nReplaceAll\n" },
        { "replace \"o th\" \"o, th\"\nundo\n", "Hello there\nSecond\n--\nReplaceAll\nundo ReplaceAll\n" },
        { "replace there \"\"\n", "Hello \nSecond\n--\nReplaceAll\n" },
        { "replace xyz q\n", "Hello there\nSecond\n--\nmessage: Replace: No replacements were made.\n" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const auto run = Replay(c.script);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, c.out);
    }
}

// Bold and italic turn the selection's style over, font and size set its face and height, each
// through the engine's format command as one action; the runs saved carry the format.
TEST_F(ReplayTest, FormatStepsChangeTheSelectedRunsOnly)
{
    struct Case {
        const char* script;
        std::vector<std::string> formats; // of the runs, in order
    };
    const std::string plain = "-16 400 0 Arial";
    const Case cases[] = {
        { "doubleclick 20 8\nbold\n", { "-16 700 0 Arial", plain, plain } },
        { "doubleclick 20 8\nbold\nbold\n", { plain, plain, plain } },
        { "doubleclick 20 8\nitalic\n", { "-16 400 1 Arial", plain, plain } },
        { "doubleclick 20 8\nfont \"Liberation Serif\"\nsize 24\n",
            { "-24 400 0 Liberation Serif", plain, plain } },
        { "doubleclick 20 8\nsize 24\nundo\n", { plain, plain } }, // the two runs the document held
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const auto run = Replay(c.script, { "--out", "o.wdc" });
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out.substr(0, run.out.find("--\n")), "Hello there\nSecond\n");
        EXPECT_EQ(RunFormats(m_folder, "o.wdc"), c.formats);
    }
}

// A format given to a selection of mixed runs changes that one property on each run: "Hello"
// made bold, then the whole line made italic (or given a face, a height or an underline), draws and stores as
// the same change given to each run on its own; undo gives each run its own format back.
TEST_F(ReplayTest, AFormatOverMixedRunsChangesOnlyItsPropertyOnEachRun)
{
    struct Case {
        const char* step;
        std::vector<std::string> formats; // "Hello", " there", "Second"
    };
    const std::string plain = "-16 400 0 Arial";
    const Case cases[] = {
        { "italic", { "-16 700 1 Arial", "-16 400 1 Arial", plain } },
        { "size 24", { "-24 700 0 Arial", "-24 400 0 Arial", plain } },
        { "font \"Liberation Serif\"",
            { "-16 700 0 Liberation Serif", "-16 400 0 Liberation Serif", plain } },
        { "underline", { "-16 700 0 Arial underlined", "-16 400 0 Arial underlined", plain } },
    };
    const std::string boldHello = "doubleclick 20 8\nbold\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        const std::string step = std::string(c.step) + "\n";
        // The same number of steps each, so that the caret blinks alike in both pictures.
        const std::string overTheLine
            = boldHello + "key Home\nkey Shift+End\n" + step + "key End\nkey End\nkey End\n";
        const std::string runByRun
            = boldHello + step + "key Home\nkey Right 5\nkey Shift+End\n" + step + "key End\n";
        const auto whole = Replay(overTheLine, { "--out", "whole.wdc", "--png", "whole.png" });
        ASSERT_EQ(whole.status, 0) << whole.err;
        EXPECT_EQ(whole.out, "Hello there\nSecond\n--\nFormatting\nFormatting\n");
        const auto each = Replay(runByRun, { "--out", "each.wdc", "--png", "each.png" });
        ASSERT_EQ(each.status, 0) << each.err;
        EXPECT_EQ(RunFormats(m_folder, "whole.wdc"), c.formats);
        EXPECT_EQ(RunFormats(m_folder, "each.wdc"), c.formats);
        EXPECT_EQ(ReadWhole(m_folder / "whole.png"), ReadWhole(m_folder / "each.png"));

        const auto undone = Replay(overTheLine + "undo\n", { "--out", "undone.wdc" });
        ASSERT_EQ(undone.status, 0) << undone.err;
        EXPECT_EQ(RunFormats(m_folder, "undone.wdc"),
            (std::vector<std::string> { "-16 700 0 Arial", plain, plain }));
    }
}

// With the caret in a table's cell, the clipboard, the format steps and replace act on the cell:
// what is pasted goes into it, a cell's text pasted into another adds no table, cut takes the
// selected text out, a format changes the cell's run, and replace reaches matches in cells from
// the cell and from the text around the table.
TEST_F(ReplayTest, MenuStepsWithTheCaretInACellActOnTheCell)
{
    const auto made = tooltest::MakeTableDocument(m_folder);
    ASSERT_EQ(made.status, 0) << made.err;
    // Into cell a, its text selected.
    const std::string inA = "click 4 27\nclick 4 27\n";
    const std::string selectA = inA + "key Shift+End\n";
    const std::string plain = "-16 400 0 Arial";
    struct Case {
        std::string script;
        const char* out;
        std::vector<std::string> formats {}; // "Before", the cells row by row, "After"; none: unchecked
    };
    const Case cases[] = {
        { "doubleclick 20 8\ncopy\n" + inA + "paste\n",
            "Before\n[table Beforea | b / c | d]\nAfter\n--\nPaste\n" },
        { selectA + "copy\nclick 13 45\npaste\n", "Before\n[table a | b / c | ad]\nAfter\n--\nPaste\n" },
        { selectA + "cut\n", "Before\n[table  | b / c | d]\nAfter\n--\nCut\n" },
        { selectA + "cut\nundo\n", "Before\n[table a | b / c | d]\nAfter\n--\nCut\nundo Cut\n" },
        { selectA + "bold\n", "Before\n[table a | b / c | d]\nAfter\n--\nFormatting\n",
            { plain, "-16 700 0 Arial", plain, plain, plain, plain } },
        { selectA + "size 24\nundo\n",
            "Before\n[table a | b / c | d]\nAfter\n--\nFormatting\nundo Formatting\n",
            { plain, plain, plain, plain, plain, plain } },
        { inA + "replace d Z\n", "Before\n[table a | b / c | Z]\nAfter\n--\nReplaceAll\n" },
        { "replace d Z\n", "Before\n[table a | b / c | Z]\nAfter\n--\nReplaceAll\n" },
        { "replace e E\nundo\n", "Before\n[table a | b / c | d]\nAfter\n--\nReplaceAll\nundo ReplaceAll\n" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const auto run = Replay(c.script, { "--out", "o.wdc" });
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, c.out);
        if (!c.formats.empty()) {
            EXPECT_EQ(RunFormats(m_folder, "o.wdc"), c.formats);
        }
    }
}

} // namespace
