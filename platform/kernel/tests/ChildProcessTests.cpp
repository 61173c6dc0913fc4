#include <pravane/kernel/ChildProcess.h>

#include <testkit/TempFolderTest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace {

using kernel::ChildProcess;
using kernel::StartProblem;

class ChildProcessTest : public testkit::TempFolderTest {
protected:
    // A program that writes its arguments, each ended by a zero byte, beside itself.
    std::string MakeRecorder(const std::string& name)
    {
        WriteText(name, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done > \"$0.args\"\n");
        chmod(Posix(name).c_str(), 0755);
        return Posix(name);
    }

    std::vector<std::string> RecordedArguments(const std::string& name)
    {
        const std::string text = ReadText(name + ".args");
        std::vector<std::string> arguments;
        for (size_t start = 0, end; (end = text.find('\0', start)) != std::string::npos; start = end + 1)
            arguments.push_back(text.substr(start, end - start));
        return arguments;
    }
};

TEST_F(ChildProcessTest, ArgumentsArriveApartAndIntact)
{
    const std::string program = MakeRecorder("recorder");
    const std::vector<std::vector<std::string>> cases = {
        {},
        { "a b" },
        { "\"x y\"", "it's", "$HOME", "*", ";", "" },
        { std::string(10000, 'q'), "-02" },
    };
    for (const auto& arguments : cases) {
        ChildProcess child = ChildProcess::Start(program, arguments);
        ASSERT_TRUE(child.Started()) << child.ProblemText();
        EXPECT_TRUE(child.Wait().Succeeded());
        EXPECT_EQ(RecordedArguments("recorder"), arguments);
    }
}

TEST_F(ChildProcessTest, RefusesWhatCannotStartWithItsReason)
{
    WriteText("plain.txt", "no program");
    std::filesystem::create_directories(Posix("folder"));
    MakeRecorder("recorder");
    struct Case {
        std::string path;
        StartProblem problem;
    };
    const Case cases[] = {
        { "recorder", StartProblem::NotAbsolute }, // never looked up in the current folder
        { "sh", StartProblem::NotAbsolute }, // nor on PATH
        { "", StartProblem::NotAbsolute },
        { Posix("missing"), StartProblem::NotFound },
        { Posix("missing/zq"), StartProblem::NotFound },
        { Posix("plain.txt"), StartProblem::NotExecutable },
        { Posix("folder"), StartProblem::NotExecutable },
        { "/" + std::string(5000, 'x'), StartProblem::TooLong },
    };
    for (const Case& c : cases) {
        ChildProcess child = ChildProcess::Start(c.path, {});
        EXPECT_FALSE(child.Started()) << c.path;
        EXPECT_EQ(child.Problem(), c.problem) << c.path;
        EXPECT_NE(child.ProblemText(), "");
        EXPECT_EQ(child.Wait().exitCode, 127);
    }
    EXPECT_FALSE(Exists("recorder.args"));
}

TEST_F(ChildProcessTest, ArgumentsPastTheSystemBoundAreTooLong)
{
    const std::string program = MakeRecorder("recorder");
    const std::vector<std::string> arguments(64, std::string(256 * 1024, 'a'));
    ChildProcess child = ChildProcess::Start(program, arguments);
    EXPECT_FALSE(child.Started());
    EXPECT_EQ(child.Problem(), StartProblem::TooLong);
}

TEST_F(ChildProcessTest, PollSeesTheEndOnlyOnceItCame)
{
    ASSERT_EQ(mkfifo(Posix("gate").c_str(), 0600), 0);
    WriteText("waiter", "#!/bin/sh\nread line < \"$1\"\nexit 7\n");
    chmod(Posix("waiter").c_str(), 0755);
    ChildProcess child = ChildProcess::Start(Posix("waiter"), { Posix("gate") });
    ASSERT_TRUE(child.Started()) << child.ProblemText();
    EXPECT_FALSE(child.Poll().has_value());
    // Opening the gate blocks until the child has opened it too; closing it ends its read.
    const int gate = open(Posix("gate").c_str(), O_WRONLY);
    ASSERT_GE(gate, 0);
    close(gate);
    EXPECT_EQ(child.Wait().exitCode, 7);
    ASSERT_TRUE(child.Poll().has_value());
    EXPECT_EQ(child.Poll()->exitCode, 7);
}

TEST_F(ChildProcessTest, ACrashIsReportedAsItsSignal)
{
    WriteText("crasher", "#!/bin/sh\nkill -SEGV $$\n");
    chmod(Posix("crasher").c_str(), 0755);
    ChildProcess child = ChildProcess::Start(Posix("crasher"), {});
    ASSERT_TRUE(child.Started());
    const kernel::ChildEnd end = child.Wait();
    EXPECT_EQ(end.signal, SIGSEGV);
    EXPECT_FALSE(end.Succeeded());
}

TEST_F(ChildProcessTest, OutputGoesToTheGivenDescriptorAndKillEndsAHang)
{
    WriteText("talker", "#!/bin/sh\nprintf 'out:%s' \"$1\"\nexec sleep 60\n");
    chmod(Posix("talker").c_str(), 0755);
    int ends[2];
    ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
    ChildProcess child = ChildProcess::Start(Posix("talker"), { "a b" }, ends[1]);
    close(ends[1]);
    ASSERT_TRUE(child.Started()) << child.ProblemText();
    char text[16] = {};
    EXPECT_EQ(read(ends[0], text, 7), 7);
    EXPECT_STREQ(text, "out:a b");
    EXPECT_TRUE(child.Kill());
    EXPECT_EQ(child.Wait().signal, SIGKILL);
    EXPECT_FALSE(child.Kill()); // reaped: the pid may be another process's now
    close(ends[0]);
}

} // namespace
