// wordtool import, text and find through the command line: RTF, Write and plain-text files
// imported into documents and printed as plain text, text found in them (in tables too), and
// what is refused.
#include "RunTool.h"
#include "ToolLocale.h"
#include "WriteFixture.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace {

using tooltest::RunTool;

class ImportTextFind : public tooltest::ToolFolderTest {
protected:
    tooltest::ToolLocale m_locale { "C" }; // text comes out in the code page, as the files hold it

    void Write(const std::string& name, const std::string& bytes)
    {
        std::ofstream(m_folder / name, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    }
};

std::string WriteFile()
{
    testhost::WriteFixture f;
    f.text = "Title\r\nBody text\r\n";
    f.paragraphRuns = { { 7, { 0, 1 } }, { 18, {} } };
    const auto bytes = f.Build();
    return std::string(bytes.begin(), bytes.end());
}

TEST_F(ImportTextFind, EachKindOfFileImportsAndPrintsItsText)
{
    const struct {
        const char* name;
        std::string bytes;
        const char* text;
    } cases[] = {
        { "a.rtf",
            "{\\rtf1\\ansi{\\fonttbl{\\f0 Serif;}}\\f0 One \\b bold\\b0\\par\r\nTwo\\tab \\'e9\\line three}",
            "One bold\nTwo\t\xe9\nthree\n" },
        { "b.txt", "first\r\nsecond\rthird\n", "first\nsecond\nthird\n" },
        { "c.wri", WriteFile(), "Title\nBody text\n" },
    };
    for (const auto& c : cases) {
        Write(c.name, c.bytes);
        const auto direct = RunTool("wordtool", { "text", c.name }, m_folder);
        ASSERT_EQ(direct.status, 0) << c.name << ": " << direct.err;
        EXPECT_EQ(direct.out, c.text) << c.name;
        const auto imported = RunTool("wordtool", { "import", c.name, "doc.wdc" }, m_folder);
        ASSERT_EQ(imported.status, 0) << c.name << ": " << imported.err;
        const auto stored = RunTool("wordtool", { "text", "doc.wdc" }, m_folder);
        ASSERT_EQ(stored.status, 0) << c.name << ": " << stored.err;
        EXPECT_EQ(stored.out, c.text) << c.name << " stored";
    }
}

TEST_F(ImportTextFind, FindListsEveryMatchInOrderIgnoringCase)
{
    Write("a.txt", "Cat catalogue\r\nconcat\tCAT\r\n");
    ASSERT_EQ(RunTool("wordtool", { "import", "a.txt", "a.wdc" }, m_folder).status, 0);
    // The first mark is offset 0; the line break after the first line and the tab count one.
    for (const char* file : { "a.txt", "a.wdc" }) {
        const auto found = RunTool("wordtool", { "find", file, "cat" }, m_folder);
        ASSERT_EQ(found.status, 0) << found.err;
        EXPECT_EQ(found.out, "1\n5\n18\n22\n") << file;
    }
    const auto none = RunTool("wordtool", { "find", "a.txt", "dog" }, m_folder);
    EXPECT_EQ(none.status, 0);
    EXPECT_EQ(none.out, "");
    Write("b.txt", "aaaaa");
    EXPECT_EQ(RunTool("wordtool", { "find", "b.txt", "aa" }, m_folder).out, "1\n3\n") << "no two overlap";
}

// A table's caption and cells are text too: printed row by row, found with their place in the
// table, and checked for spelling after the flow's own words.
TEST_F(ImportTextFind, TablesAreTextFoundAndChecked)
{
    ASSERT_EQ(RunTool("wordtool",
                  { "new", "t.wdc", "--text", "Befor cat", "--table", "2x2", "--caption", "Capshun cat",
                      "--caption-below", "--span", "2,1,2x1", "--cell", "cat", "--cell", "dgo", "--cell",
                      "wide cat", "--text", "After cat" },
                  m_folder)
                  .status,
        0);
    const auto text = RunTool("wordtool", { "text", "t.wdc" }, m_folder);
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_EQ(text.out, "Befor cat\ncat\tdgo\nwide cat\nCapshun cat\nAfter cat\n");
    // The first mark is 0 and "Befor cat" 1 to 9; the table's mark is 10, the table 11 and the
    // last mark 12.
    const auto found = RunTool("wordtool", { "find", "t.wdc", "cat" }, m_folder);
    ASSERT_EQ(found.status, 0) << found.err;
    EXPECT_EQ(found.out, "7\n11:0,1:9\n11:1,1:1\n11:2,1:6\n19\n");
    const auto spell = RunTool("wordtool", { "spell", "t.wdc" }, m_folder);
    ASSERT_EQ(spell.status, 0) << spell.err;
    EXPECT_EQ(spell.out, "Befor\nCapshun\ndgo\n");
}

// An imported list is stored with the numbers it shows, not with each item's first count.
TEST_F(ImportTextFind, ImportedListsAreStoredWithTheirNumbers)
{
    Write("l.rtf",
        "{\\rtf1 intro\\par{\\pntext 1.\\tab}{\\*\\pn\\pnlvlbody\\pndec}one\\par"
        "{\\pntext 2.\\tab}{\\*\\pn\\pnlvlbody\\pndec}two\\par"
        "{\\pntext 3.\\tab}{\\*\\pn\\pnlvlbody\\pndec}three\\par}");
    ASSERT_EQ(RunTool("wordtool", { "import", "l.rtf", "l.wdc" }, m_folder).status, 0);
    const auto dump = RunTool("wordtool", { "dump", "l.wdc" }, m_folder);
    ASSERT_EQ(dump.status, 0) << dump.err;
    std::string numbers;
    for (size_t at = dump.out.find("number="); at != std::string::npos; at = dump.out.find("number=", at + 1))
        numbers += dump.out.substr(at, dump.out.find('\n', at) - at) + "\n";
    EXPECT_EQ(numbers, "number=decimal \"1.  \"\nnumber=decimal \"2.  \"\nnumber=decimal \"3.  \"\n");
}

// A list right after a table: its first item keeps its bullet, and the table's paragraph has none.
TEST_F(ImportTextFind, AListRightAfterATableKeepsItsFirstBullet)
{
    const std::string item = "{\\listtext\\'95\\tab}\\ls1\\li720\\fi-360 ";
    Write("t.rtf",
        "{\\rtf1\\trowd\\cellx2000\\pard\\intbl a\\cell\\row\\pard " + item + "one\\par" + item
            + "two\\par}");
    ASSERT_EQ(RunTool("wordtool", { "import", "t.rtf", "t.wdc" }, m_folder).status, 0);
    const auto dump = RunTool("wordtool", { "dump", "t.wdc" }, m_folder);
    ASSERT_EQ(dump.status, 0) << dump.err;
    EXPECT_NE(dump.out.find("paragraph align=unset section=0\n"
                            "  table 1x1 header=0 footer=0\n"
                            "    cell 1,1 \"a\"\n"
                            "paragraph align=left section=0 indent=36,0 bullet=1\n"
                            "  text \"one\"\n"
                            "paragraph align=left section=0 indent=36,0 bullet=1\n"
                            "  text \"two\"\n"),
        std::string::npos)
        << dump.out;
}

TEST_F(ImportTextFind, RefusesWhatItCannotReadAndWritesNothing)
{
    Write("empty.txt", "");
    Write("bad.wri", std::string("\x31\xbe\0\0\0\xab", 6) + std::string(122, '\0'));
    Write("blocks.wdc", std::string("RIFF\4\0\0\0WAVE", 12));
    const struct {
        std::vector<std::string> args;
        int status;
        const char* message;
    } cases[] = {
        { { "import", "missing.rtf", "out.wdc" }, 1, "missing.rtf: no such file" },
        { { "import", "empty.txt", "out.wdc" }, 1, "empty.txt: nothing could be imported" },
        { { "import", "bad.wri", "out.wdc" }, 1, "bad.wri: nothing could be imported" },
        { { "import", "empty.txt" }, 2, "import takes" },
        { { "text", "missing.rtf" }, 1, "missing.rtf: no such file" },
        { { "text", "blocks.wdc" }, 1, "blocks.wdc: not a document holding a flow" },
        { { "find", "empty.txt", "" }, 2, "find needs a text" },
        { { "find", "empty.txt" }, 2, "find takes" },
    };
    for (const auto& c : cases) {
        const auto run = RunTool("wordtool", c.args, m_folder);
        EXPECT_EQ(run.status, c.status) << c.args[0] << " " << c.args[1];
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
    EXPECT_FALSE(std::filesystem::exists(m_folder / "out.wdc"));
}

} // namespace
