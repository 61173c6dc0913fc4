// Where the parts of a window's scroll bar lie: arrows, track and thumb.
#pragma once

#include "windows/WindowObject.h"

namespace user {

struct ScrollBarLayout {
    RECT bar; // window coordinates
    RECT lowArrow; // up or left
    RECT highArrow; // down or right
    RECT thumb; // empty when the bar is disabled or too short
    bool vertical;
};

// The layout of the window's vertical or horizontal bar; false when the window has none.
bool LayoutScrollBar(const Window& w, bool vertical, ScrollBarLayout& out);
// The part of a bar under a point in window coordinates: SB_LINEUP, SB_PAGEUP, SB_THUMBTRACK,
// SB_PAGEDOWN or SB_LINEDOWN; -1 outside the bar.
int ScrollBarPartAt(const ScrollBarLayout& layout, POINT pt);

} // namespace user
