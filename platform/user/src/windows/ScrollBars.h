// Mouse clicks on a window's own scroll bars.
#pragma once

#include <win32/WinTypes.h>

namespace user {

// A click at a screen point on the vertical or horizontal bar: WM_VSCROLL or WM_HSCROLL with
// the part clicked, then SB_ENDSCROLL.
void ClickScrollBar(HWND hwnd, bool vertical, POINT screenPt);

} // namespace user
