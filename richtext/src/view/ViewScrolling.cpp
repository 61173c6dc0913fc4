// The view's scroll rectangle and scroll bars, the scroll messages, moving the window's pixels
// and resizing.
#include <jvword32/DProcessor.h>

#include "ScrollBars.h"
#include "ViewDC.h"

#include <jvword32/DWord.h>

#include <windows.h>

#include <pravane/gdi/Rects.h>

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kLineStep = 20;
constexpr int kLeastPage = 50;
// Scroll-bar modes: 1 both bars follow the content, 2 both stay reset and the view unscrolled;
// any other value shows each bar while the content exceeds the view.
constexpr int kBarsFollowContent = 1;
constexpr int kBarsReset = 2;

} // namespace

void DProcessor::SetScrollRect(RECT rect)
{
    m_rcScroll = rect;
    DWord* main = GetMainWord();
    if (!main)
        return;
    if (m_hWnd && IsScrollable(main)) {
        if (m_nScrollBarMode == kBarsFollowContent || m_bFocusGained) {
            SetScrollBar(1, 1);
        } else if (m_nScrollBarMode == kBarsReset) {
            ResetScrollBar(1, 1);
        } else {
            SIZE content {};
            main->GetContentSize(&content, nullptr, 0);
            content = richtext::ScrolledExtent(*main, content);
            const bool wide = content.cx > std::abs(gdi::Width(rect));
            const bool tall = content.cy > std::abs(gdi::Height(rect));
            SetScrollBar(wide, tall);
            ResetScrollBar(!wide, !tall);
        }
    }
    const richtext::ViewDC held(*this); // one DC for the whole caret update
    m_caret.Update(nullptr, nullptr, 0);
}

void DProcessor::GetScrollRect(RECT* rect) const
{
    if (rect)
        *rect = m_rcScroll;
}

void DProcessor::SetScrollBar(int horizontal, int vertical)
{
    if (m_bScrollBarFixed || (!horizontal && !vertical))
        return;
    const int width = std::abs(gdi::Width(m_rcScroll));
    const int height = std::abs(gdi::Height(m_rcScroll));
    SIZE content {};
    GetContentSize(GetMainWord(), &content, nullptr, 0);
    if (DWord* main = GetMainWord())
        content = richtext::ScrolledExtent(*main, content);
    if (horizontal)
        richtext::SetContentScrollBar(m_hWnd, SB_HORZ, width, content.cx, m_nXScroll);
    if (vertical)
        richtext::SetContentScrollBar(m_hWnd, SB_VERT, height, content.cy, m_nYScroll);
    m_nScrollLine = kLineStep;
    m_nXScrollPage = std::max(width, kLeastPage);
    m_nYScrollPage = std::max(height, kLeastPage);
}

void DProcessor::ResetScrollBar(int horizontal, int vertical)
{
    if (m_bScrollBarFixed || (!horizontal && !vertical))
        return;
    if (horizontal)
        richtext::ResetContentScrollBar(m_hWnd, SB_HORZ);
    if (vertical)
        richtext::ResetContentScrollBar(m_hWnd, SB_VERT);
    if (m_nScrollBarMode == kBarsReset)
        m_nXScroll = m_nYScroll = 0;
}

LRESULT DProcessor::OnScroll(int bar, WPARAM wParam)
{
    const int line = m_nScrollLine;
    const int page = bar ? m_nYScrollPage : m_nXScrollPage;
    SCROLLINFO info { sizeof(SCROLLINFO), SIF_RANGE | SIF_TRACKPOS, 0, 0, 0, 0, 0 };
    GetScrollInfo(m_hWnd, bar ? SB_VERT : SB_HORZ, &info);
    const int extent = bar ? std::abs(gdi::Height(m_rcScroll)) : std::abs(gdi::Width(m_rcScroll));
    // The view never scrolls past the end of the content: the last position shows its end.
    const int last = std::max(0, info.nMax - extent);
    const int old = bar ? m_nYScroll : m_nXScroll;
    int position = old;
    switch (LOWORD(wParam)) {
    case SB_LINEUP:
        position = position >= line ? position - line : 0;
        break;
    case SB_LINEDOWN:
        if (position < last)
            position = std::min(position + line, last);
        break;
    case SB_PAGEUP:
        position = position >= page ? position - page : 0;
        break;
    case SB_PAGEDOWN:
        if (position < last) {
            // Whole lines, as many as fit in the page.
            for (int amount = 0; position <= last && amount <= page - line; amount += line)
                position += line;
            position = std::min(position, last);
        }
        break;
    case SB_THUMBPOSITION:
        // The 32-bit tracking position: the message's 16 bits cannot reach a long document's end.
        position = std::clamp(info.nTrackPos, 0, last);
        break;
    default:
        break;
    }
    if (position != old) {
        m_caret.Hide();
        ScrollWindow(GetCurrentWord(), bar, position, old - position);
    }
    return 0;
}

void DProcessor::ScrollWindow(DWord* flow, int bar, int position, int shift)
{
    m_caret.Hide();
    (bar == 1 ? m_nYScroll : m_nXScroll) = position;
    if (m_hWnd) {
        SetScrollPos(m_hWnd, bar == 1 ? SB_VERT : SB_HORZ, position, TRUE);
        if (shift != 0 && flow && flow->CanBlitScroll()) {
            const int dx = bar == 1 ? 0 : shift;
            const int dy = bar == 1 ? shift : 0;
            ScrollWindowEx(m_hWnd, dx, dy, nullptr, nullptr, nullptr, nullptr, SW_INVALIDATE | SW_ERASE);
        } else {
            InvalidateRect(m_hWnd, nullptr, TRUE);
        }
        // The uncovered part is painted now, before the caret shows again over it.
        UpdateWindow(m_hWnd);
    }
    m_caret.BeforeUpdate(bar, shift);
    m_caret.Show();
}

void DProcessor::Resize(RECT* rect, int redraw)
{
    RECT r = rect ? *rect : RECT {};
    DWord* main = GetMainWord();
    if (main && rect && m_hWnd && IsScrollable(main)) {
        // Room for the bars that are not there yet: the view shows both (disabled while the
        // content fits) at the window's right and bottom edges, and without the room the last
        // line would stand under the horizontal bar, out of reach of the keys and the scroll.
        const LONG style = GetWindowLongA(m_hWnd, GWL_STYLE);
        if (!(style & WS_VSCROLL))
            r.right = std::max(r.right - GetSystemMetrics(SM_CXVSCROLL), r.left + 1);
        if (!(style & WS_HSCROLL))
            r.bottom = std::max(r.bottom - GetSystemMetrics(SM_CYHSCROLL), r.top + 1);
    }
    SetScrollRect(r);
    MakeCurrentViewOfEveryFlow();
    if (main)
        main->Resize(&r, redraw);
}
