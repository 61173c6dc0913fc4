// Keyboard state for tests: press and release keys as the process's own input would.
#pragma once

#include <win32/Keyboard.h>

namespace testkit {

// Marks a key down or up in the asynchronous state that GetAsyncKeyState reports; a key set
// down also counts as pressed since the last query.
PLATFORM_API void SetAsyncKeyDown(int vk, bool down);

// Releases every key and forgets presses and toggles.
PLATFORM_API void ResetKeyboard();

} // namespace testkit
