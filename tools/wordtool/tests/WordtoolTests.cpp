// wordtool through its command line: a flow of paragraphs, a list and a box written and dumped
// back, the document's blocks as riffdump shows them, and the usage errors.
#include "RunTool.h"

namespace {

using tooltest::ReadWhole;
using tooltest::RunTool;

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
    EXPECT_EQ(dump.out,
        "paragraph align=unset section=0\n"
        "  text \"First paragraph.\"\n"
        "paragraph align=unset section=0 number=decimal \"1.  \"\n"
        "  text \"One\"\n"
        "paragraph align=unset section=0 number=decimal \"1.  \"\n"
        "  text \"Two\"\n"
        "paragraph align=unset section=0\n"
        "  box 120x80 align=18 level=0\n"
        "paragraph align=unset section=0\n"
        "  text \"Last.\"\n"
        "closing mark align=unset section=0 protected=1\n");
    const auto blocks = RunTool("riffdump", { "doc.wdc" }, m_folder);
    ASSERT_EQ(blocks.status, 0) << blocks.err;
    for (const char* id : { "WDOC", "FLOW", "PIEC", "TLST", "TStr", "PLST", "BAtr", "NLST", "Algn", "Levl" })
        EXPECT_NE(blocks.out.find(id), std::string::npos) << id;
}

TEST_F(WordtoolTest, ADocumentWrittenTwiceIsTheSame)
{
    ASSERT_EQ(RunTool("wordtool", { "new", "a.wdc", "--text", "x y", "--box", "3x4" }, m_folder).status, 0);
    ASSERT_EQ(RunTool("wordtool", { "new", "b.wdc", "--text", "x y", "--box", "3x4" }, m_folder).status, 0);
    EXPECT_EQ(ReadWhole(m_folder / "a.wdc"), ReadWhole(m_folder / "b.wdc"));
}

TEST_F(WordtoolTest, UsageErrorsSayWhatIsWrong)
{
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* message;
    };
    const Case cases[] = {
        { {}, 2, "usage: wordtool" },
        { { "frob" }, 2, "unknown command frob" },
        { { "new" }, 2, "new needs an output file" },
        { { "new", "x.wdc", "--box", "12" }, 2, "--box takes WIDTHxHEIGHT" },
        { { "new", "x.wdc", "--text" }, 2, "--text needs a value" },
        { { "new", "x.wdc", "--colour", "red" }, 2, "unknown option --colour" },
        { { "dump", "missing.wdc" }, 1, "missing.wdc: no such file" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const auto run = RunTool("wordtool", c.args, m_folder);
        EXPECT_EQ(run.status, c.status);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
    std::ofstream(m_folder / "text.txt") << "not a document";
    const auto run = RunTool("wordtool", { "dump", "text.txt" }, m_folder);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("not a document holding a flow"), std::string::npos);
    const auto help = RunTool("wordtool", { "--help" }, m_folder);
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("usage: wordtool new", 0), 0u);
}

} // namespace
