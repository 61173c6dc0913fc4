// formtool through its command line: the sample form dumped, copied and written as a page; the
// page checked by xmllint and read back by Python's html.parser into the dump's controls; the
// stored blocks listed by a small RIFF walker.
#include "FormDocument.h"
#include "RunTool.h"

#include <sstream>

namespace {

using tooltest::RunProgram;
using tooltest::RunTool;

class FormtoolTest : public tooltest::ToolFolderTest {
protected:
    // The dump's lines that start with `prefix`.
    static std::string LinesStarting(const std::string& text, const std::string& prefix)
    {
        std::istringstream in(text);
        std::string line, kept;
        while (std::getline(in, line))
            if (line.rfind(prefix, 0) == 0)
                kept += line + "\n";
        return kept;
    }

    // Writes FILE's page and checks it: xmllint finds no error, and html.parser reads back the
    // form and controls the dump lists.
    void CheckPage(const std::string& file)
    {
        auto dump = RunTool("formtool", { "dump", file }, m_folder);
        ASSERT_EQ(dump.status, 0) << dump.err;
        auto html = RunTool("formtool", { "html", file, "page.html" }, m_folder);
        ASSERT_EQ(html.status, 0) << html.err;
        auto lint = RunProgram("/usr/bin/xmllint", { "xmllint", "--html", "--noout", "page.html" }, m_folder);
        EXPECT_EQ(lint.status, 0);
        EXPECT_EQ(lint.err, "");
        auto parsed = RunProgram("/usr/bin/python3",
            { "python3", std::string(FORMTOOL_SCRIPTS_DIR) + "/form_controls.py", "page.html" }, m_folder);
        ASSERT_EQ(parsed.status, 0) << parsed.err;
        EXPECT_EQ(parsed.out, LinesStarting(dump.out, "form\t") + LinesStarting(dump.out, "control\t"));
    }
};

TEST_F(FormtoolTest, SampleDumpsCopiesAndMakesAValidPage)
{
    auto run = RunTool("formtool", { "sample", "form.riff" }, m_folder);
    ASSERT_EQ(run.status, 0) << run.err;
    run = RunTool("formtool", { "dump", "form.riff" }, m_folder);
    ASSERT_EQ(run.status, 0) << run.err;
    for (const char* line :
        { "form\thttp://example.com/cgi-bin/order\tPOST\tapplication/x-www-form-urlencoded\n",
            "custom 13 bytes\n", "kind 3 radiobutton name \"size\" first-dialog 1 flags 0x0000",
            "control\tinput\tradio\tsize\tsmall\t1\t", "control\tinput\tpassword\tpassword\t\t\t21\t21\t",
            "control\tselect\t\textras\t\t\t3\t\t\t\t1\tribbon=Ribbon*|card=Card|box=Box*\n",
            "control\tinput\treset\tclear\tClear\t", "extra \"title=\"Extras\"\"", "counters TextLine " })
        EXPECT_NE(run.out.find(line), std::string::npos) << line << run.out;
    CheckPage("form.riff");

    auto copy = RunTool("formtool", { "copy", "form.riff", "copy.riff" }, m_folder);
    ASSERT_EQ(copy.status, 0) << copy.err;
    auto again = RunTool("formtool", { "dump", "copy.riff" }, m_folder);
    EXPECT_EQ(again.out, run.out);

    auto many = RunTool("formtool", { "sample", "--count", "20", "many.riff" }, m_folder);
    ASSERT_EQ(many.status, 0) << many.err;
    auto manyDump = RunTool("formtool", { "dump", "many.riff" }, m_folder);
    EXPECT_NE(manyDump.out.find("field 20 "), std::string::npos);
    EXPECT_EQ(manyDump.out.find("field 21 "), std::string::npos);
    EXPECT_NE(manyDump.out.find("counters TextLine 3 PushButton 3 CheckBox 2 RadioButton 2 ListBox 2 "
                                "ComboBox 2 TextBox 2 FormImage 2 HiddenField 2"),
        std::string::npos)
        << manyDump.out;
}

// Names, values, labels and extra attributes with markup characters and non-ASCII letters.
TEST_F(FormtoolTest, MarkupInTextsStaysText)
{
    formtool::FormDocument form;
    form.action = { "go.cgi?a=1&b=\"2\"", "GET", "application/x-www-form-urlencoded" };
    const char* tricky = "a\"b'c<d&e \xE9t\xE9";
    for (int kind = 0; kind < 9; ++kind) {
        DR_FrmFldPrp& w = form.Add(static_cast<R_FFType>(kind), kind == 0 ? "class=\"wide\"" : "");
        w.SetName(CString(tricky) + char('0' + kind));
        w.SetValue(tricky, 0);
        w.SetLabel(tricky, 0);
    }
    ASSERT_EQ(formtool::SaveForm(form, (m_folder / "tricky.riff").string()), "");
    CheckPage("tricky.riff");
}

// A wrapper's blocks at their widths, and a list field's item groups.
TEST_F(FormtoolTest, BlocksHaveTheirStoredWidths)
{
    ASSERT_EQ(RunTool("formtool", { "sample", "form.riff" }, m_folder).status, 0);
    auto walk = RunProgram("/usr/bin/python3",
        { "python3", std::string(FORMTOOL_SCRIPTS_DIR) + "/riff_walk.py", "form.riff" }, m_folder);
    ASSERT_EQ(walk.status, 0) << walk.err;
    // The first field: a text line named "customer".
    const char* wrapper = "    LIST FLD  {\n"
                          "      _ID_ 4\n"
                          "      TYPE 4\n"
                          "      LIST PROP {\n"
                          "        _ID_ 4\n"
                          "        NAME 9\n"
                          "        TYPE 4\n"
                          "        FRID 4\n"
                          "        1PDI 4\n"
                          "        CHFL 2\n"
                          "        DIND 4\n"
                          "        VALU 13\n"
                          "        INMD 4\n"
                          "        HSIZ 2\n"
                          "        MXLN 2\n"
                          "      }\n"
                          "      XATR 1\n";
    EXPECT_NE(walk.out.find(wrapper), std::string::npos) << walk.out;
    const char* items = "        LIST IVAL {\n"
                        "          0000 4\n"
                        "          0001 4\n"
                        "          0002 6\n"
                        "          0003 5\n"
                        "        }\n";
    EXPECT_NE(walk.out.find(items), std::string::npos) << walk.out;
    EXPECT_NE(walk.out.find("        LIST ISTA {\n          0000 4\n          0001 4\n"), std::string::npos);
}

TEST_F(FormtoolTest, RefusesBadCommandLinesAndFiles)
{
    std::ofstream(m_folder / "plain.txt") << "not blocks";
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* says;
    };
    const Case cases[] = {
        { { "sample", "--count", "0", "x.riff" }, 2, "--count takes a number" },
        { { "sample", "--frob", "x.riff" }, 2, "unknown option --frob" },
        { { "sample" }, 2, "sample takes one output file" },
        { { "dump" }, 2, "dump takes one file" },
        { { "html", "x.riff" }, 2, "html takes an input and an output file" },
        { { "dump", "plain.txt" }, 1, "plain.txt" },
        { { "dump", "missing.riff" }, 1, "missing.riff" },
        { { "draw", "x" }, 2, "unknown command" },
    };
    for (const Case& c : cases) {
        const auto run = RunTool("formtool", c.args, m_folder);
        EXPECT_EQ(run.status, c.status) << c.args[0] << " " << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    }
    EXPECT_FALSE(std::filesystem::exists(m_folder / "x.riff"));
}

} // namespace
