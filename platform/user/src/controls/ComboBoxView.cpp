// The combo box class: its layout and painting, the drop-down list, the mouse, the keyboard,
// the focus, and the notifications of its list and edit.
#include "controls/ComboBox.h"

#include <win32/Input.h>
#include <win32/Keyboard.h>
#include <win32/SystemMetrics.h>

#include <pravane/gdi/Rects.h>

#include <algorithm>

namespace user {

namespace {

int ButtonWidth()
{
    return GetSystemMetrics(SM_CXVSCROLL);
}

} // namespace

ComboLayout LayoutCombo(const RECT& client, int fieldHeight, bool simple)
{
    ComboLayout l {};
    l.field = { 0, 0, client.right, fieldHeight + 2 * kComboBorder };
    const int buttonLeft = l.field.right - kComboBorder - ButtonWidth();
    if (!simple)
        l.button = { buttonLeft, kComboBorder, l.field.right - kComboBorder, l.field.bottom - kComboBorder };
    l.item = { kComboBorder, kComboBorder, buttonLeft, l.field.bottom - kComboBorder };
    const int editRight = simple ? l.field.right - kComboBorder : buttonLeft;
    l.edit = { kComboBorder + 1, kComboBorder, std::max(kComboBorder + 1, editRight),
        kComboBorder + fieldHeight };
    const int listTop = l.field.bottom;
    l.list = { 0, listTop, client.right, std::max(listTop, static_cast<int>(client.bottom)) };
    return l;
}

std::string ComboBox::SelectedText() const
{
    const int sel = static_cast<int>(ToList<LB_GETCURSEL>(0, 0));
    if (sel < 0)
        return {};
    const int length = static_cast<int>(ToList<LB_GETTEXTLEN>(static_cast<WPARAM>(sel), 0));
    std::string text(static_cast<size_t>(std::max(length, 0)) + sizeof(ULONG_PTR), '\0');
    ToList<LB_GETTEXT>(static_cast<WPARAM>(sel), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(std::max(length, 0)));
    return text;
}

// The field shows the list's current item.
void ComboBox::ShowSelection()
{
    if (m_edit) {
        SetWindowTextA(m_edit, SelectedText().c_str());
        // The edit's EN_UPDATE and EN_CHANGE reach the parent, which may destroy the combo.
        if (IsDestroyed())
            return;
        SendMessageA(m_edit, EM_SETSEL, 0, -1);
    }
    Invalidate(FALSE);
}

void ComboBox::ShowDropDown(bool show)
{
    if (IsSimple() || m_dropped == show || !m_list)
        return;
    if (show) {
        NotifyParent(CBN_DROPDOWN);
        if (IsDestroyed())
            return;
        RECT rc;
        GetWindowRect(m_hwnd, &rc);
        const int count = static_cast<int>(ToList<LB_GETCOUNT>(0, 0));
        const int itemHeight = static_cast<int>(ToList<LB_GETITEMHEIGHT>(0, 0));
        const int wanted = std::max(1, count) * std::max(1, itemHeight) + 2;
        const int height
            = (GetStyle() & CBS_NOINTEGRALHEIGHT) ? m_listHeight : std::min(wanted, m_listHeight);
        m_dropped = true;
        SetWindowPos(m_list, HWND_TOP, rc.left, rc.bottom, gdi::Width(rc), std::max(height, itemHeight + 2),
            SWP_SHOWWINDOW | SWP_NOACTIVATE);
        const int sel = static_cast<int>(ToList<LB_GETCURSEL>(0, 0));
        if (sel >= 0)
            ToList<LB_SETCARETINDEX>(static_cast<WPARAM>(sel), 0);
    } else {
        m_dropped = false;
        ShowWindow(m_list, SW_HIDE);
        Invalidate(FALSE);
        NotifyParent(CBN_CLOSEUP);
    }
    Invalidate(FALSE);
}

void ComboBox::OnDraw(HDC hdc, const RECT& client)
{
    const ComboLayout layout = LayoutCombo(client, m_fieldHeight, IsSimple());
    RECT field = layout.field;
    const bool enabled = IsEnabled();
    HBRUSH background = ControlColor(hdc, m_edit || !enabled ? WM_CTLCOLOREDIT : WM_CTLCOLORLISTBOX);
    DrawEdge(hdc, &field, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    FillRect(hdc, &field, background);
    if (!IsSimple()) {
        DrawButtonFace(hdc, layout.button, m_dropped);
        DrawArrow(
            hdc, m_dropped ? Offset(layout.button, 1, 1) : layout.button, ArrowDirection::Down, enabled);
    }
    if (m_edit)
        return;
    const int sel = static_cast<int>(ToList<LB_GETCURSEL>(0, 0));
    if (GetStyle() & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) {
        const ULONG_PTR data
            = sel >= 0 ? static_cast<ULONG_PTR>(ToList<LB_GETITEMDATA>(static_cast<WPARAM>(sel), 0)) : 0;
        SendDrawItem(ODT_COMBOBOX, static_cast<UINT>(sel),
            ODS_COMBOBOXEDIT | (m_focused && !m_dropped ? ODS_SELECTED | ODS_FOCUS : 0)
                | (enabled ? 0 : ODS_DISABLED),
            hdc, layout.item, data);
        return;
    }
    const RECT inner = Inflate(layout.item, -1, -1);
    if (m_focused && !m_dropped) {
        FillSysColor(hdc, inner, COLOR_HIGHLIGHT);
        SetTextColor(hdc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    }
    DrawControlText(hdc, SelectedText(), Inflate(inner, -1, 0),
        DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, enabled);
    if (m_focused && !m_dropped)
        DrawFocusRect(hdc, &inner);
}

void ComboBox::OnLButtonDown(UINT, POINT pt)
{
    SetFocus(m_hwnd);
    if (IsDestroyed())
        return;
    if (!IsSimple() && (IsDropList() || Contains(Layout().button, pt)))
        ShowDropDown(!m_dropped);
}

void ComboBox::OnKeyDown(UINT vk, UINT, UINT)
{
    switch (vk) {
    case VK_F4:
        if (!m_extendedUI)
            ShowDropDown(!m_dropped);
        return;
    case VK_DOWN:
        if (m_extendedUI && !m_dropped) {
            ShowDropDown(true);
            return;
        }
        break;
    case VK_RETURN:
    case VK_ESCAPE:
        if (m_dropped) {
            if (vk == VK_RETURN)
                NotifyParent(CBN_SELENDOK);
            else
                ToList<kListSelectionCancelled>(0, 0);
            if (!IsDestroyed())
                ShowDropDown(false);
        }
        return;
    case VK_UP:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_HOME:
    case VK_END:
        if (m_edit && (vk == VK_HOME || vk == VK_END))
            return;
        break;
    default:
        return;
    }
    ToList<WM_KEYDOWN>(vk, 0);
}

void ComboBox::OnChar(UINT ch, UINT nRepCnt, UINT nFlags)
{
    if (!m_edit)
        ToList<WM_CHAR>(ch, MAKELPARAM(nRepCnt, nFlags));
}

void ComboBox::OnSetFocus(HWND hwndOld)
{
    if (m_edit) {
        SetFocus(m_edit);
        return;
    }
    ControlWindow::OnSetFocus(hwndOld);
    NotifyParent(CBN_SETFOCUS);
}

void ComboBox::OnKillFocus(HWND hwndNew)
{
    if (m_edit && hwndNew == m_edit)
        return;
    LoseFocus();
}

void ComboBox::LoseFocus()
{
    m_focused = false;
    if (m_dropped)
        ToList<kListSelectionCancelled>(0, 0); // leaving the open list drops its choice
    if (IsDestroyed())
        return;
    ShowDropDown(false);
    Invalidate(FALSE);
    if (!IsDestroyed())
        NotifyParent(CBN_KILLFOCUS);
}

// Notifications from the list and the edit, turned into the combo's own.
void ComboBox::OnCommand(UINT, UINT code, HWND from)
{
    if (from == m_list)
        OnListNotification(code);
    else if (from == m_edit)
        OnEditNotification(code);
}

void ComboBox::OnListNotification(UINT code)
{
    switch (code) {
    case LBN_SELCHANGE:
        ShowSelection();
        if (!IsDestroyed())
            NotifyParent(CBN_SELCHANGE);
        return;
    case LBN_DBLCLK:
        if (IsSimple())
            NotifyParent(CBN_DBLCLK);
        return;
    case LBN_SELCANCEL:
        NotifyParent(CBN_SELENDCANCEL);
        return;
    case kComboListClicked:
        NotifyParent(CBN_SELENDOK);
        if (!IsDestroyed())
            ShowDropDown(false);
        return;
    }
}

void ComboBox::OnEditNotification(UINT code)
{
    switch (code) {
    case EN_CHANGE:
        NotifyParent(CBN_EDITCHANGE);
        return;
    case EN_UPDATE:
        NotifyParent(CBN_EDITUPDATE);
        return;
    case EN_SETFOCUS:
        m_focused = true;
        NoteFocusInDialog(m_hwnd);
        NotifyParent(CBN_SETFOCUS);
        return;
    case EN_KILLFOCUS:
        if (GetFocus() != m_hwnd)
            LoseFocus();
        return;
    }
}

} // namespace user
