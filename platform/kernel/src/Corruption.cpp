// Reporting damage found in outside input.
#include <pravane/kernel/Corruption.h>

#include <cstdio>
#include <cstdlib>

namespace kernel {

void ReportCorrupt(const char* what, const char* file, int line)
{
    // Read once: readers of hostile input call this often under a fuzzer.
    static const bool trace = std::getenv("PRAVANE_TRACE_CORRUPT") != nullptr;
    if (trace)
        std::fprintf(stderr, "corrupt input: %s (%s:%d)\n", what, file, line);
}

} // namespace kernel
