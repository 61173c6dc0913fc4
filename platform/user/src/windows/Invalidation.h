// Marking parts of windows for repainting when windows move, show, hide or scroll.
#pragma once

#include "windows/WindowObject.h"

namespace user {

// Every visible window under the screen rectangle repaints that part (frame and client).
void InvalidateScreenArea(const RECT& rcScreen);
// Adds a client-coordinate region to a window's update region, children included when asked.
void AddToUpdate(Window& w, const gdi::Region& clientRegion, bool erase, bool children);

// RedrawWindow over a client-coordinate rectangle or region (null: the whole client area).
bool RedrawWindowRegion(HWND hwnd, const RECT* rc, const gdi::Region* rgn, UINT flags);

} // namespace user
