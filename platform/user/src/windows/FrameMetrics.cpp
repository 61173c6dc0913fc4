// The classic non-client layout.
#include "windows/FrameMetrics.h"

#include <win32/Dialogs.h>
#include <win32/SystemMetrics.h>
#include <win32/Window.h>

#include <pravane/gdi/Rects.h>

#include <algorithm>

namespace user {

namespace {

// The outer border alone, without the client and static edges.
int BorderWidth(DWORD style, DWORD exStyle)
{
    if (style & WS_THICKFRAME)
        return GetSystemMetrics(SM_CXFRAME);
    if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME))
        return GetSystemMetrics(SM_CXDLGFRAME);
    if (style & WS_BORDER)
        return GetSystemMetrics(SM_CXBORDER);
    return 0;
}

int CaptionHeight(DWORD exStyle)
{
    return GetSystemMetrics((exStyle & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION);
}

} // namespace

bool HasCaption(DWORD style)
{
    return (style & WS_CAPTION) == WS_CAPTION;
}

RECT FrameInsets(DWORD style, DWORD exStyle, bool hasMenu)
{
    int edge = BorderWidth(style, exStyle);
    if (exStyle & WS_EX_CLIENTEDGE)
        edge += GetSystemMetrics(SM_CXEDGE);
    if (exStyle & WS_EX_STATICEDGE)
        edge += GetSystemMetrics(SM_CXBORDER);
    RECT insets { edge, edge, edge, edge };
    if (HasCaption(style))
        insets.top += CaptionHeight(exStyle);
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

bool CaptionShowsIcon(DWORD style, DWORD exStyle)
{
    return (style & WS_SYSMENU) && !(style & DS_MODALFRAME) && !(exStyle & WS_EX_DLGMODALFRAME)
        && !(exStyle & WS_EX_TOOLWINDOW);
}

CaptionLayout LayoutCaption(DWORD style, DWORD exStyle, LONG windowWidth, bool withIcon)
{
    CaptionLayout layout;
    if (!HasCaption(style))
        return layout;
    const int border = BorderWidth(style, exStyle);
    const RECT strip { border, border, std::max<LONG>(windowWidth - border, border),
        border + CaptionHeight(exStyle) - 1 };
    layout.strip = strip;
    layout.title = { strip.left + 4, strip.top, strip.right - 2, strip.bottom };
    if (!(style & WS_SYSMENU))
        return layout;

    // The buttons sit 2 pixels in from the strip's top and right, 2 wider than high; the
    // minimise and maximise pair touch each other and keep 2 pixels from the close button.
    const LONG cy = (gdi::Height(strip)) - 4;
    const LONG cx = cy + 2;
    const LONG top = strip.top + 2;
    layout.closeButton = { strip.right - 2 - cx, top, strip.right - 2, top + cy };
    LONG leftmost = layout.closeButton.left;
    const bool hasBoxes = (style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) && !(exStyle & WS_EX_TOOLWINDOW);
    if (hasBoxes) {
        layout.maxButton = { layout.closeButton.left - 2 - cx, top, layout.closeButton.left - 2, top + cy };
        layout.minButton = { layout.maxButton.left - cx, top, layout.maxButton.left, top + cy };
        layout.maxEnabled = (style & WS_MAXIMIZEBOX) != 0;
        layout.minEnabled = (style & WS_MINIMIZEBOX) != 0;
        leftmost = layout.minButton.left;
    }
    layout.title.right = leftmost - 2;
    if (withIcon) {
        const int cxIcon = GetSystemMetrics(SM_CXSMICON);
        const int cyIcon = std::min<LONG>(GetSystemMetrics(SM_CYSMICON), gdi::Height(strip));
        const LONG iconTop = strip.top + (gdi::Height(strip) - cyIcon) / 2;
        layout.icon = { strip.left + 2, iconTop, strip.left + 2 + cxIcon, iconTop + cyIcon };
        layout.title.left = layout.icon.right + 2;
    }
    return layout;
}

RECT MenuBarRect(DWORD style, DWORD exStyle, LONG windowWidth)
{
    const int border = BorderWidth(style, exStyle);
    const LONG top = border + (HasCaption(style) ? CaptionHeight(exStyle) : 0);
    return { border, top, std::max<LONG>(windowWidth - border, border), top + GetSystemMetrics(SM_CYMENU) };
}

} // namespace user
