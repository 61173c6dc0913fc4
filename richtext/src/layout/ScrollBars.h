// The scroll bars of a view's window, as the view and the reflow driver set them.
#pragma once

#include <jvword32/DWord.h>

#include <windows.h>

#include <algorithm>

namespace richtext {

// What the main flow's scroll bars span: its content and the margins around it, so that the view
// scrolls far enough to show the last line whole above the bottom margin.
inline SIZE ScrolledExtent(DWord& main, SIZE content)
{
    return SIZE { content.cx + main.GetLeftMargin() + main.GetRightMargin(),
        content.cy + main.GetTopMargin() + main.GetBottomMargin() };
}

// Range, page and position; a bar with nothing to scroll shows disabled rather than hidden.
constexpr UINT kContentScrollBarMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;

// Shows `page` of `content` from `position` on the window's bar (SB_HORZ or SB_VERT). A bar whose
// content fits stays visible but disabled.
inline void SetContentScrollBar(HWND window, int bar, int page, int content, int position)
{
    SCROLLINFO info { sizeof(SCROLLINFO), kContentScrollBarMask, 0, std::max({ page, content, 1 }),
        static_cast<UINT>(std::max(page, 0)), position, 0 };
    SetScrollInfo(window, bar, &info, TRUE);
}

// Empties the window's bar (the view unscrolled).
inline void ResetContentScrollBar(HWND window, int bar)
{
    SCROLLINFO info { sizeof(SCROLLINFO), kContentScrollBarMask, 0, 0, 0, 0, 0 };
    SetScrollInfo(window, bar, &info, TRUE);
}

} // namespace richtext
