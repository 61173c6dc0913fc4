// What the tools print of a file's text: a document's text printed in a locale whose encoding
// lacks a character, for which each tool prints "?" and says how many and which with status 3,
// so that saved output is not taken for the document's text (under UTF-8 it prints the
// character and says nothing); and control characters of names, shown as \xNN.
#include "RunTool.h"
#include "StoredTextLine.h"
#include "ToolLocale.h"

#include <testkit/FileBytes.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using tooltest::RunTool;
using tooltest::ToolLocale;

constexpr char kUtf8Locale[] = "C.UTF-8";
constexpr char kEuro[] = "\xe2\x82\xac"; // in UTF-8; the code page (1252) holds it as 0x80

// A tool folder whose files a test damages in place.
class PrintedText : public tooltest::ToolFolderTest {
protected:
    // Puts `with` over the first `what` of the file, as long.
    void Overwrite(const std::string& file, const std::string& what, const std::string& with) const
    {
        std::string bytes = testkit::ReadWhole(m_folder / file);
        const size_t at = bytes.find(what);
        ASSERT_NE(at, std::string::npos) << file;
        bytes.replace(at, with.size(), with);
        std::ofstream(m_folder / file, std::ios::binary) << bytes;
    }
};

class UnshownText : public PrintedText {
protected:
    void SetUp() override
    {
        PrintedText::SetUp();
        if (!ToolLocale::Exists(kUtf8Locale))
            GTEST_SKIP() << "the system has no " << kUtf8Locale << " locale";
    }
};

TEST_F(UnshownText, EachToolNamesTheCharactersItPrintedAsQuestionMarksWithStatus3)
{
    const std::filesystem::path program = m_folder / "program"; // itemtool's library base is beside it
    const struct {
        const char* tool;
        std::function<void()> make; // the document, made in a UTF-8 locale
        std::vector<std::string> args;
        std::string before, after; // what the output holds around the character
        int count;
    } cases[] = {
        { "querytool",
            [&] {
                RunTool("querytool", { "sample", "q.qdoc" }, m_folder);
                Overwrite("q.qdoc", "FindItems", "F\x80");
            },
            { "dump", "q.qdoc" }, "query F", "ndItems SELECT", 1 },
        { "formtool",
            [&] {
                RunTool("formtool", { "sample", "form.riff" }, m_folder);
                Overwrite("form.riff", "customer", "\x80");
            },
            { "dump", "form.riff" }, "name \"", "ustomer\"", 2 },
        { "charttool",
            [&] {
                std::ofstream(m_folder / "t.csv") << "," << kEuro << "\nJan,1\n";
                RunTool("charttool", { "create", "--data", "t.csv", "c.chart" }, m_folder);
            },
            { "dump", "c.chart" }, "series 1 \"", "\"\n", 1 },
        { "dbtool",
            [&] {
                const std::string mdb = std::string(kEuro) + ".mdb";
                std::filesystem::copy_file(std::string(JET_FIXTURE_DIR) + "/sample.mdb", m_folder / mdb);
                RunTool("dbtool", { "import", mdb, "--library", "lib" }, m_folder);
            },
            { "show", std::string("lib/") + kEuro }, "name: ", "\n", 1 },
        { "tlinetool",
            [&] { std::ofstream(m_folder / "line.dtl", std::ios::binary) << tooltest::StoredLine("\x80"); },
            { "dump", "line.dtl" }, "text: \"", "\"\n", 1 },
        { "itemtool",
            [&] {
                std::filesystem::create_directories(program / "Library" / "Clipart library" / kEuro);
                std::filesystem::copy_file(
                    std::filesystem::path(TOOL_BIN_DIR) / "itemtool", program / "itemtool");
            },
            { "libraries" }, "\n  ", ": 0 items\n", 1 },
    };
    const auto run = [&](const char* tool, const std::vector<std::string>& args) {
        const std::string path = tool == std::string("itemtool") ? (program / tool).string()
                                                                 : std::string(TOOL_BIN_DIR) + "/" + tool;
        std::vector<std::string> argv { path };
        argv.insert(argv.end(), args.begin(), args.end());
        return tooltest::RunProgram(path, argv, m_folder);
    };
    {
        const ToolLocale utf8(kUtf8Locale);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.tool);
            c.make();
            const auto shown = run(c.tool, c.args);
            EXPECT_EQ(shown.status, 0);
            EXPECT_EQ(shown.err, "");
            EXPECT_NE(shown.out.find(c.before + kEuro + c.after), std::string::npos) << shown.out;
        }
    }
    const tooltest::MadeLocale latin1(m_root, "ISO-8859-1");
    if (!latin1.Made())
        GTEST_SKIP() << "localedef could not make a Latin-1 locale (is the locales package installed?)";
    const ToolLocale locale(latin1.Name());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tool);
        const auto shown = run(c.tool, c.args);
        EXPECT_EQ(shown.status, 3);
        // Found rather than matched: fontconfig, which tlinetool loads, warns about the made
        // locale's name.
        const std::string said = std::string(c.tool) + ": " + std::to_string(c.count)
            + (c.count == 1 ? " character" : " characters")
            + " the locale's encoding (ISO-8859-1) cannot show, printed as \"?\": U+20AC\n";
        EXPECT_NE(shown.err.find(said), std::string::npos) << shown.err;
        EXPECT_NE(shown.out.find(c.before + "?" + c.after), std::string::npos) << shown.out;
    }
}

