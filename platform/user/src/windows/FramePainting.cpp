// The classic frame: borders, caption with its icon and buttons, the menu bar, client edge and
// the window's scroll bars.
#include "windows/Painting.h"

#include "menus/MenuPainting.h"
#include "windows/FrameMetrics.h"
#include "windows/NonClient.h"
#include "windows/ScrollBarLayout.h"

#include <pravane/gdi/Guards.h>
#include <pravane/gdi/Rects.h>
#include <pravane/user/Guards.h>
#include <win32/Gdi.h>
#include <win32/Input.h>
#include <win32/Painting.h>
#include <win32/Resources.h>
#include <win32/SystemMetrics.h>
#include <win32/Window.h>

namespace user {

namespace {

void Fill(HDC hdc, RECT rc, int color)
{
    FillRect(hdc, &rc, GetSysColorBrush(color));
}

// A filled arrow triangle pointing in the direction given, centred in the box.
void DrawArrow(HDC hdc, const RECT& box, int direction, bool enabled)
{
    const int size = 4;
    const int cx = (box.left + box.right) / 2;
    const int cy = (box.top + box.bottom) / 2;
    HBRUSH brush = GetSysColorBrush(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
    for (int i = 0; i < size; ++i) {
        RECT line;
        switch (direction) {
        case 0:
            line = { cx - i, cy - 2 + i, cx + i + 1, cy - 1 + i };
            break; // up
        case 1:
            line = { cx - i, cy + 1 - i, cx + i + 1, cy + 2 - i };
            break; // down
        case 2:
            line = { cx - 2 + i, cy - i, cx - 1 + i, cy + i + 1 };
            break; // left
        default:
            line = { cx + 1 - i, cy - i, cx + 2 - i, cy + i + 1 };
            break; // right
        }
        FillRect(hdc, &line, brush);
    }
}

void DrawButtonBox(HDC hdc, RECT rc)
{
    Fill(hdc, rc, COLOR_BTNFACE);
    DrawEdge(hdc, &rc, EDGE_RAISED, BF_RECT);
}

void DrawScrollBar(HDC hdc, const Window& w, bool vertical)
{
    ScrollBarLayout layout;
    if (!LayoutScrollBar(w, vertical, layout))
        return;
    const ScrollBarState& s = vertical ? w.vScroll : w.hScroll;
    Fill(hdc, layout.bar, COLOR_SCROLLBAR);
    DrawButtonBox(hdc, layout.lowArrow);
    DrawButtonBox(hdc, layout.highArrow);
    DrawArrow(hdc, layout.lowArrow, vertical ? 0 : 2, !s.disabled);
    DrawArrow(hdc, layout.highArrow, vertical ? 1 : 3, !s.disabled);
    if (!gdi::IsEmpty(layout.thumb))
        DrawButtonBox(hdc, layout.thumb);
}

enum class Glyph { Close, Minimize, Maximize, Restore };

// One glyph of a caption button, its pixels given as rectangles relative to the button box
// and moved by `shift` (a pushed button's glyph moves down and right by one).
void DrawGlyph(HDC hdc, Glyph glyph, const RECT& box, int shift, HBRUSH ink)
{
    const LONG x = box.left + shift, y = box.top + shift;
    const LONG cy = gdi::Height(box);
    auto fill = [&](LONG left, LONG top, LONG right, LONG bottom) {
        const RECT rc { x + left, y + top, x + right, y + bottom };
        FillRect(hdc, &rc, ink);
    };
    switch (glyph) {
    case Glyph::Close: {
        // Two diagonals of 2×1 steps.
        const LONG cx = gdi::Width(box);
        for (LONG i = 0; i < cy - 8; ++i) {
            fill(4 + i, 4 + i, 6 + i, 5 + i);
            fill(cx - 6 - i, 4 + i, cx - 4 - i, 5 + i);
        }
        break;
    }
    case Glyph::Minimize:
        fill(4, cy - 5, 10, cy - 3);
        break;
    case Glyph::Maximize:
        // A window outline with a thick title line.
        fill(3, 2, 12, 4);
        fill(3, 4, 4, 11);
        fill(11, 4, 12, 11);
        fill(3, 10, 12, 11);
        break;
    case Glyph::Restore:
        // The back window shows its title, a corner of its left side and its right side; the
        // front window sits over the rest.
        fill(5, 2, 11, 4);
        fill(5, 4, 6, 5);
        fill(10, 4, 11, 8);
        fill(9, 7, 10, 8);
        fill(3, 5, 9, 7);
        fill(3, 7, 4, 11);
        fill(8, 7, 9, 11);
        fill(3, 10, 9, 11);
        break;
    }
}

// A raised button, sunken while pushed; a disabled glyph is grey over a white shadow.
void DrawCaptionButton(HDC hdc, RECT box, Glyph glyph, bool enabled, bool pushed)
{
    Fill(hdc, box, COLOR_BTNFACE);
    DrawEdge(hdc, &box, pushed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    const int shift = pushed ? 1 : 0;
    if (enabled) {
        DrawGlyph(hdc, glyph, box, shift, GetSysColorBrush(COLOR_BTNTEXT));
        return;
    }
    DrawGlyph(hdc, glyph, box, shift + 1, GetSysColorBrush(COLOR_3DHILIGHT));
    DrawGlyph(hdc, glyph, box, shift, GetSysColorBrush(COLOR_GRAYTEXT));
}

// The caption strip: colour by activation, icon, title and the caption buttons.
void DrawCaption(HDC hdc, const Window& w)
{
    const HICON icon = CaptionIconOf(w);
    const CaptionLayout layout = WindowCaption(w);
    Fill(hdc, layout.strip, w.ncActive ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
    if (icon) {
        const RECT& rc = layout.icon;
        DrawIconEx(hdc, rc.left, rc.top, icon, gdi::Width(rc), gdi::Height(rc), 0, nullptr, DI_NORMAL);
    }
    const LRESULT pushed = w.pressedCaptionButton;
    if (!gdi::IsEmpty(layout.closeButton))
        DrawCaptionButton(hdc, layout.closeButton, Glyph::Close, true, pushed == HTCLOSE);
    if (!gdi::IsEmpty(layout.maxButton))
        DrawCaptionButton(hdc, layout.maxButton, w.maximized ? Glyph::Restore : Glyph::Maximize,
            layout.maxEnabled, pushed == HTMAXBUTTON);
    if (!gdi::IsEmpty(layout.minButton))
        DrawCaptionButton(hdc, layout.minButton, w.minimized ? Glyph::Restore : Glyph::Minimize,
            layout.minEnabled, pushed == HTMINBUTTON);
    RECT textRect = layout.title;
    const int oldMode = SetBkMode(hdc, TRANSPARENT);
    const COLORREF oldColor
        = SetTextColor(hdc, GetSysColor(w.ncActive ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
    {
        const gdi::ScopedSelect font(hdc, GetStockObject(DEFAULT_GUI_FONT));
        DrawTextA(hdc, w.text.c_str(), static_cast<int>(w.text.size()), &textRect,
            DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
    SetTextColor(hdc, oldColor);
    SetBkMode(hdc, oldMode);
}

} // namespace

void PaintFrame(Window& w)
{
    const WindowDC dc(w.hwnd, GetWindowDC(w.hwnd));
    if (!dc)
        return;
    const HDC hdc = dc.Get();
    RECT rc { 0, 0, gdi::Width(w.rcWindow), gdi::Height(w.rcWindow) };
    if (w.style & WS_THICKFRAME) {
        DrawEdge(hdc, &rc, EDGE_RAISED, BF_RECT | BF_ADJUST);
        const int rest = GetSystemMetrics(SM_CXFRAME) - 2;
        for (int i = 0; i < rest; ++i) {
            FrameRect(hdc, &rc, GetSysColorBrush(w.ncActive ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER));
            rc = gdi::Inflate(rc, -1, -1);
        }
    } else if ((w.style & WS_DLGFRAME) || (w.exStyle & WS_EX_DLGMODALFRAME)) {
        DrawEdge(hdc, &rc, EDGE_RAISED, BF_RECT | BF_ADJUST);
        const int rest = GetSystemMetrics(SM_CXDLGFRAME) - 2;
        for (int i = 0; i < rest; ++i) {
            FrameRect(hdc, &rc, GetSysColorBrush(COLOR_BTNFACE));
            rc = gdi::Inflate(rc, -1, -1);
        }
    } else if (w.style & WS_BORDER) {
        FrameRect(hdc, &rc, GetSysColorBrush(COLOR_WINDOWFRAME));
        rc = gdi::Inflate(rc, -1, -1);
    }
    if (HasCaption(w.style)) {
        const int height = GetSystemMetrics((w.exStyle & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION);
        DrawCaption(hdc, w);
        Fill(hdc, RECT { rc.left, rc.top + height - 1, rc.right, rc.top + height }, COLOR_BTNFACE);
        rc.top += height;
    }
    if (w.menu && !IsChildStyle(w)) {
        PaintMenuBar(hdc, w);
        rc.top += GetSystemMetrics(SM_CYMENU);
    }
    if (w.exStyle & WS_EX_CLIENTEDGE)
        DrawEdge(hdc, &rc, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    if (w.exStyle & WS_EX_STATICEDGE)
        DrawEdge(hdc, &rc, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
    DrawScrollBar(hdc, w, true);
    DrawScrollBar(hdc, w, false);
    if ((w.style & WS_VSCROLL) && (w.style & WS_HSCROLL)) {
        const RECT client = gdi::Offset(w.rcClient, -w.rcWindow.left, -w.rcWindow.top);
        Fill(hdc,
            RECT { client.right, client.bottom, client.right + GetSystemMetrics(SM_CXVSCROLL),
                client.bottom + GetSystemMetrics(SM_CYHSCROLL) },
            COLOR_BTNFACE);
    }
}

} // namespace user
