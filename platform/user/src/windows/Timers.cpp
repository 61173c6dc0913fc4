// SetTimer and KillTimer; due timers become WM_TIMER messages when the loop reads the queue.
#include <win32/Timers.h>

#include "windows/Timers.h"

#include <platform/Clock.h>
#include <platform/TimerTable.h>
#include <pravane/kernel/ExportBoundary.h>
#include <win32/Window.h>

#include <algorithm>
#include <mutex>
#include <thread>
#include <vector>

namespace {

struct Timer {
    HWND hwnd;
    UINT_PTR id;
    UINT period;
    DWORD due;
    TIMERPROC proc;
    std::thread::id thread;
};

std::mutex g_mutex;
std::vector<Timer> g_timers;
// Ids for timers without a window, above the small ids windows use.
UINT_PTR g_nextThreadTimerId = 0x7F00;

// Millisecond counters wrap after 49 days; compare by signed difference.
LONG Until(DWORD due, DWORD now)
{
    return static_cast<LONG>(due - now);
}

auto FindTimer(HWND hwnd, UINT_PTR id)
{
    return std::find_if(
        g_timers.begin(), g_timers.end(), [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
}

} // namespace

namespace user {

std::optional<MSG> TakeDueTimer(const std::function<bool(const MSG&)>& passes, bool remove)
{
    std::lock_guard lock(g_mutex);
    const DWORD now = NowMs();
    const auto self = std::this_thread::get_id();
    Timer* first = nullptr;
    for (Timer& t : g_timers) {
        if (t.thread != self || Until(t.due, now) > 0)
            continue;
        const MSG msg { t.hwnd, WM_TIMER, t.id, reinterpret_cast<LPARAM>(t.proc), now, {} };
        if (passes(msg) && (!first || Until(t.due, first->due) < 0))
            first = &t;
    }
    if (!first)
        return std::nullopt;
    // One WM_TIMER however many periods passed; the next period starts now.
    if (remove)
        first->due = now + first->period;
    return MSG { first->hwnd, WM_TIMER, first->id, reinterpret_cast<LPARAM>(first->proc), now, {} };
}

std::optional<DWORD> MsUntilNextTimer()
{
    std::lock_guard lock(g_mutex);
    const DWORD now = NowMs();
    const auto self = std::this_thread::get_id();
    std::optional<DWORD> soonest;
    for (const Timer& t : g_timers) {
        if (t.thread != self)
            continue;
        const DWORD wait = static_cast<DWORD>(std::max<LONG>(0, Until(t.due, now)));
        if (!soonest || wait < *soonest)
            soonest = wait;
    }
    return soonest;
}

bool IsLiveTimerProc(HWND hwnd, UINT_PTR id, LPARAM proc)
{
    std::lock_guard lock(g_mutex);
    auto it = FindTimer(hwnd, id);
    return it != g_timers.end() && reinterpret_cast<LPARAM>(it->proc) == proc;
}

void KillWindowTimers(HWND hwnd)
{
    std::lock_guard lock(g_mutex);
    std::erase_if(g_timers, [hwnd](const Timer& t) { return t.hwnd == hwnd; });
}

bool HasTimer(HWND hwnd, UINT_PTR id)
{
    std::lock_guard lock(g_mutex);
    return FindTimer(hwnd, id) != g_timers.end();
}

UINT TimerPeriod(HWND hwnd, UINT_PTR id)
{
    std::lock_guard lock(g_mutex);
    auto it = FindTimer(hwnd, id);
    return it == g_timers.end() ? 0 : it->period;
}

} // namespace user

UINT_PTR WINAPI SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc)
{
    return kernel::ExportBoundary(static_cast<UINT_PTR>(0), [&]() -> UINT_PTR {
        if (hWnd && !IsWindow(hWnd))
            return 0;
        const UINT period = std::clamp<UINT>(uElapse, USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM);
        std::lock_guard lock(g_mutex);
        if (!hWnd) {
            // A timer without a window gets a fresh id unless it replaces one of the thread's own.
            auto it = nIDEvent ? FindTimer(nullptr, nIDEvent) : g_timers.end();
            if (it == g_timers.end() || it->thread != std::this_thread::get_id())
                nIDEvent = g_nextThreadTimerId++;
        }
        const DWORD due = user::NowMs() + period;
        if (auto it = FindTimer(hWnd, nIDEvent); it != g_timers.end()) {
            it->period = period;
            it->due = due;
            it->proc = lpTimerFunc;
        } else {
            g_timers.push_back({ hWnd, nIDEvent, period, due, lpTimerFunc, std::this_thread::get_id() });
        }
        return nIDEvent ? nIDEvent : 1;
    });
}

BOOL WINAPI KillTimer(HWND hWnd, UINT_PTR uIDEvent)
{
    std::lock_guard lock(g_mutex);
    auto it = FindTimer(hWnd, uIDEvent);
    if (it == g_timers.end())
        return FALSE;
    g_timers.erase(it);
    return TRUE;
}
