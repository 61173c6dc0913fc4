// The helpbuild program as a user runs it: usage, exit status, and what it says when it cannot
// do its work.
#include <testkit/FileBytes.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The status stays -1 when the program could not be started, a value no finished run gives.
struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs helpbuild with the arguments, its standard output going to `stdoutPath` (a scratch
// file when empty).
Outcome RunHelpbuild(const std::vector<std::string>& arguments, std::string stdoutPath = {})
{
    // The process number keeps test programs running side by side apart. Runs within one process
    // share the folder, so they must follow one another: each removes it at its end.
    const fs::path scratch = fs::temp_directory_path() / ("helpbuild-command-" + std::to_string(getpid()));
    fs::create_directories(scratch);
    if (stdoutPath.empty())
        stdoutPath = (scratch / "out").string();
    const std::string errPath = (scratch / "err").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The files are opened in the child, so the test's own output streams stay as they are.
    posix_spawn_file_actions_addopen(
        &actions, STDOUT_FILENO, stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(
        &actions, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> all { HELPBUILD_PATH };
    all.insert(all.end(), arguments.begin(), arguments.end());
    // The pointers lead into the strings of `all`, which must not change or go away before the
    // spawn.
    std::vector<char*> argv;
    for (std::string& argument : all)
        argv.push_back(argument.data());
    // posix_spawn finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    Outcome outcome;
    pid_t child = 0;
    if (posix_spawn(&child, HELPBUILD_PATH, &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        // Waiting for the child to end makes both files complete before they are read below.
        waitpid(child, &status, 0);
        // A run ended by a signal counts as 128 plus its number, as in a shell: SIGSEGV (11) gives
        // 139, which no test here takes for an expected status.
        outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    // Reading /dev/full gives zero bytes without end, so reading it whole would never finish.
    if (stdoutPath != "/dev/full")
        outcome.out = testkit::ReadWhole(stdoutPath);
    outcome.err = testkit::ReadWhole(errPath);
    fs::remove_all(scratch);
    return outcome;
}

TEST(HelpBuildCommand, HelpGoesToStandardOutput)
{
    const Outcome help = RunHelpbuild({ "--help" });
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.starts_with("usage: helpbuild HELPDIR\n")) << help.out;
    EXPECT_EQ(help.err, "");

    // A usage error shows the usage's first line where errors go.
    const Outcome wrong = RunHelpbuild({});
    EXPECT_EQ(wrong.status, 2);
    EXPECT_EQ(wrong.out, "");
    EXPECT_EQ(wrong.err, "usage: helpbuild HELPDIR\n");
    EXPECT_EQ(RunHelpbuild({ "--unknown" }).status, 2);
}

TEST(HelpBuildCommand, AFailedWriteToStandardOutputIsAnError)
{
    // Every write to /dev/full fails with ENOSPC, so the help that otherwise ends with 0 must end
    // with 1.
    const Outcome full = RunHelpbuild({ "--help" }, "/dev/full");
    EXPECT_EQ(full.status, 1);
    EXPECT_EQ(full.err, "helpbuild: cannot write to standard output: the disk is full (no space left)\n");
}

TEST(HelpBuildCommand, MessagesSayWhyAFolderCannotBeUsed)
{
    const fs::path file = fs::temp_directory_path() / ("helpbuild-file-" + std::to_string(getpid()) + ".htm");
    std::ofstream(file) << "<title>Not a folder</title>";
    struct Case {
        std::string folder;
        std::string reason;
    };
    // The second path exists but is a plain file, so the two cases tell a missing folder from one
    // of the wrong kind.
    const Case kCases[] = {
        { "/nonexistent/help", "no such file or folder" },
        { file.string(), "is not a folder" },
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.folder);
        const Outcome outcome = RunHelpbuild({ c.folder });
        EXPECT_EQ(outcome.status, 1);
        // The whole error text is compared, so an extra line would fail the test too.
        EXPECT_EQ(outcome.err, "helpbuild: " + c.folder + ": " + c.reason + "\n");
    }
    fs::remove(file);
}

} // namespace
