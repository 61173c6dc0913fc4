// A pipe named as a command's input is refused at once with its reason, by every command that
// reads a file: opening one would wait for a writer that never comes.
#include "RunTool.h"

#include <sys/stat.h>

namespace {

using namespace std::chrono_literals;

// Runs a table of tool command lines in a folder that holds nothing but a named pipe, which the
// fixture makes before the test body starts. Nothing here ever opens the pipe for writing, so a
// tool that opens it for reading in the ordinary way blocks until its time limit. Each run is
// checked for how it ended, what it said and what it left in the folder, which all the runs share.
class PipeInput : public tooltest::ToolFolderTest {
protected:
    void SetUp() override
    {
        ToolFolderTest::SetUp();
        // A fatal failure here makes GoogleTest skip the test body, so no command runs against a
        // missing pipe.
        ASSERT_EQ(mkfifo((m_folder / "pipe").c_str(), 0600), 0);
    }
};

TEST_F(PipeInput, EveryCommandRefusesItAtOnce)
{
    // Each reading command with the pipe for its input (and for any second input).
    const std::vector<std::vector<std::string>> runs {
        { "riffdump", "pipe" },
        { "charttool", "create", "--data", "pipe", "out.riff" },
        { "charttool", "dump", "pipe" },
        { "charttool", "fit", "--curve", "1", "--data", "pipe" },
        { "charttool", "dialog", "pipe", "out.png" },
        { "colorlib", "show", "pipe" },
        { "dbtool", "show", "pipe" },
        { "dbtool", "import", "pipe", "--library", "lib" },
        { "dbtool", "schema", "pipe" },
        { "dctbuild", "pipe", "out.dct" },
        { "embedtool", "list", "pipe" },
        { "embedtool", "cat", "pipe", "x" },
        { "embedtool", "extract", "pipe", "out.cfb" },
        { "embedtool", "render", "pipe", "out.png" },
        { "embedtool", "pack", "x", "pipe", "out.cfb" },
        { "embedtool", "new", "--picture", "pipe", "out.riff" },
        { "formtool", "dump", "pipe" },
        { "formtool", "html", "pipe", "out.html" },
        { "formtool", "copy", "pipe", "out.riff" },
        { "imagetool", "info", "pipe" },
        { "imagetool", "convert", "pipe", "out.png" },
        { "imagetool", "filter", "NegativeImage", "pipe", "out.bmp" },
        { "imagetool", "op", "histogram", "pipe" },
        { "itemtool", "import", "--type", "1", "pipe", "out.item" },
        { "itemtool", "info", "pipe" },
        { "itemtool", "draw", "pipe", "out.png" },
        { "mftool", "info", "pipe" },
        { "mftool", "render", "pipe", "out.png" },
        { "mftool", "warp", "pipe", "--envelope", "arch", "out.png" },
        { "mftool", "import", "pipe", "out.wmf" },
        { "querytool", "dump", "pipe" },
        { "querytool", "generate", "pipe", "Query", "out.pl" },
        { "spelltool", "dump", "pipe" },
        { "spelltool", "suggest", "pipe", "word" },
        { "tlinetool", "dump", "pipe" },
        { "wordtool", "dump", "pipe" },
        { "wordtool", "text", "pipe" },
        { "wordtool", "import", "pipe", "out.riff" },
        { "wordtool", "replay", "pipe", "pipe" },
    };
    for (const auto& run : runs) {
        // The first word of a row is the program and the rest its arguments; a row needs at least
        // two words, as the trace reads args[0].
        const std::vector<std::string> args(run.begin() + 1, run.end());
        SCOPED_TRACE(run[0] + " " + args[0]);
        const auto result = tooltest::RunTool(run[0], args, m_folder, nullptr, 60s);
        // Fatal, unlike the checks after it: one blocked command ends the test, where going on
        // could cost 60 seconds for each further row.
        ASSERT_FALSE(result.timedOut) << "waited on the pipe";
        EXPECT_EQ(result.status, 1) << result.err;
        // rfind from position 0 can match only at the start, so this holds the message to begin
        // with the tool's name, as in "riffdump: ".
        EXPECT_EQ(result.err.rfind(run[0] + ": ", 0), 0u) << result.err;
        EXPECT_NE(
            result.err.find("pipe: is not a regular file (a pipe, device or socket)"), std::string::npos)
            << result.err;
        // The folder is not emptied between runs, so an output such as out.png left by one row
        // fails this count for the later rows too; the first row reported is the one to look at.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_folder), {}), 1); // the pipe alone
    }
}

} // namespace
