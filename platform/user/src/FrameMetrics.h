// The classic non-client layout: how far the frame, caption, menu bar and scroll bars reach
// into a window rectangle for a given style.
#pragma once

#include <win32/WinTypes.h>

namespace user {

// Widths of the frame on each side (the caption and menu bar count into top).
RECT FrameInsets(DWORD style, DWORD exStyle, bool hasMenu);
bool HasCaption(DWORD style);
// The client rectangle inside a window rectangle, scroll bars excluded.
RECT ClientFromWindowRect(const RECT& rcWindow, DWORD style, DWORD exStyle, bool hasMenu);

} // namespace user
