// zqsplash run as a program beside a fake host: the arguments the host gets, and how the
// launcher ends when the host closes the splash, ends without it, crashes or is missing.
#include <pravane/kernel/ChildProcess.h>

#include <testkit/TempFolderTest.h>

#include <sys/stat.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;
using kernel::ChildProcess;

class LauncherProcess : public testkit::TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        fs::create_directories(Posix("app"));
        fs::copy_file(ZQSPLASH_PROGRAM, Posix("app/zqsplash"));
        fs::create_directories(Posix("runtime"));
        chmod(Posix("runtime").c_str(), 0700);
        // The copies find the libraries where they were built; each test has a runtime
        // folder of its own, so that splashes of tests running side by side never meet.
        SetEnv("LD_LIBRARY_PATH", LIBRARY_FOLDER);
        SetEnv("XDG_RUNTIME_DIR", Posix("runtime"));
        SetEnv("FAKE_HOST_RECORD", Posix("host-arguments"));
    }

    void TearDown() override
    {
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
            if (it->second)
                setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                unsetenv(it->first.c_str());
        }
        TempFolderTest::TearDown();
    }

    void SetEnv(const std::string& name, const std::string& value)
    {
        const char* saved = std::getenv(name.c_str());
        m_saved.emplace_back(name, saved ? std::optional<std::string>(saved) : std::nullopt);
        setenv(name.c_str(), value.c_str(), 1);
    }

    void ShipHost(const std::string& mode)
    {
        if (!fs::exists(Posix("app/zq")))
            fs::copy_file(FAKE_HOST_PROGRAM, Posix("app/zq"));
        SetEnv("FAKE_HOST_MODE", mode);
    }

    // Runs the launcher to its end and returns its exit code.
    int Launch(const std::vector<std::string>& arguments)
    {
        ChildProcess launcher = ChildProcess::Start(Posix("app/zqsplash"), arguments);
        EXPECT_TRUE(launcher.Started()) << launcher.ProblemText();
        const kernel::ChildEnd end = launcher.Wait();
        EXPECT_EQ(end.signal, 0);
        return end.exitCode;
    }

    std::vector<std::string> HostArguments()
    {
        const std::string text = ReadText("host-arguments");
        std::vector<std::string> arguments;
        for (size_t start = 0, end; (end = text.find('\0', start)) != std::string::npos; start = end + 1)
            arguments.push_back(text.substr(start, end - start));
        return arguments;
    }

    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

TEST_F(LauncherProcess, TheHostGetsTheArgumentsApartThenTheSwitchAndClosesTheSplash)
{
    ShipHost("close");
    const std::vector<std::vector<std::string>> cases = {
        {},
        { "a b" },
        { "\"x y\"", "page.htm" },
        { std::string(10000, 'w') },
    };
    for (const auto& arguments : cases) {
        EXPECT_EQ(Launch(arguments), 0);
        std::vector<std::string> expected = arguments;
        expected.push_back("-02");
        EXPECT_EQ(HostArguments(), expected);
        fs::remove(Posix("host-arguments"));
    }
}

TEST_F(LauncherProcess, AHostEndingWithoutClosingTheSplashEndsItWithAFailure)
{
    for (const char* mode : { "exit", "crash" }) {
        ShipHost(mode);
        EXPECT_NE(Launch({}), 0) << mode;
        EXPECT_EQ(HostArguments(), std::vector<std::string>({ "-02" })) << mode;
    }
}

TEST_F(LauncherProcess, NoHostBesideTheLauncherIsAFailureAndAPlantedOneNeverRuns)
{
    // A `zq` in the current folder and on the search path must not stand in for the host.
    fs::create_directories(Posix("planted"));
    WriteText("planted/zq", "#!/bin/sh\n: > \"$0.ran\"\n");
    chmod(Posix("planted/zq").c_str(), 0755);
    fs::current_path(Posix("planted"));
    SetEnv("PATH", Posix("planted") + ":" + (std::getenv("PATH") ? std::getenv("PATH") : ""));
    EXPECT_NE(Launch({}), 0);
    EXPECT_FALSE(Exists("planted/zq.ran"));
}

TEST_F(LauncherProcess, HelpIsTheLaunchersOwn)
{
    ShipHost("close");
    EXPECT_EQ(Launch({ "--help" }), 0);
    EXPECT_FALSE(Exists("host-arguments"));
}

} // namespace
