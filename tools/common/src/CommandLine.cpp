// The command-line conventions every tool keeps.
#include <tools/CommandLine.h>

#include <tools/FileReasons.h>

#include <pravane/kernel/CodePages.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace tools {

CommandLine::CommandLine(std::string_view name, std::string_view usage)
    : m_name(name)
    , m_usage(usage)
{
    // A page PRAVANE_ACP names that the platform cannot convert leaves it the default page: the
    // tool would read, hold and print text as another page's without a word.
    if (const std::string refused = kernel::RefusedAnsiPageSetting(); !refused.empty()) {
        Fail("PRAVANE_ACP=" + refused + " names a code page no converter opens; nothing is done");
        std::exit(1);
    }
}

bool CommandLine::AsksForHelp(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--help") == 0)
            return true;
    return false;
}

std::optional<int> CommandLine::CheckOperands(int argc, char** argv, int operands)
{
    return CheckOperands(argc, argv, operands, operands);
}

std::optional<int> CommandLine::CheckOperands(int argc, char** argv, int fewest, int most)
{
    if (AsksForHelp(argc, argv))
        return ShowHelp();
    for (int i = 1; i < argc; ++i)
        if (argv[i][0] == '-' && argv[i][1] != '\0')
            return WrongUsage(std::string("unknown option ") + argv[i]);
    if (argc - 1 < fewest || argc - 1 > most)
        return WrongUsage();
    return std::nullopt;
}

int CommandLine::ShowHelp()
{
    Print("%s", m_usage.c_str());
    return Finish(0);
}

int CommandLine::WrongUsage(std::string_view problem) const
{
    if (!problem.empty())
        std::fprintf(stderr, "%s: %.*s\n", m_name.c_str(), static_cast<int>(problem.size()), problem.data());
    // The first line only; --help tells the rest.
    const std::string_view firstLine = std::string_view(m_usage).substr(0, m_usage.find('\n'));
    std::fprintf(stderr, "%.*s\n", static_cast<int>(firstLine.size()), firstLine.data());
    return 2;
}

int CommandLine::Fail(std::string_view message) const
{
    std::fprintf(stderr, "%s: %.*s\n", m_name.c_str(), static_cast<int>(message.size()), message.data());
    return 1;
}

int CommandLine::ReportLeftOut(const std::vector<std::string>& notes) const
{
    for (const std::string& note : notes)
        Fail(note);
    return notes.empty() ? 0 : kSomethingLeftOut;
}

void CommandLine::NoteOutputFailure()
{
    if (!m_outputError)
        m_outputError = errno ? errno : EIO;
}

bool CommandLine::Print(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const int written = std::vfprintf(stdout, format, args);
    va_end(args);
    if (written < 0 || std::ferror(stdout))
        NoteOutputFailure();
    return m_outputError == 0;
}

bool CommandLine::PrintLine(std::string_view line)
{
    return Print("%.*s\n", static_cast<int>(line.size()), line.data());
}

int CommandLine::Finish(int status)
{
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
        NoteOutputFailure();
    if (m_outputError)
        return Fail("cannot write to standard output: " + Reason(m_outputError));
    return status;
}

} // namespace tools
