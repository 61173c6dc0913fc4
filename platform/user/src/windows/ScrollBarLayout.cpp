// Scroll-bar geometry.
#include "windows/ScrollBarLayout.h"

#include <pravane/gdi/Rects.h>
#include <win32/ScrollBars.h>
#include <win32/SystemMetrics.h>

#include <algorithm>

namespace user {

bool LayoutScrollBar(const Window& w, bool vertical, ScrollBarLayout& out)
{
    if (!(w.style & (vertical ? WS_VSCROLL : WS_HSCROLL)))
        return false;
    // The client rectangle relative to the window's own top-left corner.
    const RECT client = gdi::Offset(w.rcClient, -w.rcWindow.left, -w.rcWindow.top);
    const int thickness = GetSystemMetrics(vertical ? SM_CXVSCROLL : SM_CYHSCROLL);
    out.vertical = vertical;
    out.bar = vertical ? RECT { client.right, client.top, client.right + thickness, client.bottom }
                       : RECT { client.left, client.bottom, client.right, client.bottom + thickness };
    const LONG length = vertical ? gdi::Height(out.bar) : gdi::Width(out.bar);
    // Arrows share a bar too short for both at full size.
    const LONG arrow = std::min<LONG>(GetSystemMetrics(vertical ? SM_CYVSCROLL : SM_CXHSCROLL), length / 2);
    if (vertical) {
        out.lowArrow = { out.bar.left, out.bar.top, out.bar.right, out.bar.top + arrow };
        out.highArrow = { out.bar.left, out.bar.bottom - arrow, out.bar.right, out.bar.bottom };
    } else {
        out.lowArrow = { out.bar.left, out.bar.top, out.bar.left + arrow, out.bar.bottom };
        out.highArrow = { out.bar.right - arrow, out.bar.top, out.bar.right, out.bar.bottom };
    }
    out.thumb = {};
    const ScrollBarState& s = vertical ? w.vScroll : w.hScroll;
    const LONG track = length - 2 * arrow;
    const int64_t range = static_cast<int64_t>(s.max) - s.min + 1;
    const LONG minThumb = GetSystemMetrics(vertical ? SM_CYVTHUMB : SM_CXHTHUMB) / 2;
    if (s.disabled || range <= 1 || track < minThumb || (s.page && s.page >= range))
        return true;
    LONG thumbLength = s.page ? static_cast<LONG>(track * static_cast<int64_t>(s.page) / range)
                              : GetSystemMetrics(vertical ? SM_CYVTHUMB : SM_CXHTHUMB);
    thumbLength = std::clamp(thumbLength, minThumb, track);
    const int64_t span = range - std::max<int64_t>(s.page, 1);
    const LONG offset = span > 0
        ? static_cast<LONG>((track - thumbLength) * (static_cast<int64_t>(s.pos) - s.min) / span)
        : 0;
    const LONG start = arrow + std::clamp<LONG>(offset, 0, track - thumbLength);
    out.thumb = vertical
        ? RECT { out.bar.left, out.bar.top + start, out.bar.right, out.bar.top + start + thumbLength }
        : RECT { out.bar.left + start, out.bar.top, out.bar.left + start + thumbLength, out.bar.bottom };
    return true;
}

int ScrollBarPartAt(const ScrollBarLayout& layout, POINT pt)
{
    if (!gdi::Contains(layout.bar, pt))
        return -1;
    if (gdi::Contains(layout.lowArrow, pt))
        return SB_LINEUP;
    if (gdi::Contains(layout.highArrow, pt))
        return SB_LINEDOWN;
    if (gdi::IsEmpty(layout.thumb))
        return -1;
    if (gdi::Contains(layout.thumb, pt))
        return SB_THUMBTRACK;
    const bool before = layout.vertical ? pt.y < layout.thumb.top : pt.x < layout.thumb.left;
    return before ? SB_PAGEUP : SB_PAGEDOWN;
}

} // namespace user
