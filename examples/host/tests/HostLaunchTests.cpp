// zq started by the launcher beside it: it tells the launcher it is up, so the launcher ends
// with 0 rather than with the failure of a host that ended without closing the splash.
#include <pravane/kernel/ChildProcess.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

TEST(HostLaunch, ZqStartedByTheLauncherClosesItsSplash)
{
    // A runtime folder of the test's own, so that no other splash is met.
    std::string runtime = (fs::temp_directory_path() / "zq-launch-XXXXXX").string();
    ASSERT_NE(mkdtemp(runtime.data()), nullptr);
    const char* saved = std::getenv("XDG_RUNTIME_DIR");
    const std::string savedValue = saved ? saved : "";
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);

    // zq is given nothing else to do: it closes the splash, then ends on its usage line, which
    // the launcher, gone by then, does not wait for.
    kernel::ChildProcess launcher = kernel::ChildProcess::Start(ZQSPLASH_PROGRAM, {});
    ASSERT_TRUE(launcher.Started()) << launcher.ProblemText();
    const kernel::ChildEnd end = launcher.Wait();
    EXPECT_TRUE(end.Succeeded()) << end.exitCode << " " << end.signal;

    if (saved)
        setenv("XDG_RUNTIME_DIR", savedValue.c_str(), 1);
    else
        unsetenv("XDG_RUNTIME_DIR");
    std::error_code ignored;
    fs::remove_all(runtime, ignored);
}

} // namespace
