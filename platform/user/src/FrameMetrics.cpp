// The classic non-client layout.
#include "FrameMetrics.h"

#include <win32/SystemMetrics.h>
#include <win32/Window.h>

#include <algorithm>

namespace user {

// Computes how much of a window its frame takes and what is left for the client area.
// ClientFromWindowRect subtracts the result of FrameInsets and then the scroll bars, which
// FrameInsets leaves out. HasCaption compares the full mask because WS_CAPTION combines WS_BORDER
// and WS_DLGFRAME, and one of those bits alone means a border without a title.
bool HasCaption(DWORD style) { return (style & WS_CAPTION) == WS_CAPTION; }

RECT FrameInsets(DWORD style, DWORD exStyle, bool hasMenu)
{
    int edge = 0;
    // The first matching frame style decides the width and the others add nothing; the client and
    // static edges below do come on top.
    if (style & WS_THICKFRAME)
        edge = GetSystemMetrics(SM_CXFRAME);
    else if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME))
        edge = GetSystemMetrics(SM_CXDLGFRAME);
    else if (style & WS_BORDER)
        edge = GetSystemMetrics(SM_CXBORDER);
    if (exStyle & WS_EX_CLIENTEDGE)
        edge += GetSystemMetrics(SM_CXEDGE);
    if (exStyle & WS_EX_STATICEDGE)
        edge += GetSystemMetrics(SM_CXBORDER);
    RECT insets { edge, edge, edge, edge };
    if (HasCaption(style))
        insets.top += GetSystemMetrics((exStyle & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION);
    // With both bits set, WS_POPUP wins and the window counts as top-level. A real child gets no
    // menu row.
    const bool child = (style & (WS_CHILD | WS_POPUP)) == WS_CHILD;
    if (hasMenu && !child)
        insets.top += GetSystemMetrics(SM_CYMENU);
    return insets;
}

RECT ClientFromWindowRect(const RECT& rcWindow, DWORD style, DWORD exStyle, bool hasMenu)
{
    const RECT insets = FrameInsets(style, exStyle, hasMenu);
    RECT rc { rcWindow.left + insets.left, rcWindow.top + insets.top, rcWindow.right - insets.right,
        rcWindow.bottom - insets.bottom };
    if (style & WS_VSCROLL)
        rc.right -= GetSystemMetrics(SM_CXVSCROLL);
    if (style & WS_HSCROLL)
        rc.bottom -= GetSystemMetrics(SM_CYHSCROLL);
    // A window smaller than its frame has an empty client area at the frame's inner corner.
    rc.right = std::max(rc.right, rc.left);
    rc.bottom = std::max(rc.bottom, rc.top);
    return rc;
}

} // namespace user
