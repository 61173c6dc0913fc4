// Pumping the calling thread's queue from a test, and asking about timers.
#pragma once

#include <win32/Messages.h>

namespace testkit {

// Reads, translates and dispatches every message that is ready now (posted, paints, due timers)
// and returns how many were dispatched. Stops at WM_QUIT, which it leaves in the queue.
PLATFORM_API int PumpMessages();

// Advances the virtual clock in steps of at most `stepMs` and pumps after each step, so that
// periodic timers fire once per period.
PLATFORM_API int AdvanceAndPump(class VirtualClock& clock, DWORD ms, DWORD stepMs = 10);

PLATFORM_API bool HasTimer(HWND hwnd, UINT_PTR id);

} // namespace testkit
