// What an outside program prints, for the tests that check our files with other programs.
#pragma once

#include <cstdio>
#include <string>

namespace testkit {

// What a shell command prints on its standard output, or empty when it fails.
inline std::string CommandOutput(const std::string& command)
{
    std::string text;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        while (size_t n = fread(buffer, 1, sizeof buffer, pipe))
            text.append(buffer, n);
        if (pclose(pipe) != 0)
            return {};
    }
    return text;
}

} // namespace testkit
