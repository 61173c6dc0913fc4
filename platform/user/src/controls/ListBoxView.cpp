// The list box class: the layout of its items, which painting and hit testing share, scrolling,
// painting, and selection by mouse and keyboard.
#include "controls/ListBox.h"

#include "controls/ControlClasses.h"

#include <win32/Input.h>
#include <win32/Keyboard.h>
#include <win32/ScrollBars.h>
#include <win32/SystemMetrics.h>

#include <pravane/gdi/Rects.h>

#include <algorithm>

namespace user {

int ListBox::RowsPerPage() const
{
    const RECT rc = ClientRect();
    return std::max(1, static_cast<int>(gdi::Height(rc)) / std::max(1, m_itemHeight));
}

int ListBox::ItemHeight(int index) const
{
    if ((GetStyle() & LBS_OWNERDRAWVARIABLE) && m_model.Valid(index) && m_model.Item(index).height > 0)
        return m_model.Item(index).height;
    return m_itemHeight;
}

RECT ListBox::ItemRect(int index) const
{
    if (IsMultiColumn()) {
        const int rows = RowsPerPage();
        const int offset = index - m_top;
        const int column = offset >= 0 ? offset / rows : -1 - (-offset - 1) / rows;
        const int row = offset - column * rows;
        const int x = column * m_columnWidth;
        return { x, row * m_itemHeight, x + m_columnWidth, (row + 1) * m_itemHeight };
    }
    int y = 0;
    if (index >= m_top) {
        for (int i = m_top; i < index; ++i)
            y += ItemHeight(i);
    } else {
        for (int i = index; i < m_top; ++i)
            y -= ItemHeight(i);
    }
    return { 0, y, ClientRect().right, y + ItemHeight(index) };
}

int ListBox::ItemAt(POINT pt) const
{
    const RECT client = ClientRect();
    for (int i = m_top; i < m_model.Count(); ++i) {
        const RECT rc = ItemRect(i);
        if (Contains(rc, pt))
            return i;
        if (rc.top >= client.bottom && !IsMultiColumn())
            break;
    }
    return -1;
}

void ListBox::UpdateScrollBar()
{
    const DWORD style = GetStyle();
    const bool vertical = !IsMultiColumn();
    if (!(style & (vertical ? WS_VSCROLL : WS_HSCROLL)))
        return;
    const int rows = RowsPerPage();
    SCROLLINFO si {};
    si.cbSize = sizeof si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | ((style & LBS_DISABLENOSCROLL) ? SIF_DISABLENOSCROLL : 0);
    if (vertical) {
        si.nMax = std::max(0, m_model.Count() - 1);
        si.nPage = static_cast<UINT>(rows);
        si.nPos = m_top;
    } else {
        si.nMax = std::max(0, (m_model.Count() - 1) / rows);
        si.nPage = 1;
        si.nPos = m_top / rows;
    }
    SetScrollInfo(m_hwnd, vertical ? SB_VERT : SB_HORZ, &si, TRUE);
}

void ListBox::SetTop(int top)
{
    const int count = m_model.Count();
    const int rows = RowsPerPage();
    top = IsMultiColumn() ? top / rows * rows : std::min(top, std::max(0, count - rows));
    top = std::clamp(top, 0, std::max(0, count - 1));
    if (top == m_top)
        return;
    m_top = top;
    UpdateScrollBar();
    Invalidate();
}

void ListBox::EnsureVisible(int index)
{
    if (!m_model.Valid(index))
        return;
    const RECT client = ClientRect();
    const int rows = RowsPerPage();
    if (IsMultiColumn()) {
        const int columns = std::max(1, static_cast<int>(client.right) / std::max(1, m_columnWidth));
        if (index < m_top)
            SetTop(index);
        else if (index >= m_top + rows * columns)
            SetTop(index - rows * (columns - 1));
        return;
    }
    if (index < m_top)
        SetTop(index);
    else if (ItemRect(index).bottom > client.bottom)
        SetTop(index - rows + 1);
}

void ListBox::Scroll(UINT code, UINT pos)
{
    const int rows = IsMultiColumn() ? RowsPerPage() : 1;
    const int page = IsMultiColumn() ? rows : RowsPerPage();
    switch (code) {
    case SB_LINEUP:
        SetTop(m_top - rows);
        break;
    case SB_LINEDOWN:
        SetTop(m_top + rows);
        break;
    case SB_PAGEUP:
        SetTop(m_top - page);
        break;
    case SB_PAGEDOWN:
        SetTop(m_top + page);
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        SetTop(static_cast<int>(pos) * rows);
        break;
    }
}

void ListBox::DrawItem(HDC hdc, int index, const RECT& rc)
{
    const bool selected = m_model.IsSelected(index);
    const bool focus = m_focused && index == m_model.Caret();
    if (IsOwnerDraw()) {
        SendDrawItem(ODT_LISTBOX, static_cast<UINT>(index),
            (selected ? ODS_SELECTED : 0) | (focus ? ODS_FOCUS : 0) | (IsEnabled() ? 0 : ODS_DISABLED), hdc,
            rc, m_model.Item(index).data);
        return;
    }
    if (selected) {
        FillSysColor(hdc, rc, COLOR_HIGHLIGHT);
        SetTextColor(hdc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    } else {
        SetTextColor(hdc, GetSysColor(IsEnabled() ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
    }
    const std::string& text = m_model.Item(index).text;
    RECT textRect = rc;
    textRect.left += 2;
    SetBkMode(hdc, TRANSPARENT);
    DrawTextA(hdc, text.c_str(), static_cast<int>(text.size()), &textRect,
        DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_EXPANDTABS);
    if (focus)
        DrawFocusRect(hdc, &rc);
}

void ListBox::OnDraw(HDC hdc, const RECT& client)
{
    HBRUSH background = ControlColor(hdc, WM_CTLCOLORLISTBOX);
    FillRect(hdc, &client, background);
    // The owner draws items on request and may change the list meanwhile: the count is read
    // again for each item.
    for (int i = m_top; i < m_model.Count() && !IsDestroyed(); ++i) {
        const RECT rc = ItemRect(i);
        if (rc.left >= client.right || (!IsMultiColumn() && rc.top >= client.bottom))
            break;
        DrawItem(hdc, i, rc);
    }
    if (m_focused && m_model.Count() == 0) {
        RECT first { 0, 0, client.right, m_itemHeight };
        DrawFocusRect(hdc, &first);
    }
}

void ListBox::NotifySelChange(bool changed)
{
    if (changed && (Notifies() || IsComboBoxPart(m_hwnd)))
        NotifyParent(LBN_SELCHANGE);
}

void ListBox::OnKeyDown(UINT vk, UINT, UINT)
{
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    const bool control = GetKeyState(VK_CONTROL) < 0;
    const int caret
        = std::max(m_model.Caret(), m_model.Mode() == SelectionMode::Single ? m_model.CurSel() : -1);
    const int rows = RowsPerPage();
    int target = caret;
    switch (vk) {
    case VK_UP:
        target = caret - 1;
        break;
    case VK_DOWN:
        target = caret + 1;
        break;
    case VK_LEFT:
        target = IsMultiColumn() ? caret - rows : caret - 1;
        break;
    case VK_RIGHT:
        target = IsMultiColumn() ? caret + rows : caret + 1;
        break;
    case VK_PRIOR:
        target = caret - rows + 1;
        break;
    case VK_NEXT:
        target = caret + rows - 1;
        break;
    case VK_HOME:
        target = 0;
        break;
    case VK_END:
        target = m_model.Count() - 1;
        break;
    case VK_SPACE: {
        const bool changed = m_model.ToggleCaret();
        NotifySelChange(changed);
        Invalidate();
        return;
    }
    default:
        return;
    }
    if (caret < 0 && (vk == VK_UP || vk == VK_DOWN))
        target = 0;
    const bool changed = m_model.MoveCaret(target, shift, control);
    EnsureVisible(m_model.Caret());
    Invalidate();
    NotifySelChange(changed);
}

void ListBox::OnChar(UINT ch, UINT, UINT)
{
    const char typed = static_cast<char>(ch);
    if (!HasStrings() || static_cast<unsigned char>(typed) < 0x20)
        return;
    const int found = m_model.FindPrefix(m_model.Caret(), std::string_view(&typed, 1));
    if (found < 0)
        return;
    const bool changed = m_model.MoveCaret(found, false, false);
    EnsureVisible(found);
    Invalidate();
    NotifySelChange(changed);
}

void ListBox::Click(UINT nFlags, POINT pt, ClickCount count)
{
    if (!IsComboBoxPart(m_hwnd))
        SetFocus(m_hwnd);
    if (IsDestroyed())
        return;
    const int index = ItemAt(pt);
    if (index < 0)
        return;
    const bool changed = m_model.ClickItem(index, (nFlags & MK_SHIFT) != 0, (nFlags & MK_CONTROL) != 0);
    Invalidate();
    NotifySelChange(changed);
    if (count == ClickCount::Double && (Notifies() || IsComboBoxPart(m_hwnd)) && !IsDestroyed())
        NotifyParent(LBN_DBLCLK);
}

void ListBox::OnLButtonUp(UINT, POINT)
{
    if (IsComboBoxPart(m_hwnd))
        NotifyParent(kComboListClicked);
}

void ListBox::OnSelectionCancelled()
{
    if (Notifies() || IsComboBoxPart(m_hwnd))
        NotifyParent(LBN_SELCANCEL);
}

int ListBox::OnMouseActivate(HWND, UINT, UINT)
{
    // A combo box's dropped list takes clicks without taking the activation.
    return IsComboBoxPart(m_hwnd) ? MA_NOACTIVATE : static_cast<int>(Default());
}

void ListBox::OnSetFocus(HWND hwndOld)
{
    ControlWindow::OnSetFocus(hwndOld);
    if (Notifies())
        NotifyParent(LBN_SETFOCUS);
}

void ListBox::OnKillFocus(HWND hwndNew)
{
    ControlWindow::OnKillFocus(hwndNew);
    if (Notifies())
        NotifyParent(LBN_KILLFOCUS);
}

} // namespace user
