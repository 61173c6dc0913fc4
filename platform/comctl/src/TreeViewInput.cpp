// The tree view's input: clicks on buttons and labels, the start of a drag, the keys that walk
// and expand the rows, and scrolling by rows and sideways with the scroll bars kept in step.
#include "TreeView.h"

#include "ScrollTrack.h"

#include <pravane/gdi/Rects.h>

#include <win32/Keyboard.h>
#include <win32/Messages.h>
#include <win32/SystemMetrics.h>

#include <algorithm>

namespace comctl {

// Turns mouse, keyboard and scroll messages into selecting, expanding and scrolling. The scroll
// position is m_top in rows and m_left in pixels; ScrollTo and ScrollToX clamp a request, return
// if nothing changes, and otherwise update the bars and repaint. A left press goes through focus,
// hit test, button toggle or selection, drag watch, click notification and finally label editing.
// Notifications run parent code that may destroy the window, so handlers check IsDestroyed before
// carrying on with the tree.
void TreeView::EnsureVisible(TreeId id)
{
    // Expands every collapsed ancestor, then scrolls the row into view.
    for (TreeId up = m_model.Relative(id, TVGN_PARENT); up != kTreeRoot && m_model.Valid(up);
         up = m_model.Relative(up, TVGN_PARENT))
        if (!(m_model.Find(up)->state & TVIS_EXPANDED))
            Expand(up, TVE_EXPAND, Cause::Unknown);
    const int index = RowIndexOf(id, m_model.Rows());
    if (index < 0)
        return;
    // Scrolls by the least that shows the row: one above the view becomes the top row, one below
    // it the bottom row. With 10 rows per page and m_top 0, index 12 scrolls to 3, which shows
    // rows 3 to 12.
    if (index < m_top)
        ScrollTo(index);
    else if (index >= m_top + RowsPerPage())
        ScrollTo(index - RowsPerPage() + 1);
}

void TreeView::ScrollTo(int row)
{
    const int rows = static_cast<int>(m_model.Rows().size());
    // The highest top row is the one that fills the last page: 30 rows at 10 per page stop at 20.
    // The inner max keeps the upper bound at 0 when the rows fit on one page, as std::clamp needs
    // bounds in order.
    row = std::clamp(row, 0, std::max(0, rows - RowsPerPage()));
    if (row == m_top)
        return;
    m_top = row;
    UpdateScrollBar();
    Invalidate(FALSE);
}

void TreeView::ScrollToX(int left)
{
    const int width = static_cast<int>(gdi::Width(ClientRect()));
    left = std::clamp(left, 0, std::max(0, ContentWidth() - width));
    if (left == m_left)
        return;
    m_left = left;
    UpdateScrollBar();
    Invalidate(FALSE);
}

void TreeView::UpdateScrollBar()
{
    // Showing a bar resizes the client area, which comes back here through WM_SIZE.
    if (m_updatingScrollBar)
        return;
    m_updatingScrollBar = true;
    const int rows = static_cast<int>(m_model.Rows().size());
    const int wide = ContentWidth();
    // Each bar takes room from the other's direction: the second pass sees both settled.
    for (int pass = 0; pass < 2; ++pass) {
        ShowScrollBar(m_hwnd, SB_VERT, rows > RowsPerPage());
        ShowScrollBar(m_hwnd, SB_HORZ, wide > gdi::Width(ClientRect()));
    }
    SCROLLINFO si {};
    si.cbSize = sizeof si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    // A scroll bar's last position is nMax - nPage + 1, so nMax is the last row's index: 30 rows
    // with a page of 10 give 29 - 10 + 1 = 20, the same limit as in ScrollTo.
    si.nMax = std::max(0, rows - 1);
    si.nPage = static_cast<UINT>(RowsPerPage());
    si.nPos = m_top;
    SetScrollInfo(m_hwnd, SB_VERT, &si, TRUE);
    const int width = static_cast<int>(gdi::Width(ClientRect()));
    // The content may have narrowed or the client widened since m_left was set, so it is brought
    // back into range before it becomes the bar's position.
    m_left = std::clamp(m_left, 0, std::max(0, wide - width));
    si.nMax = std::max(0, wide - 1);
    si.nPage = static_cast<UINT>(std::max(width, 0));
    si.nPos = m_left;
    SetScrollInfo(m_hwnd, SB_HORZ, &si, TRUE);
    m_updatingScrollBar = false;
}

void TreeView::OnSize(UINT, int, int)
{
    // Clamps the old top row against the new height: with 30 rows and m_top 20, growing from 10 to
    // 15 rows per page moves the top to 15.
    ScrollTo(m_top);
    // ScrollTo returns early when the top row stays put, but the page sizes may still have
    // changed, so the bars are updated here as well.
    UpdateScrollBar();
    Invalidate(FALSE);
}

void TreeView::OnHScroll(UINT code, UINT, HWND)
{
    const int page = std::max(1, static_cast<int>(gdi::Width(ClientRect())));
    // Half an indent per step, 9 pixels at the default 19; the max keeps an indent of 0 or 1 from
    // making the arrows do nothing.
    const int line = std::max(1, m_indent / 2);
    switch (code) {
    case SB_LINELEFT:
        ScrollToX(m_left - line);
        break;
    case SB_LINERIGHT:
        ScrollToX(m_left + line);
        break;
    case SB_PAGELEFT:
        ScrollToX(m_left - page);
        break;
    case SB_PAGERIGHT:
        ScrollToX(m_left + page);
        break;
    case SB_LEFT:
        ScrollToX(0);
        break;
    case SB_RIGHT:
        // Deliberately past the end: ScrollToX clamps it to the last position that still fills the
        // client width.
        ScrollToX(ContentWidth());
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        ScrollToX(TrackPosition(m_hwnd, SB_HORZ));
        break;
    }
}

void TreeView::OnVScroll(UINT code, UINT, HWND)
{
    switch (code) {
    case SB_LINEUP:
        ScrollTo(m_top - 1);
        break;
    case SB_LINEDOWN:
        ScrollTo(m_top + 1);
        break;
    case SB_PAGEUP:
        ScrollTo(m_top - RowsPerPage());
        break;
    case SB_PAGEDOWN:
        ScrollTo(m_top + RowsPerPage());
        break;
    case SB_TOP:
        ScrollTo(0);
        break;
    case SB_BOTTOM:
        ScrollTo(static_cast<int>(m_model.Count()));
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        ScrollTo(TrackPosition(m_hwnd, SB_VERT));
        break;
    }
}

void TreeView::OnSetFocus(HWND)
{
    m_focused = true;
    Invalidate(FALSE);
    user::NoteFocusInDialog(m_hwnd);
    NotifySimple(NM_SETFOCUS);
}

void TreeView::OnKillFocus(HWND)
{
    m_focused = false;
    Invalidate(FALSE);
    NotifySimple(NM_KILLFOCUS);
}

void TreeView::BeginDragIfMoved(TreeId id, POINT pt)
{
    // Watches the mouse with the capture until the button comes up or the mouse leaves the
    // drag rectangle, which starts a drag.
    if (GetKeyState(VK_LBUTTON) >= 0)
        return; // a press sent by a program, with no button held to drag with
    const int cx = GetSystemMetrics(SM_CXDRAG), cy = GetSystemMetrics(SM_CYDRAG);
    // The right and bottom of a RECT are exclusive, so the extra 1 makes the margin equal on both
    // sides: with cx 4 and a press at x 100, 96 to 104 is still and 95 or 105 starts a drag.
    const RECT still { pt.x - cx, pt.y - cy, pt.x + cx + 1, pt.y + cy + 1 };
    SetCapture(m_hwnd);
    MSG msg {};
    // This nested loop dispatches the whole thread's messages, so a handler may destroy the tree
    // or take the capture; either ends the loop.
    while (!IsDestroyed() && GetCapture() == m_hwnd && GetMessageA(&msg, nullptr, 0, 0)) {
        if (msg.message == WM_LBUTTONUP || msg.message == WM_RBUTTONDOWN || msg.message == WM_KEYDOWN) {
            // The capture goes first, so the dispatched message's handler runs without it and
            // OnLButtonDown finds it released when it continues.
            ReleaseCapture();
            DispatchMessageA(&msg);
            return;
        }
        if (msg.message == WM_MOUSEMOVE && msg.hwnd == m_hwnd
            && !user::Contains(still, user::PointOf(msg.lParam))) {
            ReleaseCapture();
            NotifyTree(TVN_BEGINDRAGA, 0, 0, id, user::PointOf(msg.lParam));
            return;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    // GetMessage has taken WM_QUIT off the queue here, so it is posted again for the outer message
    // loop to end on.
    if (msg.message == WM_QUIT)
        PostQuitMessage(static_cast<int>(msg.wParam));
}

void TreeView::OnLButtonDown(UINT, POINT pt)
{
    const bool hadFocus = GetFocus() == m_hwnd;
    if (!hadFocus)
        SetFocus(m_hwnd);
    UINT where = 0;
    const TreeId id = HitTest(pt, where);
    if (IsDestroyed() || !id)
        return;
    if (where == TVHT_ONITEMBUTTON) {
        Expand(id, TVE_TOGGLE, Cause::Mouse);
        return;
    }
    if (!(where & TVHT_ONITEM))
        return;
    // Read before Select, which can make this item the caret.
    const bool wasCaret = id == m_caret;
    if (!Select(id, Cause::Mouse))
        return;
    if (!(GetStyle() & TVS_DISABLEDRAGDROP))
        BeginDragIfMoved(id, pt);
    if (IsDestroyed() || GetCapture() == m_hwnd)
        return;
    NotifySimple(NM_CLICK);
    // Editing needs a click on the label of an item that was already the caret in a tree that
    // already had the focus, so a first click only selects.
    if (!IsDestroyed() && hadFocus && wasCaret && where == TVHT_ONITEMLABEL && (GetStyle() & TVS_EDITLABELS))
        OnEditLabel(0, HandleOf(id));
}

void TreeView::OnLButtonDblClk(UINT, POINT pt)
{
    UINT where = 0;
    // Tested before NM_DBLCLK, so that rows the parent moves in its handler do not change which
    // item is toggled.
    const TreeId id = HitTest(pt, where);
    NotifySimple(NM_DBLCLK);
    if (!IsDestroyed() && id && (where & (TVHT_ONITEM | TVHT_ONITEMBUTTON)))
        Expand(id, TVE_TOGGLE, Cause::Mouse);
}

void TreeView::OnRButtonDown(UINT, POINT pt)
{
    SetFocus(m_hwnd);
    UINT where = 0;
    const TreeId id = HitTest(pt, where);
    if (IsDestroyed())
        return;
    // A right click marks the item as the drop target while the parent answers it.
    const TreeId before = m_dropTarget;
    if (id)
        SetDropTarget(id);
    NotifySimple(NM_RCLICK);
    if (!IsDestroyed())
        SetDropTarget(before);
}

void TreeView::OnKeyDown(UINT vk, UINT, UINT)
{
    NMTVKEYDOWN key {};
    key.wVKey = static_cast<WORD>(vk);
    NotifyParent(key.hdr, TVN_KEYDOWN);
    if (IsDestroyed())
        return;
    // Taken after TVN_KEYDOWN, whose handler may add, remove or expand items.
    const std::vector<TreeRow> rows = m_model.Rows();
    if (rows.empty())
        return;
    const int last = static_cast<int>(rows.size()) - 1;
    const int at = RowIndexOf(m_caret, rows);
    // Clamping lets the keys overshoot: with last 9, a page step from 8 to 17 selects row 9, and
    // Up on row 0 stays there. If the caret has no row, at is negative and Down selects row 0.
    const auto rowId = [&](int index) { return rows[static_cast<size_t>(std::clamp(index, 0, last))].id; };
    const TreeNode* caret = m_model.Find(m_caret);
    switch (vk) {
    case VK_UP:
        Select(rowId(at < 0 ? 0 : at - 1), Cause::Keyboard);
        break;
    case VK_DOWN:
        Select(rowId(at + 1), Cause::Keyboard);
        break;
    case VK_HOME:
        Select(rowId(0), Cause::Keyboard);
        break;
    case VK_END:
        Select(rowId(last), Cause::Keyboard);
        break;
    case VK_PRIOR:
        // Moves one row less than a page, so a row of the old view stays as context: 9 rows for a
        // page of 10, and at least 1 in a very low window.
        Select(rowId(at - std::max(1, RowsPerPage() - 1)), Cause::Keyboard);
        break;
    case VK_NEXT:
        Select(rowId(at + std::max(1, RowsPerPage() - 1)), Cause::Keyboard);
        break;
    case VK_LEFT:
        // Left works in two steps: an expanded item collapses, and otherwise the selection goes to
        // its parent. An item at the top level has kTreeRoot as parent, which is not selectable,
        // so nothing happens.
        if (caret && (caret->state & TVIS_EXPANDED))
            Expand(m_caret, TVE_COLLAPSE, Cause::Keyboard);
        else if (caret && caret->parent != kTreeRoot)
            Select(caret->parent, Cause::Keyboard);
        break;
    case VK_RIGHT:
        // The mirror of Left: a collapsed item expands first, and a further press moves to its
        // first child if it has one.
        if (caret && !(caret->state & TVIS_EXPANDED))
            Expand(m_caret, TVE_EXPAND, Cause::Keyboard);
        else if (caret && !caret->children.empty())
            Select(caret->children.front(), Cause::Keyboard);
        break;
    case VK_ADD:
        Expand(m_caret, TVE_EXPAND, Cause::Keyboard);
        break;
    case VK_SUBTRACT:
        Expand(m_caret, TVE_COLLAPSE, Cause::Keyboard);
        break;
    case VK_F2:
        if ((GetStyle() & TVS_EDITLABELS) && m_caret)
            OnEditLabel(0, HandleOf(m_caret));
        break;
    case VK_RETURN:
        NotifySimple(NM_RETURN);
        break;
    }
}

} // namespace comctl
