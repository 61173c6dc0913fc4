// Runs a tool of the build as a user would and collects its exit status and both outputs.
#pragma once

#include <testkit/FileBytes.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <regex>
#include <set>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

extern char** environ;

namespace tooltest {

// A fresh folder for one test's files, removed after it, under a root of its own.
class ToolFolderTest : public testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tooltest-XXXXXX").string();
        ASSERT_TRUE(mkdtemp(pattern.data()));
        m_root = pattern;
        m_folder = m_root / "work";
        std::filesystem::create_directory(m_folder);
    }
    void TearDown() override
    {
        std::error_code ignored;
        std::filesystem::permissions(
            m_folder, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(m_root, ignored);
    }

    std::filesystem::path m_root;
    std::filesystem::path m_folder;
};

struct ToolRun {
    int status = -1; // the exit status; -1 when the tool did not exit normally
    std::string out;
    std::string err;
    bool timedOut = false; // the tool was stopped at the run's time limit
};

// A PNG file's width and height from its header; 0, 0 when it is no PNG.
inline std::pair<int, int> PngSize(const std::filesystem::path& path)
{
    const std::string png = testkit::ReadWhole(path);
    if (png.size() < 24 || png.compare(1, 3, "PNG") != 0)
        return { 0, 0 };
    auto be32 = [&](size_t at) {
        return int(uint8_t(png[at]) << 24 | uint8_t(png[at + 1]) << 16 | uint8_t(png[at + 2]) << 8
            | uint8_t(png[at + 3]));
    };
    return { be32(16), be32(20) };
}

// Waits for the child `pid`; when `limit` is not zero and passes first, kills it and says so.
inline int WaitForChild(pid_t pid, std::chrono::seconds limit, bool& timedOut)
{
    int wait = 0;
    if (limit.count() == 0)
        return waitpid(pid, &wait, 0) == pid ? wait : -1;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        const pid_t done = waitpid(pid, &wait, WNOHANG);
        if (done == pid)
            return wait;
        if (done < 0)
            return -1;
        if (std::chrono::steady_clock::now() >= deadline) {
            timedOut = true;
            kill(pid, SIGKILL);
            waitpid(pid, &wait, 0);
            return wait;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// Runs `program` with the arguments `args` (its own name first) in `folder`, standard input empty.
// Standard output goes to `stdoutTo` when given (say "/dev/full"), else it is collected; the
// outputs pass through files in the folder above `folder`, so that `folder` holds only what the
// program made. A run that may hang gets a time `limit`, past which the program is killed.
inline ToolRun RunProgram(const std::string& program, const std::vector<std::string>& args,
    const std::filesystem::path& folder, const char* stdoutTo = nullptr,
    std::chrono::seconds limit = std::chrono::seconds(0))
{
    const std::filesystem::path outPath = folder.parent_path() / "run-out";
    const std::filesystem::path errPath = folder.parent_path() / "run-err";
    std::vector<char*> argv;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(
        &actions, 1, stdoutTo ? stdoutTo : outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    ToolRun run;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    EXPECT_EQ(spawned, 0) << program;
    if (spawned == 0) {
        const int wait = WaitForChild(pid, limit, run.timedOut);
        if (wait >= 0 && WIFEXITED(wait))
            run.status = WEXITSTATUS(wait);
    }
    if (!stdoutTo)
        run.out = testkit::ReadWhole(outPath);
    run.err = testkit::ReadWhole(errPath);
    std::filesystem::remove(outPath);
    std::filesystem::remove(errPath);
    return run;
}

// Runs TOOL_BIN_DIR/tool with `args` as RunProgram does.
inline ToolRun RunTool(const std::string& tool, const std::vector<std::string>& args,
    const std::filesystem::path& folder, const char* stdoutTo = nullptr,
    std::chrono::seconds limit = std::chrono::seconds(0))
{
    const std::string program = std::string(TOOL_BIN_DIR) + "/" + tool;
    std::vector<std::string> argv { program };
    argv.insert(argv.end(), args.begin(), args.end());
    return RunProgram(program, argv, folder, stdoutTo, limit);
}

// RunTool with the tool's address space held to `megabytes` (the shell's "ulimit -v"), as on a
// machine short of memory.
inline ToolRun RunToolInMemory(const std::string& tool, const std::vector<std::string>& args,
    const std::filesystem::path& folder, int megabytes)
{
    std::vector<std::string> argv { "sh", "-c",
        "ulimit -v " + std::to_string(megabytes * 1024) + " && exec \"$0\" \"$@\"",
        std::string(TOOL_BIN_DIR) + "/" + tool };
    argv.insert(argv.end(), args.begin(), args.end());
    return RunProgram("/bin/sh", argv, folder);
}

// The commands `tool --help` lists in its usage lines: each word after "usage: tool", "| tool" or a
// line's leading blanks and "tool".
inline std::set<std::string> CommandsOfHelp(const std::string& tool, const std::filesystem::path& folder)
{
    const std::string help = RunTool(tool, { "--help" }, folder).out;
    const std::regex command("(?:usage:|\\||^ +) " + tool + " (\\w+)", std::regex::multiline);
    std::set<std::string> commands;
    for (auto it = std::sregex_iterator(help.begin(), help.end(), command); it != std::sregex_iterator();
         ++it)
        commands.insert((*it)[1]);
    return commands;
}

// A test's table of runs keyed by command names every command `tool --help` lists, and no other,
// so that a command added later cannot pass the test by being left out of it.
template <typename Table>
void ExpectEveryCommandOfHelp(const std::string& tool, const std::filesystem::path& folder, const Table& runs)
{
    std::set<std::string> named;
    for (const auto& [command, run] : runs)
        named.insert(command);
    EXPECT_EQ(CommandsOfHelp(tool, folder), named);
}

} // namespace tooltest
