// The window manager's clock, real or virtual.
#include <platform/Clock.h>

#include "windows/MessageQueue.h"

#include <atomic>
#include <chrono>

namespace {

std::atomic<bool> g_virtual { false };
// The virtual clock starts away from zero so that code computing "now - earlier" sees no
// special value at the start.
std::atomic<DWORD> g_virtualNow { 1000 };

DWORD RealNowMs()
{
    static const auto start = std::chrono::steady_clock::now();
    const auto elapsed = std::chrono::steady_clock::now() - start;
    return static_cast<DWORD>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

} // namespace

namespace user {

DWORD NowMs()
{
    return g_virtual ? g_virtualNow.load() : RealNowMs();
}

void UseVirtualClock(bool on)
{
    if (on && !g_virtual)
        g_virtualNow = RealNowMs();
    g_virtual = on;
}

bool IsClockVirtual()
{
    return g_virtual;
}

void AdvanceVirtualClock(DWORD ms)
{
    g_virtualNow += ms;
    MessageQueue::WakeAll();
}

} // namespace user
