// wordtool through its command line: a flow of paragraphs, a list, a box and a table written and
// dumped back, the document's blocks as riffdump shows them, lines laid out against fold's, and the
// usage errors.
#include "RunTool.h"

#include <testkit/CommandOutput.h>
#include <testkit/Pictures.h>

#include <random>
#include <sstream>

namespace {

using testkit::ReadWhole;
using tooltest::RunTool;

// Drives wordtool as a separate program and judges it by exit status, printed text and the files
// it leaves in the test's folder. Most tests build a document with "new" or "import" and then read
// it back through dump, lines, render or riffdump, so a failure may lie in either the writing or
// the reading half. Line breaking is also compared with the system's fold, and rendering is
// checked by picture size and ink instead of by exact pixels.
class WordtoolTest : public tooltest::ToolFolderTest { };

TEST_F(WordtoolTest, NewThenDumpShowsTheFlow)
{
    const auto made = RunTool("wordtool",
        { "new", "doc.wdc", "--text", "First paragraph.", "--item", "One", "--item", "Two", "--box", "120x80",
            "--text", "Last." },
        m_folder);
    ASSERT_EQ(made.status, 0) << made.err;
    const auto dump = RunTool("wordtool", { "dump", "doc.wdc" }, m_folder);
    ASSERT_EQ(dump.status, 0) << dump.err;
    // The numbers "1.  " and "2.  " were not in the arguments: they come from the two --item
    // paragraphs following each other. The box gets a paragraph of its own, and the flow ends in a
    // closing mark that no argument asked for.
    EXPECT_EQ(dump.out,
        "paragraph align=unset section=0\n"
        "  text \"First paragraph.\"\n"
        "paragraph align=unset section=0 number=decimal \"1.  \"\n"
        "  text \"One\"\n"
        "paragraph align=unset section=0 number=decimal \"2.  \"\n"
        "  text \"Two\"\n"
        "paragraph align=unset section=0\n"
        "  box 120x80 align=18 level=0\n"
        "paragraph align=unset section=0\n"
        "  text \"Last.\"\n"
        "closing mark align=unset section=0 protected=1\n");
    const auto blocks = RunTool("riffdump", { "doc.wdc" }, m_folder);
    ASSERT_EQ(blocks.status, 0) << blocks.err;
    // Only the presence of each id in the listing is checked, not its order, nesting or count.
    for (const char* id : { "WDOC", "FLOW", "PIEC", "TLST", "TStr", "PLST", "BAtr", "NLST", "Algn", "Levl" })
        EXPECT_NE(blocks.out.find(id), std::string::npos) << id;
}

TEST_F(WordtoolTest, NewWithATableThenDumpShowsItsCells)
{
    // --table gives rows first, but --span gives ROW,COLUMN and then columns by rows. So "1,1,2x1"
    // covers cells 1,1 and 1,2, and "2,4,1x2" covers 2,4 and 3,4. Two of the twelve cells are
    // hidden that way, leaving ten to fill.
    const auto made = RunTool("wordtool",
        { "new", "doc.wdc", "--text", "Before", "--table", "3x4", "--header", "1", "--caption", "Prices",
            "--caption-below", "--span", "1,1,2x1", "--span", "2,4,1x2", "--cell", "h1", "--cell", "h3",
            "--cell", "h4", "--cell", "a", "--cell", "b", "--cell", "c", "--cell", "d", "--cell", "e",
            "--cell", "f", "--text", "After" },
        m_folder);
    ASSERT_EQ(made.status, 0) << made.err;
    const auto dump = RunTool("wordtool", { "dump", "doc.wdc" }, m_folder);
    ASSERT_EQ(dump.status, 0) << dump.err;
    // Texts fill the remaining cells row by row, skipping the hidden ones: h3 lands in 1,3 because
    // 1,2 lies under the first span. Nine texts for ten cells leave 3,3 empty, and 3,4 has no line
    // of its own.
    EXPECT_EQ(dump.out,
        "paragraph align=unset section=0\n"
        "  text \"Before\"\n"
        "paragraph align=unset section=0\n"
        "  table 3x4 header=1 footer=0 caption=below \"Prices\"\n"
        "    cell 1,1 spans 2x1 \"h1\"\n"
        "    cell 1,3 \"h3\"\n"
        "    cell 1,4 \"h4\"\n"
        "    cell 2,1 \"a\"\n"
        "    cell 2,2 \"b\"\n"
        "    cell 2,3 \"c\"\n"
        "    cell 2,4 spans 1x2 \"d\"\n"
        "    cell 3,1 \"e\"\n"
        "    cell 3,2 \"f\"\n"
        "    cell 3,3 \"\"\n"
        "paragraph align=unset section=0\n"
        "  text \"After\"\n"
        "closing mark align=unset section=0 protected=1\n");
    const auto blocks = RunTool("riffdump", { "doc.wdc" }, m_folder);
    ASSERT_EQ(blocks.status, 0) << blocks.err;
    for (const char* id : { "TLST", "Tabl", "Capt", "CelC", "CAlg", "Word", "LisC", "Cell", "Size", "Dimt",
             "CWid", "RHei", "SAtr" })
        EXPECT_NE(blocks.out.find(id), std::string::npos) << id;
}

TEST_F(WordtoolTest, ADocumentWrittenTwiceIsTheSame)
{
    ASSERT_EQ(RunTool("wordtool", { "new", "a.wdc", "--text", "x y", "--box", "3x4" }, m_folder).status, 0);
    ASSERT_EQ(RunTool("wordtool", { "new", "b.wdc", "--text", "x y", "--box", "3x4" }, m_folder).status, 0);
    // Compares every byte, so anything that varies from run to run, such as a time or leftover
    // memory, would fail here if it were saved.
    EXPECT_EQ(ReadWhole(m_folder / "a.wdc"), ReadWhole(m_folder / "b.wdc"));
}

// The lines of text (between its breaks) with the one blank that may end each line dropped.
std::vector<std::string> WithoutLastBlank(std::vector<std::string> lines)
{
    // Works on its own copy of the list and drops at most one blank per line, so a surplus second
    // blank would still show up as a difference.
    for (std::string& line : lines) {
        if (!line.empty() && line.back() == ' ')
            line.pop_back();
    }
    return lines;
}

std::vector<std::string> Folded(const std::filesystem::path& file, int width)
{
    // -s makes fold break after a blank where it can, leaving that blank at the end of the line.
    // The quotes keep a path with spaces in one piece for the shell.
    const std::string command = "fold -s -w " + std::to_string(width) + " '" + file.string() + "'";
    std::vector<std::string> lines;
    std::istringstream in(testkit::CommandOutput(command));
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return WithoutLastBlank(lines);
}

// A line laid out N units wide lets its last blank hang past the width; fold counts that blank.
// So for words of at most N letters between single blanks, "lines --width N" breaks where
// "fold -s -w N+1" does once the paragraph ends in a blank too.
TEST_F(WordtoolTest, LinesBreakPlainParagraphsWhereFoldDoes)
{
    // The fixed seed gives the same texts on each run, so a failure can be repeated.
    std::mt19937 random(14);
    for (int width : { 1, 3, 7, 12, 30 }) {
        for (int round = 0; round < 4; ++round) {
            std::string text;
            const int words = 1 + static_cast<int>(random() % 40);
            for (int w = 0; w < words; ++w) {
                text += w ? " " : "";
                // A word has 1 to width letters. A longer one would have to be split inside, where
                // the two programs need not agree.
                for (int n = 1 + static_cast<int>(random() % static_cast<unsigned>(width)); n > 0; --n)
                    text += static_cast<char>('a' + random() % 26);
            }
            SCOPED_TRACE(text + " at " + std::to_string(width));
            // The test relies on the face "Unit" making each character one unit wide, so that a
            // width in units equals fold's count of columns.
            ASSERT_EQ(
                RunTool("wordtool", { "new", "p.wdc", "--face", "Unit", "--text", text }, m_folder).status,
                0);
            const auto run
                = RunTool("wordtool", { "lines", "p.wdc", "--width", std::to_string(width) }, m_folder);
            ASSERT_EQ(run.status, 0) << run.err;
            std::vector<std::string> laid;
            std::istringstream rows(run.out);
            // Each row holds a line's first offset, the offset just past its end, its width and
            // its height.
            for (int first, last, lineWidth, height; rows >> first >> last >> lineWidth >> height;) {
                EXPECT_EQ(height, 10);
                // Offsets count the paragraph's mark first.
                laid.push_back(
                    text.substr(static_cast<size_t>(first - 1), static_cast<size_t>(last - first)));
            }
            // The blank at the end matters for the last word. With width 3, "a bb" needs 4 units
            // and is laid out as two lines, but fold at 4 columns would keep it on one. With the
            // blank it is 5 columns, and fold breaks after "a " too.
            std::ofstream(m_folder / "p.txt") << text << ' ';
            EXPECT_EQ(WithoutLastBlank(laid), Folded(m_folder / "p.txt", width + 1));
        }
    }
}

TEST_F(WordtoolTest, LinesListEachParagraphsLines)
{
    ASSERT_EQ(RunTool("wordtool",
                  { "new", "d.wdc", "--face", "Unit", "--text", "aa bb cc", "--text", "", "--item", "dd" },
                  m_folder)
                  .status,
        0);
    // The paragraph marks take offsets 0, 9 and 10. At width 5 the first line is "aa bb " from 1
    // to 7, its width of 6 including the hanging blank, and "cc" runs from 7 to 9. The empty
    // paragraph still gets a line, 10 to 10 with width 0, and "dd" takes 11 to 13.
    const auto run = RunTool("wordtool", { "lines", "d.wdc", "--width", "5" }, m_folder);
    ASSERT_EQ(run.status, 0) << run.err;
    // The numbered line is as tall as its number, 16 above the baseline and the text's 2 below.
    EXPECT_EQ(run.out, "1 7 6 10\n7 9 2 10\n10 10 0 10\n11 13 2 18\n");
}

// A line that holds only a line break starts and ends at that break; one after a break at the
// paragraph's end, at the next paragraph's mark.
TEST_F(WordtoolTest, LinesOfLineBreaksStartWhereTheyEnd)
{
    // A plain-text file's line ends are line breaks: "a", two breaks, "b"; then a paragraph of "c"
    // and a break, and one of "d".
    std::ofstream(m_folder / "b.txt", std::ios::binary) << "a\r\n\r\nb";
    ASSERT_EQ(RunTool("wordtool", { "import", "b.txt", "b.wdc" }, m_folder).status, 0);
    // Enter starts a new paragraph, while Shift+Enter puts a line break inside the current one.
    // Ctrl+End comes first so that the typing goes after the "b".
    std::ofstream(m_folder / "s.txt", std::ios::binary)
        << "key Ctrl+End\nkey Enter\ntype c\nkey Shift+Enter\nkey Enter\ntype d\n";
    ASSERT_EQ(RunTool("wordtool", { "replay", "b.wdc", "s.txt", "--out", "c.wdc" }, m_folder).status, 0);
    // The width of 500 leaves these one-letter lines far from wrapping, so only breaks and
    // paragraph ends divide them.
    const auto run = RunTool("wordtool", { "lines", "c.wdc", "--width", "500" }, m_folder);
    ASSERT_EQ(run.status, 0) << run.err;
    std::string ranges;
    std::istringstream rows(run.out);
    for (int first, last, width, height; rows >> first >> last >> width >> height;)
        ranges += std::to_string(first) + "-" + std::to_string(last) + " ";
    // Offsets: mark 0, a 1, breaks 2 and 3, b 4, mark 5, c 6, break 7, mark 8, d 9, closing mark
    // 10. A range leaves out the break that ends it, so the first line is 1-2 and the empty one
    // 3-3. The break after c opens another empty line, 8-8, at the mark of d's paragraph.
    EXPECT_EQ(ranges, "1-2 3-3 4-5 6-7 8-8 9-10 ");
}

TEST_F(WordtoolTest, RenderDrawsTheDocumentIntoAPicture)
{
    ASSERT_EQ(RunTool("wordtool",
                  { "new", "d.wdc", "--text", "A first paragraph long enough to wrap at this width.",
                      "--item", "One", "--item", "Two", "--box", "40x20", "--text", "Last." },
                  m_folder)
                  .status,
        0);
    const auto run = RunTool("wordtool", { "render", "d.wdc", "--width", "120", "page.png" }, m_folder);
    ASSERT_EQ(run.status, 0) << run.err;
    const auto read = testkit::ReadPicture((m_folder / "page.png").string());
    // Stops the test if the picture can't be read, since the next line dereferences the result.
    ASSERT_TRUE(read);
    const testkit::Picture& page = *read;
    EXPECT_EQ(page.Width(), 120);
    EXPECT_GT(page.Height(), 60); // the wrapped paragraph, two items, the box and the last line
    // Ink on a white page, in the top rows and in the bottom ones.
    auto inkInRows = [&](LONG from, LONG to) {
        // A pixel counts as ink when its lowest byte is under 128, and one such pixel in the rows
        // is enough.
        for (LONG y = from; y < to; ++y) {
            for (LONG x = 0; x < page.Width(); ++x) {
                if ((page.At(x, y) & 0xFF) < 128)
                    return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(inkInRows(0, 12));
    // Ink in the last 12 rows shows that the picture reaches down to the final paragraph and
    // doesn't end in a blank strip.
    EXPECT_TRUE(inkInRows(page.Height() - 12, page.Height()));
}

TEST_F(WordtoolTest, RenderDrawsATableWithItsCaptionBelow)
{
    // The same two paragraphs are rendered without a table, so the difference in height between
    // the pictures is due to the table and its caption.
    const std::vector<std::string> around { "--text", "Before", "--text", "After" };
    std::vector<std::string> withTable { "new", "t.wdc", "--text", "Before", "--table", "3x4", "--caption",
        "Below", "--caption-below", "--span", "1,1,2x1" };
    // Eleven texts fill the 3x4 table exactly, as the span hides one of its twelve cells.
    for (const char* cell : { "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K" })
        withTable.insert(withTable.end(), { "--cell", cell });
    withTable.insert(withTable.end(), { "--text", "After" });
    std::vector<std::string> without { "new", "p.wdc" };
    without.insert(without.end(), around.begin(), around.end());
    ASSERT_EQ(RunTool("wordtool", withTable, m_folder).status, 0);
    ASSERT_EQ(RunTool("wordtool", without, m_folder).status, 0);
    // Uses EXPECT because the lambda returns a value, and a failing ASSERT could not return from
    // it. The caller checks both pictures before using them.
    auto render = [&](const char* document, const char* picture) {
        const auto run = RunTool("wordtool", { "render", document, "--width", "300", picture }, m_folder);
        EXPECT_EQ(run.status, 0) << run.err;
        return testkit::ReadPicture((m_folder / picture).string());
    };
    const auto readTable = render("t.wdc", "t.png");
    const auto readPlain = render("p.wdc", "p.png");
    ASSERT_TRUE(readTable && readPlain);
    const testkit::Picture &table = *readTable, &plain = *readPlain;
    // Three rows and the caption below them stand between the two paragraphs.
    EXPECT_GT(table.Height(), plain.Height() + 3 * 12);
    // The cells' dotted frames: a row of the table with ink in every other pixel over a stretch.
    int dottedRows = 0;
    for (LONG y = 0; y < table.Height(); ++y) {
        int ink = 0;
        for (LONG x = 0; x < table.Width(); ++x)
            ink += (table.At(x, y) & 0xFF) < 128;
        // With every other pixel inked, 20 inked pixels stand for about 40 pixels of frame, so a
        // row with only a few dark pixels doesn't count.
        dottedRows += ink >= 20;
    }
    EXPECT_GE(dottedRows, 4); // the top and bottom of the rows and of the caption
}

TEST_F(WordtoolTest, UsageErrorsSayWhatIsWrong)
{
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* message;
    };
    // Status 2 marks a bad command line and 1 a file that can't be read. No case needs x.wdc to
    // exist, as those naming it must fail on their arguments. Some limits by number: 80x80 is 6400
    // cells, over 5000; a span of 3 columns doesn't fit in 2; "1,2,1x2" meets "1,1,2x1" in cell
    // 1,2; and 2 header rows with 1 footer row make 3 in a table of 2.
    const Case cases[] = {
        { {}, 2, "usage: wordtool" },
        { { "frob" }, 2, "unknown command frob" },
        { { "new" }, 2, "new needs an output file" },
        { { "new", "x.wdc", "--box", "12" }, 2, "--box takes WIDTHxHEIGHT" },
        { { "new", "x.wdc", "--text" }, 2, "--text needs a value" },
        { { "new", "x.wdc", "--colour", "red" }, 2, "unknown option --colour" },
        { { "dump", "missing.wdc" }, 1, "missing.wdc: no such file" },
        { { "new", "x.wdc", "--face", "" }, 2, "--face takes a font name" },
        { { "lines", "x.wdc" }, 2, "lines takes one file and --width N" },
        { { "lines", "x.wdc", "--width", "0" }, 2, "--width takes a whole number" },
        { { "lines", "x.wdc", "--width", "9x" }, 2, "--width takes a whole number" },
        { { "lines", "missing.wdc", "--width", "9" }, 1, "missing.wdc: no such file" },
        { { "render", "x.wdc", "--width", "9" }, 2, "render takes one file, --width N and an output file" },
        { { "render", "x.wdc", "--width", "40000", "o.png" }, 2, "--width takes a whole number of pixels" },
        { { "render", "missing.wdc", "--width", "9", "o.png" }, 1, "missing.wdc: no such file" },
        { { "new", "x.wdc", "--table", "0x3" }, 2, "--table takes ROWSxCOLUMNS" },
        { { "new", "x.wdc", "--table", "80x80" }, 2, "at most 5000 cells" },
        { { "new", "x.wdc", "--cell", "a" }, 2, "--cell follows a --table" },
        { { "new", "x.wdc", "--table", "2x2", "--caption-below" }, 2, "--caption-below follows a --caption" },
        { { "new", "x.wdc", "--table", "2x2", "--span", "1,1,3x1" }, 2,
            "--span 1,1,3x1 leaves the 2x2 table" },
        { { "new", "x.wdc", "--table", "2x2", "--span", "1,1,2x1", "--span", "1,2,1x2" }, 2,
            "--span 1,2,1x2 leaves the 2x2 table or reaches into another span" },
        { { "new", "x.wdc", "--table", "2x2", "--span", "1,1,2" }, 2,
            "--span takes ROW,COLUMN,COLUMNSxROWS" },
        { { "new", "x.wdc", "--table", "2x2", "--header", "2", "--footer", "1" }, 2,
            "--header and --footer rows are more than the 2x2 table's rows" },
        { { "new", "x.wdc", "--table", "1x2", "--cell", "a", "--cell", "b", "--cell", "c" }, 2,
            "3 --cell texts for the 2 cells of the 1x2 table" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const auto run = RunTool("wordtool", c.args, m_folder);
        EXPECT_EQ(run.status, c.status);
        // Looks for the message anywhere in the error output, so text around it, such as a usage
        // summary, doesn't matter.
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
    // Plain text can be imported, and spell reads it directly, but dump takes only a saved
    // document and refuses it.
    std::ofstream(m_folder / "text.txt") << "not a document";
    const auto run = RunTool("wordtool", { "dump", "text.txt" }, m_folder);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("not a document holding a flow"), std::string::npos);
    const auto help = RunTool("wordtool", { "--help" }, m_folder);
    EXPECT_EQ(help.status, 0);
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // help begins with the usage line.
    EXPECT_EQ(help.out.rfind("usage: wordtool new", 0), 0u);
    // The help names the page documents hold their text in, the system's.
    const auto greek = tooltest::RunProgram("/usr/bin/env",
        { "env", "PRAVANE_ACP=1253", std::string(TOOL_BIN_DIR) + "/wordtool", "--help" }, m_folder);
    // The blank after 1253 keeps a longer number beginning with the same digits from matching.
    EXPECT_NE(greek.out.find("ANSI code page, now 1253 "), std::string::npos) << greek.out;
}

} // namespace
