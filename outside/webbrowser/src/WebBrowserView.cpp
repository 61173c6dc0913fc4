// The browser's view of its page: layout for the window's width, the vertical scroll bar and
// painting.
#include "WebBrowserControl.h"

#include <pravane/user/Guards.h>

#include <algorithm>

namespace {

// One notch of a mouse wheel, in WM_MOUSEWHEEL units.
constexpr int kWheelDelta = 120;

} // namespace

namespace outside {

void BrowserControl::LayOut()
{
    // Showing or hiding the scroll bar resizes the client area, which comes back here.
    if (m_inLayout)
        return;
    m_inLayout = true;
    RECT rc {};
    {
        const user::WindowDC dc(m_hwnd);
        GetClientRect(m_hwnd, &rc);
        m_layout = LayOutPage(m_doc, dc.Get(), m_fonts, rc.right);
        const bool needBar = m_layout.height > rc.bottom;
        const bool hasBar = (GetWindowLongA(m_hwnd, GWL_STYLE) & WS_VSCROLL) != 0;
        if (needBar != hasBar) {
            ShowScrollBar(m_hwnd, SB_VERT, needBar);
            GetClientRect(m_hwnd, &rc);
            m_layout = LayOutPage(m_doc, dc.Get(), m_fonts, rc.right);
        }
    }
    SCROLLINFO si {};
    si.cbSize = sizeof(si);
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = 0;
    si.nMax = std::max(0, m_layout.height - 1);
    si.nPage = static_cast<UINT>(std::max<LONG>(0, rc.bottom));
    m_scrollY = std::clamp(m_scrollY, 0, std::max(0, m_layout.height - static_cast<int>(rc.bottom)));
    si.nPos = m_scrollY;
    SetScrollInfo(m_hwnd, SB_VERT, &si, TRUE);
    m_inLayout = false;
}

void BrowserControl::ScrollTo(int y)
{
    RECT rc {};
    GetClientRect(m_hwnd, &rc);
    y = std::clamp(y, 0, std::max(0, m_layout.height - static_cast<int>(rc.bottom)));
    if (y == m_scrollY)
        return;
    m_scrollY = y;
    SetScrollPos(m_hwnd, SB_VERT, y, TRUE);
    InvalidateRect(m_hwnd, nullptr, FALSE);
}

void BrowserControl::OnPaint()
{
    const user::PaintDC paint(m_hwnd);
    if (!paint)
        return;
    RECT rc {};
    GetClientRect(m_hwnd, &rc);
    PaintPage(paint.Get(), m_layout, m_fonts, rc, m_scrollY);
}

void BrowserControl::OnSize()
{
    LayOut();
    InvalidateRect(m_hwnd, nullptr, FALSE);
}

void BrowserControl::OnVScroll(int code)
{
    RECT rc {};
    GetClientRect(m_hwnd, &rc);
    const int line = 16;
    const int page = std::max(line, static_cast<int>(rc.bottom) - line);
    switch (code) {
    case SB_LINEUP:
        ScrollTo(m_scrollY - line);
        break;
    case SB_LINEDOWN:
        ScrollTo(m_scrollY + line);
        break;
    case SB_PAGEUP:
        ScrollTo(m_scrollY - page);
        break;
    case SB_PAGEDOWN:
        ScrollTo(m_scrollY + page);
        break;
    case SB_TOP:
        ScrollTo(0);
        break;
    case SB_BOTTOM:
        ScrollTo(m_layout.height);
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
        SCROLLINFO si {};
        si.cbSize = sizeof(si);
        si.fMask = SIF_TRACKPOS;
        if (GetScrollInfo(m_hwnd, SB_VERT, &si))
            ScrollTo(si.nTrackPos);
        break;
    }
    default:
        break;
    }
}

void BrowserControl::OnMouseWheel(int delta)
{
    // Three lines per notch, as the platform's default.
    ScrollTo(m_scrollY - delta / kWheelDelta * 3 * 16);
}

} // namespace outside
