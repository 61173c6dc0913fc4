// The keyboard and mouse-button state tables behind GetKeyState and GetAsyncKeyState, shared
// with the input queue (which moves the synchronous state as messages are read) and the testkit.
#pragma once

#include <win32/WinTypes.h>

namespace user {

// The physical state as input arrives: marks the key down or up now, and remembers a press
// until GetAsyncKeyState reports it.
PLATFORM_API void SetAsyncKey(int vk, bool down);
PLATFORM_API bool IsAsyncKeyDown(int vk);

// The state as of the last input message read from the queue; a key going down flips its toggle.
PLATFORM_API void SetSyncKey(int vk, bool down);
PLATFORM_API bool IsSyncKeyDown(int vk);

// Forgets every press and toggle (between tests).
PLATFORM_API void ResetKeyState();

} // namespace user
