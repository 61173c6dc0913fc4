// Input as the hardware would deliver it: the asynchronous state and the cursor move at once,
// and the input waits in the calling thread's queue. When the queue reads it, it goes to the
// focus window (keys) or to the capture or the window under the point (mouse), with
// hit-testing, activation on click and WM_SETCURSOR on the way.
#pragma once

#include <win32/WinTypes.h>

namespace user {

PLATFORM_API void InjectKey(int vk, bool down);
// A character without a key, as an input method would send it.
PLATFORM_API void InjectChar(WCHAR ch);

enum class MouseButton { Left, Right, Middle };
PLATFORM_API void InjectMouseMove(POINT screenPt);
PLATFORM_API void InjectMouseButton(MouseButton button, bool down, POINT screenPt);

// The window a file dropped at the screen point goes to: the window under it or its nearest
// ancestor with WS_EX_ACCEPTFILES; null when none accepts or the taker is disabled.
PLATFORM_API HWND FileDropTarget(POINT screenPt);

} // namespace user
