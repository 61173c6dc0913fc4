// Scratch folders and runs of spelltool through the shell.
#include "ToolRun.h"

#include <sys/wait.h>

#include <algorithm>
#include <fstream>
#include <random>

namespace tooltest {

namespace {

// Names the run's own files so they stay out of the test's folder.
std::filesystem::path RunFile(const std::filesystem::path& dir, const char* what)
{
    // For the folder /tmp/spelltool-42 and "out" this gives /tmp/spelltool-42.out, a sibling of
    // the folder. Listing therefore does not see it, and TearDown has to remove it separately.
    return dir.parent_path() / (dir.filename().string() + "." + what);
}

} // namespace

void ToolTest::SetUp()
{
    // One generator serves the whole process, so each test draws the next number, and the random
    // seed keeps test processes running side by side apart.
    static std::mt19937_64 names { std::random_device {}() };
    m_dir = std::filesystem::temp_directory_path() / ("spelltool-" + std::to_string(names()));
    std::filesystem::create_directories(m_dir);
}

void ToolTest::TearDown()
{
    // With an error code these calls report failure instead of throwing, so a test that never
    // called Shell, and has no run files, still ends quietly.
    std::error_code ignored;
    std::filesystem::remove_all(m_dir, ignored);
    for (const char* what : { "in", "out", "err" })
        std::filesystem::remove(RunFile(m_dir, what), ignored);
}

std::string ToolTest::ToolPath()
{
    return std::string(TOOL_BIN_DIR) + "/spelltool";
}

ToolResult ToolTest::Tool(const std::string& arguments, const std::string& input) const
{
    return Shell(ToolPath() + " " + arguments, input);
}

ToolResult ToolTest::Shell(const std::string& command, const std::string& input) const
{
    const auto in = RunFile(m_dir, "in"), out = RunFile(m_dir, "out"), err = RunFile(m_dir, "err");
    // The temporary stream is closed at the end of this statement, so the input is on disk before
    // the shell opens it.
    std::ofstream(in, std::ios::binary) << input;
    // The command runs in a subshell so that its own redirections come after these.
    const std::string line
        = "(" + command + ") < '" + in.string() + "' > '" + out.string() + "' 2> '" + err.string() + "'";
    const int status = std::system(line.c_str());
    ToolResult result;
    // The raw status packs exit code and signal together; a process ended by signal 9 gives 137.
    result.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.out = testkit::ReadWhole(out);
    result.err = testkit::ReadWhole(err);
    return result;
}

std::string ToolTest::Strace(const std::string& options)
{
    // An ASAN_OPTIONS value already set is kept in front, joined by a colon; when unset or empty,
    // nothing precedes detect_leaks=0.
    return "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" strace " + options + " ";
}

std::vector<std::string> ToolTest::Listing() const
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(m_dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

} // namespace tooltest
