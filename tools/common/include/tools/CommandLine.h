// The command-line conventions every tool keeps: "--help" prints the usage to standard output
// and succeeds, a wrong command line prints its first line to standard error with status 2,
// messages start with the tool's name, a failed write to standard output is an error, never a
// silent success, and a code page PRAVANE_ACP names that no converter opens is refused.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tools {

// The status of a command that did its work but left something of its input out, said on
// standard error.
constexpr int kSomethingLeftOut = 3;

class CommandLine {
public:
    // `usage` starts with the line "usage: NAME ..." and may go on to say what the tool does.
    // Where PRAVANE_ACP names a code page the platform cannot convert, says so and ends the tool
    // with status 1: every tool holds text in that page.
    CommandLine(std::string_view name, std::string_view usage);

    // True when any argument is "--help".
    static bool AsksForHelp(int argc, char** argv);
    // For tools that take `operands` plain arguments and no options: the exit status when the
    // tool should stop here (help given, an option or the wrong count), else nothing.
    std::optional<int> CheckOperands(int argc, char** argv, int operands);
    // The same for tools that take from `fewest` to `most` plain arguments.
    std::optional<int> CheckOperands(int argc, char** argv, int fewest, int most);

    // The usage on standard output: 0, or 1 when it could not be written.
    int ShowHelp();
    // "NAME: problem" (when given) and the usage's first line on standard error; 2.
    int WrongUsage(std::string_view problem = {}) const;
    // "NAME: message" on standard error; 1.
    int Fail(std::string_view message) const;
    // Each of `notes`, what a command that did its work left out, as Fail says it:
    // kSomethingLeftOut when there are any, else 0.
    int ReportLeftOut(const std::vector<std::string>& notes) const;

    // Formatted output to standard output; false once any write to it has failed.
    [[gnu::format(printf, 2, 3)]] bool Print(const char* format, ...);
    // `line` and a line break to standard output; false once any write to it has failed.
    bool PrintLine(std::string_view line);
    // Flushes standard output. When that or an earlier write failed, says so with the reason
    // and returns 1; otherwise `status`.
    int Finish(int status);

private:
    void NoteOutputFailure();

    std::string m_name;
    std::string m_usage;
    int m_outputError = 0; // errno of the first failed write to standard output
};

} // namespace tools
