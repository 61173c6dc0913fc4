// What tests may ask of the timer table.
#pragma once

#include <win32/WinTypes.h>

namespace user {

// True while the window (or, for a null window, the thread) has a timer with that id.
PLATFORM_API bool HasTimer(HWND hwnd, UINT_PTR id);
// The period of that timer in milliseconds, 0 without it.
PLATFORM_API UINT TimerPeriod(HWND hwnd, UINT_PTR id);

} // namespace user
