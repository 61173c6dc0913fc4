// Counters behind the injectable failures of the kernel layer.
#include <pravane/kernel/Faults.h>

#include <array>

namespace kernel {

namespace {

struct Injection {
    int countdown = 0; // the call that fails when this reaches 0; 0 means none armed
    bool persistent = false;
};

std::array<Injection, static_cast<size_t>(Fault::Count)> g_injections;

Injection& For(Fault kind)
{
    return g_injections[static_cast<size_t>(kind)];
}

} // namespace

void InjectFault(Fault kind, int nth)
{
    For(kind) = Injection { nth > 0 ? nth : 0, false };
}

void InjectPersistentFault(Fault kind)
{
    For(kind) = Injection { 0, true };
}

void ClearFaults()
{
    g_injections.fill(Injection {});
}

bool ShouldFail(Fault kind)
{
    Injection& injection = For(kind);
    if (injection.persistent)
        return true;
    if (injection.countdown == 0)
        return false;
    return --injection.countdown == 0;
}

} // namespace kernel
