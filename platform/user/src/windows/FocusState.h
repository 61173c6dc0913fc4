// Focus, activation and capture as the window tree changes: a window going away or hiding
// hands them on.
#pragma once

#include <win32/WinTypes.h>

namespace user {

// Called before a window is destroyed or hidden: focus, capture and activation leave it and
// its descendants.
void ReleaseFocusAndCaptureFrom(HWND hwnd);
// Activates the topmost other visible, enabled top-level window, or none.
void ActivateNextAfter(HWND hwnd);

} // namespace user
