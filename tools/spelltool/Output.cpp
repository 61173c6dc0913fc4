// Writes to standard output through stdio, checked once at the end (stdio keeps the error).
#include "Output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

void Print(std::string_view text)
{
    std::fwrite(text.data(), 1, text.size(), stdout);
}

void PrintLine(std::string_view line)
{
    Print(line);
    std::fputc('\n', stdout);
}

int FinishOutput(int code)
{
    errno = 0;
    if (std::fflush(stdout) == 0 && !std::ferror(stdout))
        return code;
    const int error = errno;
    std::fprintf(stderr, "spelltool: cannot write to standard output: %s\n",
        error ? std::strerror(error) : "write error");
    return 1;
}
