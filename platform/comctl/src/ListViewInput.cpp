// The list view's input: clicks and keys that select, focus and begin editing, with the focus
// notifications, and scrolling by lines with the scroll bar kept in step.
#include "ListView.h"

#include "ScrollTrack.h"

#include <win32/Keyboard.h>
#include <win32/SystemMetrics.h>

#include <algorithm>
#include <memory>

namespace comctl {

namespace {

bool ShiftDown()
{
    return GetKeyState(VK_SHIFT) < 0;
}
bool ControlDown()
{
    return GetKeyState(VK_CONTROL) < 0;
}

} // namespace

void ListView::SelectByUser(int index, Extend extend)
{
    if (!m_model.Valid(index))
        return;
    if (GetStyle() & LVS_SINGLESEL)
        extend = Extend::No;
    switch (extend) {
    case Extend::No:
        DeselectAllBut(index);
        m_anchor = index;
        MoveFocus(index);
        ChangeState(index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        break;
    case Extend::Toggle:
        m_anchor = index;
        MoveFocus(index);
        ChangeState(
            index, (m_model.Item(index).state ^ LVIS_SELECTED) | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        break;
    case Extend::Range: {
        const int anchor = m_model.Valid(m_anchor) ? m_anchor : index;
        const int low = std::min(anchor, index), high = std::max(anchor, index);
        for (int i = 0; i < m_model.Count() && !IsDestroyed(); ++i)
            if (i < low || i > high)
                ChangeState(i, 0, LVIS_SELECTED);
        for (int i = low; i <= high && !IsDestroyed() && i < m_model.Count(); ++i)
            if (i != index)
                ChangeState(i, LVIS_SELECTED, LVIS_SELECTED);
        MoveFocus(index);
        ChangeState(index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        break;
    }
    }
    if (!IsDestroyed())
        EnsureVisible(index);
}

void ListView::OnSize(UINT, int, int)
{
    ScrollTo(m_scroll);
    UpdateScrollBars();
    Invalidate();
}

void ListView::OnSetFocus(HWND)
{
    m_focused = true;
    Invalidate();
    user::NoteFocusInDialog(m_hwnd);
    NotifySimple(NM_SETFOCUS);
}

void ListView::OnKillFocus(HWND)
{
    m_focused = false;
    Invalidate();
    NotifySimple(NM_KILLFOCUS);
}

void ListView::OnLButtonDown(UINT flags, POINT pt)
{
    const bool hadFocus = GetFocus() == m_hwnd;
    if (!hadFocus)
        SetFocus(m_hwnd);
    if (IsDestroyed())
        return;
    UINT where = 0;
    const int index = Layout().HitTest(pt, m_model.Count(), where);
    if (index < 0) {
        if (!(flags & (MK_SHIFT | MK_CONTROL)))
            DeselectAllBut(-1);
    } else {
        // A click on the label of the one selected, focused item begins editing it.
        const UINT state = m_model.Item(index).state;
        const bool wasCurrent
            = (state & LVIS_SELECTED) && (state & LVIS_FOCUSED) && m_model.SelectedCount() == 1;
        SelectByUser(index,
            (flags & MK_SHIFT)         ? Extend::Range
                : (flags & MK_CONTROL) ? Extend::Toggle
                                       : Extend::No);
        if (!IsDestroyed() && hadFocus && wasCurrent && where == LVHT_ONITEMLABEL
            && !(flags & (MK_SHIFT | MK_CONTROL)) && (GetStyle() & LVS_EDITLABELS)) {
            OnEditLabel(index);
            return;
        }
    }
    if (!IsDestroyed())
        NotifySimple(NM_CLICK);
}

void ListView::OnLButtonDblClk(UINT flags, POINT pt)
{
    OnLButtonDown(flags, pt);
    if (!IsDestroyed() && !m_edit)
        NotifySimple(NM_DBLCLK);
}

void ListView::OnRButtonDown(UINT, POINT pt)
{
    SetFocus(m_hwnd);
    if (IsDestroyed())
        return;
    UINT where = 0;
    const int index = Layout().HitTest(pt, m_model.Count(), where);
    if (index >= 0 && !(m_model.Item(index).state & LVIS_SELECTED))
        SelectByUser(index, Extend::No);
    if (!IsDestroyed())
        NotifySimple(NM_RCLICK);
}

void ListView::OnKeyDown(UINT vk, UINT, UINT)
{
    NMLVKEYDOWN key {};
    key.wVKey = static_cast<WORD>(vk);
    NotifyParent(key.hdr, LVN_KEYDOWN);
    if (IsDestroyed())
        return;
    const int focus = m_model.Next(-1, LVIS_FOCUSED);
    switch (vk) {
    case VK_F2:
        if ((GetStyle() & LVS_EDITLABELS) && focus >= 0)
            OnEditLabel(focus);
        return;
    case VK_SPACE:
        if (focus >= 0)
            SelectByUser(focus, ControlDown() ? Extend::Toggle : Extend::No);
        return;
    case VK_RETURN:
        NotifySimple(NM_RETURN);
        return;
    }
    const int next = Layout().Neighbour(focus, vk, m_model.Count());
    if (next < 0 || (next == focus && vk != VK_HOME && vk != VK_END && focus >= 0))
        return;
    if (ControlDown()) {
        // Ctrl moves the focus alone.
        MoveFocus(next);
        ChangeState(next, LVIS_FOCUSED, LVIS_FOCUSED);
        if (!IsDestroyed())
            EnsureVisible(next);
        return;
    }
    SelectByUser(next, ShiftDown() ? Extend::Range : Extend::No);
}

void ListView::ScrollTo(int line)
{
    const ListViewLayout layout = Layout();
    const int lines = layout.LinesFor(m_model.Count());
    line = std::clamp(line, 0, std::max(0, lines - layout.LinesPerPage()));
    if (line == m_scroll)
        return;
    m_scroll = line;
    UpdateScrollBars();
    Invalidate();
}

void ListView::EnsureVisible(int index)
{
    const ListViewLayout layout = Layout();
    const int line = layout.LineOf(index);
    if (line < m_scroll)
        ScrollTo(line);
    else if (line >= m_scroll + layout.LinesPerPage())
        ScrollTo(line - layout.LinesPerPage() + 1);
}

void ListView::OnScrollBar(UINT code, int bar)
{
    const ListViewLayout layout = Layout();
    if ((bar == SB_VERT) != layout.FlowsInRows())
        return;
    const int page = layout.LinesPerPage();
    switch (code) {
    case SB_LINEUP:
        ScrollTo(m_scroll - 1);
        break;
    case SB_LINEDOWN:
        ScrollTo(m_scroll + 1);
        break;
    case SB_PAGEUP:
        ScrollTo(m_scroll - page);
        break;
    case SB_PAGEDOWN:
        ScrollTo(m_scroll + page);
        break;
    case SB_TOP:
        ScrollTo(0);
        break;
    case SB_BOTTOM:
        ScrollTo(layout.LinesFor(m_model.Count()));
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        ScrollTo(TrackPosition(m_hwnd, bar));
        break;
    }
}

void ListView::UpdateScrollBars()
{
    // Showing a bar resizes the client area, which comes back here through WM_SIZE.
    if ((GetStyle() & LVS_NOSCROLL) || m_updatingScrollBars)
        return;
    const auto restore = [](bool* flag) { *flag = false; };
    m_updatingScrollBars = true;
    const std::unique_ptr<bool, decltype(restore)> guard(&m_updatingScrollBars, restore);
    const ListViewLayout layout = Layout();
    const int lines = layout.LinesFor(m_model.Count());
    const int page = layout.LinesPerPage();
    const int bar = layout.FlowsInRows() ? SB_VERT : SB_HORZ;
    ShowScrollBar(m_hwnd, bar == SB_VERT ? SB_HORZ : SB_VERT, FALSE);
    ShowScrollBar(m_hwnd, bar, lines > page);
    SCROLLINFO si {};
    si.cbSize = sizeof si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMax = std::max(0, lines - 1);
    si.nPage = static_cast<UINT>(page);
    si.nPos = m_scroll;
    SetScrollInfo(m_hwnd, bar, &si, TRUE);
}

} // namespace comctl
