// The window manager's clock: milliseconds since start, from the real clock or from a virtual
// clock that tests advance. Timers and message times read it.
#pragma once

#include <win32/WinTypes.h>

namespace user {

PLATFORM_API DWORD NowMs();

// Switches to a virtual clock that stands still until advanced; false returns to the real one.
PLATFORM_API void UseVirtualClock(bool on);
PLATFORM_API bool IsClockVirtual();
// Moves the virtual clock forward and wakes a waiting message loop so due timers fire.
PLATFORM_API void AdvanceVirtualClock(DWORD ms);

} // namespace user
