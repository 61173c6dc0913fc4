// Counters behind the injectable failures of the kernel layer.
#include <pravane/kernel/Faults.h>

#include <algorithm>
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

void CountArmed()
{
    g_armedFaults = static_cast<int>(std::count_if(g_injections.begin(), g_injections.end(),
        [](const Injection& injection) { return injection.persistent || injection.countdown > 0; }));
}

} // namespace

int g_armedFaults = 0;

void InjectFault(Fault kind, int nth)
{
    For(kind) = Injection { nth > 0 ? nth : 0, false };
    CountArmed();
}

void InjectPersistentFault(Fault kind)
{
    For(kind) = Injection { 0, true };
    CountArmed();
}

void ClearFaults()
{
    g_injections.fill(Injection {});
    g_armedFaults = 0;
}

bool ShouldArmedFaultFail(Fault kind)
{
    Injection& injection = For(kind);
    if (injection.persistent)
        return true;
    if (injection.countdown == 0 || --injection.countdown != 0)
        return false;
    CountArmed(); // this one has fired
    return true;
}

} // namespace kernel
