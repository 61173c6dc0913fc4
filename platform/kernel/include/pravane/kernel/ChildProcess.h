// Starting another program: by its absolute POSIX path, with its arguments kept apart, without
// a shell and without a search of PATH or the current folder. The caller polls or waits for the
// end; the child is neither killed nor reaped when the object goes.
#pragma once

#include <win32/WinTypes.h>

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace kernel {

enum class StartProblem {
    None,
    NotAbsolute, // the path is relative: the program is never looked up
    NotFound,
    NotExecutable, // no such right, or not a regular file
    TooLong, // the path or the arguments pass the system's bounds
    Failed, // anything else; Errno() says what
};

// How a child ended: its exit code, or the signal that ended it.
struct ChildEnd {
    int exitCode = 0;
    int signal = 0; // non-zero when the child was killed by a signal (a crash)

    bool Succeeded() const { return signal == 0 && exitCode == 0; }
};

class PLATFORM_API ChildProcess {
public:
    // Starts `path` with `arguments` after its own name (argv[0] is the path), in the caller's
    // environment and current folder. Problem() says why nothing started.
    static ChildProcess Start(const std::string& path, const std::vector<std::string>& arguments);
    // The same with the child's standard output on `standardOutput`, a descriptor of the
    // caller's (the write end of a pipe, which the caller closes after the start).
    static ChildProcess Start(
        const std::string& path, const std::vector<std::string>& arguments, int standardOutput);

    ChildProcess(ChildProcess&& other) noexcept;
    ChildProcess& operator=(ChildProcess&& other) noexcept;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess() = default;

    bool Started() const { return m_pid > 0; }
    pid_t Pid() const { return m_pid; }
    StartProblem Problem() const { return m_problem; }
    int Errno() const { return m_errno; }
    // Problem() in words, with the path: "/x/zq: not found".
    std::string ProblemText() const;

    // The end once the child has ended, without waiting; none while it runs. Kept once seen.
    std::optional<ChildEnd> Poll();
    // Waits for the end. A child that never started ends at once with exit code 127.
    ChildEnd Wait();
    // Kills a child that has not been reaped yet (its pid cannot belong to another process);
    // false when there is none.
    bool Kill();

private:
    ChildProcess(std::string path, StartProblem problem, int error)
        : m_path(std::move(path))
        , m_problem(problem)
        , m_errno(error)
    {
    }
    std::optional<ChildEnd> Reap(bool wait);

    std::string m_path;
    pid_t m_pid = 0;
    StartProblem m_problem = StartProblem::None;
    int m_errno = 0;
    std::optional<ChildEnd> m_end;
};

} // namespace kernel
