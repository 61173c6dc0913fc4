// Reporting damage found in outside input.
#include <pravane/kernel/Corruption.h>

#include <cstdio>
#include <cstdlib>

namespace kernel {

namespace {

thread_local FirstCorruption* t_listening = nullptr;

} // namespace

FirstCorruption::FirstCorruption()
    : m_outer(t_listening)
{
    t_listening = this;
}

FirstCorruption::~FirstCorruption()
{
    t_listening = m_outer;
}

void ReportCorrupt(const char* what, const char* file, int line)
{
    // Read once: readers of hostile input call this often under a fuzzer.
    static const bool trace = std::getenv("PRAVANE_TRACE_CORRUPT") != nullptr;
    if (trace)
        std::fprintf(stderr, "corrupt input: %s (%s:%d)\n", what, file, line);
    if (t_listening && !t_listening->m_what)
        t_listening->m_what = what;
}

} // namespace kernel
