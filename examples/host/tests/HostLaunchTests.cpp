// zq started by the launcher beside it: it tells the launcher it is up once it has taken its
// arguments, so the launcher ends with 0, or with the failure of a host that ended without
// closing the splash when zq refused them.
#include <pravane/kernel/ChildProcess.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Runs zqsplash with `arguments` in a runtime folder of its own, so that no other splash is
// met; its end.
kernel::ChildEnd RunLauncher(const std::vector<std::string>& arguments)
{
    std::string runtime = (fs::temp_directory_path() / "zq-launch-XXXXXX").string();
    if (!mkdtemp(runtime.data())) {
        ADD_FAILURE() << "cannot make a runtime folder";
        return { 127, 0 };
    }
    const char* saved = std::getenv("XDG_RUNTIME_DIR");
    const std::string savedValue = saved ? saved : "";
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    kernel::ChildProcess launcher = kernel::ChildProcess::Start(ZQSPLASH_PROGRAM, arguments);
    EXPECT_TRUE(launcher.Started()) << launcher.ProblemText();
    const kernel::ChildEnd end = launcher.Wait();
    if (saved)
        setenv("XDG_RUNTIME_DIR", savedValue.c_str(), 1);
    else
        unsetenv("XDG_RUNTIME_DIR");
    std::error_code ignored;
    fs::remove_all(runtime, ignored);
    return end;
}

// zq closes the splash once it has taken its arguments, and writes its page after the launcher
// has gone (the page lands in the tests' scratch folder); only the launcher's answer is asked.
TEST(HostLaunch, ZqStartedByTheLauncherClosesItsSplash)
{
    const fs::path page = fs::temp_directory_path() / ("zq-launch-" + std::to_string(getpid()) + ".html");
    const kernel::ChildEnd end = RunLauncher({ "--form-html", page.string() });
    EXPECT_TRUE(end.Succeeded()) << end.exitCode << " " << end.signal;
}

// zq refuses arguments it does not take before it closes the splash, so the launcher fails.
TEST(HostLaunch, TheLauncherFailsWhenZqRefusesItsArguments)
{
    for (const std::vector<std::string>& arguments :
        { std::vector<std::string> { "--no-such-argument" }, std::vector<std::string> {} }) {
        const kernel::ChildEnd end = RunLauncher(arguments);
        EXPECT_FALSE(end.Succeeded()) << (arguments.empty() ? "no arguments" : arguments[0]);
    }
}

} // namespace
