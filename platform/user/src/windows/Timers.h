// The timer table as the message loop reads it.
#pragma once

#include <win32/Messages.h>

#include <functional>
#include <optional>

namespace user {

// The first due timer of the calling thread whose WM_TIMER passes the filter; with remove the
// timer starts its next period.
std::optional<MSG> TakeDueTimer(const std::function<bool(const MSG&)>& passes, bool remove);
// Milliseconds until the calling thread's next timer is due; none without timers.
std::optional<DWORD> MsUntilNextTimer();
// True when a WM_TIMER with this window, id and procedure comes from a live timer.
bool IsLiveTimerProc(HWND hwnd, UINT_PTR id, LPARAM proc);
void KillWindowTimers(HWND hwnd);

} // namespace user