// Names and values a tool prints from a file show their control characters as \xNN: an escape
// sequence cannot reach the terminal, and a new line in a name cannot start a line of its own
// (a control that does not exist, in a listing). Every command that prints what a file names,
// with a name of ESC, BEL and a new line.
using ShownName = PrintedText;

TEST_F(ShownName, EveryListingShowsTheControlCharactersOfANameAsEscapes)
{
    const std::string named = std::string("N") + "\x1B\x07\n"; // over the first four bytes of a name
    const std::filesystem::path program = m_folder / "program"; // itemtool's library base is beside it
    const auto importSample = [&] {
        std::filesystem::copy_file(std::string(JET_FIXTURE_DIR) + "/sample.mdb", m_folder / "sample.mdb");
        RunTool("dbtool", { "import", "sample.mdb", "--library", "lib" }, m_folder);
    };
    const struct {
        const char* tool;
        std::function<void()> make;
        std::vector<std::string> args;
    } cases[] = {
        { "querytool",
            [&] {
                RunTool("querytool", { "sample", "q.qdoc" }, m_folder);
                Overwrite("q.qdoc", "FindItems", named);
            },
            { "dump", "q.qdoc" } },
        { "formtool",
            [&] {
                RunTool("formtool", { "sample", "form.riff" }, m_folder);
                Overwrite("form.riff", "customer", named);
            },
            { "dump", "form.riff" } },
        { "charttool",
            [&] {
                std::ofstream(m_folder / "t.csv") << ",Series\nJan,1\n";
                RunTool("charttool", { "create", "--data", "t.csv", "c.chart" }, m_folder);
                Overwrite("c.chart", "Series", named);
            },
            { "dump", "c.chart" } },
        { "dbtool", [&] {}, { "schema", std::string(JET_FIXTURE_DIR) + "/escape.mdb" } },
        { "dbtool",
            [&] {
                importSample();
                Overwrite("lib/sample", "Orders", named);
            },
            { "show", "lib/sample" } },
        { "dbtool",
            [&] { std::filesystem::copy_file(m_folder / "lib/sample", m_folder / "lib" / ("d" + named)); },
            { "list", "--library", "lib" } },
        { "tlinetool",
            [&] {
                std::ofstream(m_folder / "line.dtl", std::ios::binary)
                    << tooltest::StoredLine((named + "line").c_str());
            },
            { "dump", "line.dtl" } },
        { "wordtool",
            [&] {
                RunTool("wordtool", { "new", "w.wdc", "--text", "Hello" }, m_folder);
                Overwrite("w.wdc", "Hello", named);
            },
            { "dump", "w.wdc" } },
        { "itemtool",
            [&] {
                std::filesystem::create_directories(program / "Library" / "Clipart library" / named);
                std::filesystem::copy_file(
                    std::filesystem::path(TOOL_BIN_DIR) / "itemtool", program / "itemtool");
            },
            { "libraries" } },
        { "helpbuild",
            [&] {
                std::filesystem::create_directory(m_folder / "help");
                std::ofstream(m_folder / "help" / (named + ".htm")) << "no markup";
            },
            { "help" } },
        { "riffdump",
            [&] {
                std::ofstream(m_folder / "ids.riff", std::ios::binary)
                    << std::string("RIFF\x0C\0\0\0TEST", 12) << named << std::string(4, '\0');
            },
            { "ids.riff" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.tool) + " " + c.args[0]);
        c.make();
        const std::string path = c.tool == std::string("itemtool") ? (program / c.tool).string()
                                                                   : std::string(TOOL_BIN_DIR) + "/" + c.tool;
        std::vector<std::string> argv { path };
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const auto run = tooltest::RunProgram(path, argv, m_folder);
        const std::string printed = run.out + run.err;
        EXPECT_NE(printed.find("\\x1B\\x07\\x0A"), std::string::npos) << printed;
        EXPECT_EQ(printed.find_first_of("\x1B\x07"), std::string::npos) << printed;
    }
}

} // namespace
