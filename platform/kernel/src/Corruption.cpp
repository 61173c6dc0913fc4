// Reporting damage found in outside input.
#include <pravane/kernel/Corruption.h>

#include <cstdio>
#include <cstdlib>

namespace kernel {

void ReportCorrupt(const char* reader, const char* what, const char* file, int line)
{
    // Read once: readers of hostile input call this often under a fuzzer.
    static const bool trace = std::getenv("PRAVANE_TRACE_CORRUPT") != nullptr;
    if (trace)
        std::fprintf(stderr, "%s: corrupt: %s (%s:%d)\n", reader, what, file, line);
}

} // namespace kernel
