// The classic frame: borders, caption with its close button, menu-bar background, client edge
// and the window's scroll bars.
#include "Painting.h"

#include "FrameMetrics.h"
#include "ScrollBarLayout.h"

#include <win32/Gdi.h>
#include <win32/Painting.h>
#include <win32/SystemMetrics.h>
#include <win32/Window.h>

namespace user {

namespace {

// Paints the non-client area of a window from the outside in. PaintFrame keeps one rectangle and
// shrinks it past each layer, so the order of border, caption, menu strip and edges decides where
// the next one lands and has to agree with FrameInsets. The scroll bars come last and take their
// places from LayoutScrollBar, not from the shrinking rectangle.
void Fill(HDC hdc, RECT rc, int color) { FillRect(hdc, &rc, GetSysColorBrush(color)); }

RECT Inset(RECT rc, int d) { return { rc.left + d, rc.top + d, rc.right - d, rc.bottom - d }; }

// A filled arrow triangle pointing in the direction given, centred in the box.
void DrawArrow(HDC hdc, const RECT& box, int direction, bool enabled)
{
    const int size = 4;
    const int cx = (box.left + box.right) / 2;
    const int cy = (box.top + box.bottom) / 2;
    HBRUSH brush = GetSysColorBrush(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
    // Draws one strip per pass, each two pixels longer than the last. Pointing up with cy at 10,
    // the strips lie in rows 8 to 11 and are 1, 3, 5 and 7 pixels wide.
    for (int i = 0; i < size; ++i) {
        RECT line;
        switch (direction) {
        case 0: line = { cx - i, cy - 2 + i, cx + i + 1, cy - 1 + i }; break; // up
        case 1: line = { cx - i, cy + 1 - i, cx + i + 1, cy + 2 - i }; break; // down
        case 2: line = { cx - 2 + i, cy - i, cx - 1 + i, cy + i + 1 }; break; // left
        default: line = { cx + 1 - i, cy - i, cx + 2 - i, cy + i + 1 }; break; // right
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
    // A failed layout means nothing to paint, so PaintFrame can ask for both directions without
    // checking the style first.
    if (!LayoutScrollBar(w, vertical, layout))
        return;
    const ScrollBarState& s = vertical ? w.vScroll : w.hScroll;
    Fill(hdc, layout.bar, COLOR_SCROLLBAR);
    DrawButtonBox(hdc, layout.lowArrow);
    DrawButtonBox(hdc, layout.highArrow);
    DrawArrow(hdc, layout.lowArrow, vertical ? 0 : 2, !s.disabled);
    DrawArrow(hdc, layout.highArrow, vertical ? 1 : 3, !s.disabled);
    if (!IsEmptyRect(layout.thumb))
        DrawButtonBox(hdc, layout.thumb);
}

// The caption strip: colour by activation, the title, and the close button.
void DrawCaption(HDC hdc, const Window& w, RECT rc)
{
    Fill(hdc, rc, w.ncActive ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
    RECT textRect { rc.left + 4, rc.top, rc.right - 2, rc.bottom };
    if (w.style & WS_SYSMENU) {
        // Two pixels stay free above and below the button: a strip 17 high gives a button 13 high
        // and 15 wide.
        const int buttonHeight = (rc.bottom - rc.top) - 4;
        const RECT button { rc.right - 2 - buttonHeight - 2, rc.top + 2, rc.right - 2, rc.top + 2 + buttonHeight };
        DrawButtonBox(hdc, button);
        // The cross of the close button, drawn as two diagonals of 2×1 steps.
        HBRUSH ink = GetSysColorBrush(COLOR_BTNTEXT);
        // The cross keeps four pixels clear at top and bottom. A button 13 high gets five rows,
        // and one of 8 or less gets no cross.
        const int span = buttonHeight - 8;
        for (int i = 0; i < span; ++i) {
            RECT a { button.left + 4 + i, button.top + 4 + i, button.left + 6 + i, button.top + 5 + i };
            RECT b { button.right - 6 - i, button.top + 4 + i, button.right - 4 - i, button.top + 5 + i };
            FillRect(hdc, &a, ink);
            FillRect(hdc, &b, ink);
        }
        // The title ends before the button, so a long one is cut with an ellipsis and does not run
        // under it.
        textRect.right = button.left - 2;
    }
    // Mode, colour and font are put back at the end because PaintFrame goes on drawing with the
    // same device context.
    const int oldMode = SetBkMode(hdc, TRANSPARENT);
    const COLORREF oldColor
        = SetTextColor(hdc, GetSysColor(w.ncActive ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
    HGDIOBJ oldFont = SelectObject(hdc, GetStockObject(DEFAULT_GUI_FONT));
    DrawTextA(hdc, w.text.c_str(), static_cast<int>(w.text.size()), &textRect,
        DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX | DT_END_ELLIPSIS);
    SelectObject(hdc, oldFont);
    SetTextColor(hdc, oldColor);
    SetBkMode(hdc, oldMode);
}

} // namespace

void PaintFrame(Window& w)
{
    HDC hdc = GetWindowDC(w.hwnd);
    if (!hdc)
        return;
    // A window DC has its origin at the window's top left corner, so the rectangle starts at 0, 0
    // and not at screen coordinates.
    RECT rc { 0, 0, w.rcWindow.right - w.rcWindow.left, w.rcWindow.bottom - w.rcWindow.top };
    if (w.style & WS_THICKFRAME) {
        DrawEdge(hdc, &rc, EDGE_RAISED, BF_RECT | BF_ADJUST);
        // EDGE_RAISED with BF_ADJUST has drawn and taken off two pixels a side. The loop fills the
        // remainder: two rings for a frame width of 4.
        const int rest = GetSystemMetrics(SM_CXFRAME) - 2;
        for (int i = 0; i < rest; ++i) {
            FrameRect(hdc, &rc, GetSysColorBrush(w.ncActive ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER));
            rc = Inset(rc, 1);
        }
    } else if ((w.style & WS_DLGFRAME) || (w.exStyle & WS_EX_DLGMODALFRAME)) {
        DrawEdge(hdc, &rc, EDGE_RAISED, BF_RECT | BF_ADJUST);
        const int rest = GetSystemMetrics(SM_CXDLGFRAME) - 2;
        for (int i = 0; i < rest; ++i) {
            FrameRect(hdc, &rc, GetSysColorBrush(COLOR_BTNFACE));
            rc = Inset(rc, 1);
        }
    } else if (w.style & WS_BORDER) {
        FrameRect(hdc, &rc, GetSysColorBrush(COLOR_WINDOWFRAME));
        rc = Inset(rc, 1);
    }
    if (HasCaption(w.style)) {
        const int height = GetSystemMetrics((w.exStyle & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION);
        // The last row of the caption height is left out here and painted next as a line in the
        // button colour.
        DrawCaption(hdc, w, RECT { rc.left, rc.top, rc.right, rc.top + height - 1 });
        Fill(hdc, RECT { rc.left, rc.top + height - 1, rc.right, rc.top + height }, COLOR_BTNFACE);
        rc.top += height;
    }
    if (w.menu && !IsChildStyle(w)) {
        const int height = GetSystemMetrics(SM_CYMENU);
        Fill(hdc, RECT { rc.left, rc.top, rc.right, rc.top + height }, COLOR_MENU);
        rc.top += height;
    }
    if (w.exStyle & WS_EX_CLIENTEDGE)
        DrawEdge(hdc, &rc, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    if (w.exStyle & WS_EX_STATICEDGE)
        DrawEdge(hdc, &rc, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
    DrawScrollBar(hdc, w, true);
    DrawScrollBar(hdc, w, false);
    if ((w.style & WS_VSCROLL) && (w.style & WS_HSCROLL)) {
        // The square where the two scroll bars would meet belongs to neither, so it is filled
        // here. rcClient is first moved to the window's origin to match the DC.
        const RECT client = OffsetRectBy(w.rcClient, -w.rcWindow.left, -w.rcWindow.top);
        Fill(hdc,
            RECT { client.right, client.bottom, client.right + GetSystemMetrics(SM_CXVSCROLL),
                client.bottom + GetSystemMetrics(SM_CYHSCROLL) },
            COLOR_BTNFACE);
    }
    ReleaseDC(w.hwnd, hdc);
}

} // namespace user
