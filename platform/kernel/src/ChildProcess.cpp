// Starting another program through posix_spawn, and its end.
#include <pravane/kernel/ChildProcess.h>

#include <cerrno>
#include <csignal>
#include <climits>
#include <cstring>
#include <utility>

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// Starts another program with posix_spawn and collects its end. Start checks the path, spawns, and
// returns an object holding either a process id or the reason there is none. Poll and Wait share
// Reap, which stores the child's end once it is known; from then on they answer from the stored
// end and Kill refuses. Moving an object hands the process id over and leaves 0 behind, so the
// child keeps a single owner.
extern char** environ;

namespace kernel {

namespace {

// Serves both the checks before the spawn and the spawn itself, so an error gives the same reason
// at either stage.
StartProblem ProblemOfErrno(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return StartProblem::NotFound;
    case EACCES:
    case ENOEXEC:
    case EISDIR:
    case EPERM:
        return StartProblem::NotExecutable;
    case E2BIG:
    case ENAMETOOLONG:
        return StartProblem::TooLong;
    default:
        return StartProblem::Failed;
    }
}

// Checked before spawning so that the reasons are the same on every C library: some report a
// failed exec only as exit code 127 of the child.
StartProblem CheckProgram(const std::string& path, int& error)
{
    if (path.empty() || path.front() != '/')
        return StartProblem::NotAbsolute;
    // PATH_MAX counts the closing NUL, so a path of exactly that many characters is already too
    // long.
    if (path.size() >= PATH_MAX) {
        error = ENAMETOOLONG;
        return StartProblem::TooLong;
    }
    struct stat info { };
    if (stat(path.c_str(), &info) != 0) {
        error = errno;
        return ProblemOfErrno(error);
    }
    // A directory must stop here: its execute bit means it may be entered, so the access check
    // below could accept it.
    if (!S_ISREG(info.st_mode)) {
        error = EACCES;
        return StartProblem::NotExecutable;
    }
    if (access(path.c_str(), X_OK) != 0) {
        error = errno;
        return ProblemOfErrno(error);
    }
    return StartProblem::None;
}

} // namespace

ChildProcess ChildProcess::Start(const std::string& path, const std::vector<std::string>& arguments)
{
    return Start(path, arguments, -1);
}

ChildProcess ChildProcess::Start(
    const std::string& path, const std::vector<std::string>& arguments, int standardOutput)
{
    int error = 0;
    if (const StartProblem problem = CheckProgram(path, error); problem != StartProblem::None)
        return ChildProcess(path, problem, error);

    std::vector<char*> argv;
    // Room for the path as argv[0] and the closing null: two arguments make four entries. The
    // entries point into the caller's strings, which must outlive the spawn.
    argv.reserve(arguments.size() + 2);
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    if ((error = posix_spawn_file_actions_init(&actions)) != 0)
        return ChildProcess(path, ProblemOfErrno(error), error);
    if (standardOutput >= 0 && standardOutput != STDOUT_FILENO)
        error = posix_spawn_file_actions_adddup2(&actions, standardOutput, STDOUT_FILENO);
    pid_t pid = 0;
    // A failed adddup2 skips the spawn but still reaches the destroy call below.
    if (error == 0)
        error = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        return ChildProcess(path, ProblemOfErrno(error), error);
    ChildProcess child(path, StartProblem::None, 0);
    child.m_pid = pid;
    return child;
}

ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : m_path(std::move(other.m_path))
    , m_pid(std::exchange(other.m_pid, 0))
    , m_problem(other.m_problem)
    , m_errno(other.m_errno)
    , m_end(other.m_end)
{
}

ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept
{
    m_path = std::move(other.m_path);
    m_pid = std::exchange(other.m_pid, 0);
    m_problem = other.m_problem;
    m_errno = other.m_errno;
    m_end = other.m_end;
    return *this;
}

std::string ChildProcess::ProblemText() const
{
    switch (m_problem) {
    case StartProblem::None:
        return {};
    case StartProblem::NotAbsolute:
        return m_path + ": not a full path; programs are started only by their full path";
    case StartProblem::NotFound:
        return m_path + ": not found";
    case StartProblem::NotExecutable:
        return m_path + ": not an executable program";
    case StartProblem::TooLong:
        return m_path + ": the path or the arguments are too long to start it";
    case StartProblem::Failed:
        break;
    }
    return m_path + ": cannot be started (" + std::strerror(m_errno) + ")";
}

std::optional<ChildEnd> ChildProcess::Reap(bool wait)
{
    // A collected process id may be given to another process, so waitpid must not be asked about
    // it again.
    if (m_end)
        return m_end;
    if (m_pid <= 0)
        return m_end = ChildEnd { 127, 0 };
    int status = 0;
    pid_t reaped;
    do
        reaped = waitpid(m_pid, &status, wait ? 0 : WNOHANG);
    while (reaped < 0 && errno == EINTR);
    // Only WNOHANG yields 0, for a child still running; a blocking Reap therefore has a value,
    // which Wait relies on.
    if (reaped == 0)
        return std::nullopt;
    if (reaped < 0) // reaped elsewhere: its end is unknown
        return m_end = ChildEnd { 127, 0 };
    // A child ended by signal 9 gives 137 and 9.
    if (WIFSIGNALED(status))
        return m_end = ChildEnd { 128 + WTERMSIG(status), WTERMSIG(status) };
    return m_end = ChildEnd { WEXITSTATUS(status), 0 };
}

std::optional<ChildEnd> ChildProcess::Poll()
{
    return Reap(false);
}

ChildEnd ChildProcess::Wait()
{
    return *Reap(true);
}

bool ChildProcess::Kill()
{
    // Signalling process id 0 would reach the caller's whole process group, and a collected id may
    // belong to a stranger.
    if (m_pid <= 0 || m_end)
        return false;
    // The killed child still has to be collected through Poll or Wait.
    return kill(m_pid, SIGKILL) == 0;
}

} // namespace kernel
