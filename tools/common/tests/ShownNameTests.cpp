// Names and values a tool prints from a file show their control characters as \xNN: an escape
// sequence cannot reach the terminal, and a new line in a name cannot start a line of its own
// (a control that does not exist, in a listing). Every command that prints what a file names,
// with a name of ESC, BEL and a new line.
#include "RunTool.h"
#include "StoredTextLine.h"

#include <testkit/FileBytes.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using tooltest::RunTool;

constexpr char kControls[] = "\x1B\x07\n";
constexpr char kShown[] = "\\x1B\\x07\\x0A";

class ShownName : public tooltest::ToolFolderTest {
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

TEST_F(ShownName, EveryListingShowsTheControlCharactersOfANameAsEscapes)
{
    const std::string named = std::string("N") + kControls; // over the first four bytes of a name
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
                std::filesystem::copy_file(std::filesystem::path(TOOL_BIN_DIR) / "itemtool", program / "itemtool");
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
        EXPECT_NE(printed.find(kShown), std::string::npos) << printed;
        EXPECT_EQ(printed.find_first_of("\x1B\x07"), std::string::npos) << printed;
    }
}

} // namespace
