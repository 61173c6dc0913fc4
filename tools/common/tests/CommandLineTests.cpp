// The conventions every tool keeps, run through each tool's command line: --help on standard
// output, a wrong command line on standard error with status 2, a failed write to standard
// output reported with its reason and a failing status, and a code page no converter opens
// refused; and the words for the common reasons.
#include "RunTool.h"
#include "ToolLocale.h"

#include <tools/FileReasons.h>

#include <win32/Kernel.h>

#include <cerrno>
#include <cstring>

namespace {

using tooltest::RunTool;

struct Tool {
    const char* name;
    std::vector<std::string> run; // arguments of a run that succeeds and prints to standard output
};

class ToolConventions : public tooltest::ToolFolderTest {
protected:
    // Each tool once, with a successful run in the test's folder; riffdump reads what
    // blocksample wrote.
    std::vector<Tool> Tools() const
    {
        return {
            { "blocksample", { "doc.riff" } },
            { "riffdump", { "doc.riff" } },
            { "zq", { "--screenshot", "zq.png" } },
        };
    }
};

TEST_F(ToolConventions, HelpGoesToStandardOutput)
{
    for (const Tool& tool : Tools()) {
        SCOPED_TRACE(tool.name);
        const auto run = RunTool(tool.name, { "--help" }, m_folder);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out.rfind(std::string("usage: ") + tool.name + " ", 0), 0u) << run.out;
        EXPECT_EQ(run.err, "");
        EXPECT_TRUE(std::filesystem::is_empty(m_folder)); // no file named --help
    }
}

TEST_F(ToolConventions, WrongCommandLineGoesToStandardError)
{
    for (const Tool& tool : Tools()) {
        SCOPED_TRACE(tool.name);
        for (const auto& args :
            std::vector<std::vector<std::string>> { {}, { "-x", "a" }, { "a", "b", "c" } }) {
            const auto run = RunTool(tool.name, args, m_folder);
            EXPECT_EQ(run.status, 2);
            EXPECT_EQ(run.out, "");
            EXPECT_NE(run.err.find(std::string("usage: ") + tool.name + " "), std::string::npos) << run.err;
        }
        EXPECT_TRUE(std::filesystem::is_empty(m_folder));
    }
    EXPECT_EQ(
        RunTool("riffdump", { "-x" }, m_folder).err, "riffdump: unknown option -x\nusage: riffdump FILE\n");
}

TEST_F(ToolConventions, FailedWriteToStandardOutputFails)
{
    for (const Tool& tool : Tools()) {
        SCOPED_TRACE(tool.name);
        const std::string want = std::string(tool.name)
            + ": cannot write to standard output: the disk is full (no space left)\n";
        auto run = RunTool(tool.name, tool.run, m_folder, "/dev/full");
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, want);
        run = RunTool(tool.name, { "--help" }, m_folder, "/dev/full");
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, want);
        // The same run with somewhere to write succeeds.
        run = RunTool(tool.name, tool.run, m_folder);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.out, "");
    }
}

// Every tool (each folder of tools/ but the common code) holds text in the page PRAVANE_ACP names:
// one no converter opens is refused before the tool does anything, with status 1.
TEST_F(ToolConventions, EveryToolRefusesACodePageNoConverterOpens)
{
    const tooltest::ToolVariable unknown("PRAVANE_ACP", "99999");
    int tools = 0;
    for (const auto& folder : std::filesystem::directory_iterator(TOOLS_SOURCE_DIR)) {
        const std::string name = folder.path().filename().string();
        if (name == "common" || !std::filesystem::exists(folder.path() / "CMakeLists.txt"))
            continue;
        SCOPED_TRACE(name);
        ++tools;
        const auto run = RunTool(name.c_str(), { "--help" }, m_folder);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(
            run.err, name + ": PRAVANE_ACP=99999 names a code page no converter opens; nothing is done\n");
    }
    EXPECT_GE(tools, 17);
}

TEST(FileReasons, NamesTheCommonReasons)
{
    EXPECT_EQ(tools::WhyUnreadable("/no/such/file"), "no such file");
    EXPECT_EQ(tools::WhyUnreadable("/"), "is a folder");
    EXPECT_EQ(tools::WhyUnreadable("/dev/null"), "is not a regular file (a pipe, device or socket)");
    EXPECT_EQ(tools::WhyUnreadable("/proc/self/exe"), "");
    EXPECT_EQ(tools::Reason(EACCES), "permission denied");
    EXPECT_EQ(tools::Reason(ENOSPC), "the disk is full (no space left)");
}

TEST(FileReasons, AFailureWithoutAPlatformErrorIsNeverASuccess)
{
    SetLastError(ERROR_SUCCESS);
    errno = EFBIG;
    EXPECT_EQ(tools::LastErrorReason(), std::strerror(EFBIG));
    errno = 0;
    EXPECT_EQ(tools::LastErrorReason(), "the system gave no reason");
}

} // namespace
