// Placing windows by their screen position: kept on the screen, and moved without touching the
// z-order. Shared by dialog positions and INI window positions.
#pragma once

#include <win32/WinTypes.h>

namespace jv32 {

// Moves a top-left corner so that a window of this size starts on the screen: one whose far
// edge passes the screen's moves back by the excess, and a negative coordinate becomes 0, also
// for a window larger than the screen.
POINT KeepOnScreen(POINT topLeft, LONG width, LONG height);

enum class ApplySize { No, Yes };

// Moves the window so that its top-left corner is at `screenTopLeft` (converted to the parent's
// client coordinates for a child window), keeping its z-order; with ApplySize::Yes it also
// takes width and height.
bool PlaceWindow(HWND window, POINT screenTopLeft, ApplySize applySize, LONG width = 0, LONG height = 0);

} // namespace jv32
