// The combo box class: creation, and the CB_* and text messages over its list and edit.
#include "controls/ComboBox.h"

#include "controls/ControlClasses.h"

#include <pravane/gdi/Rects.h>

#include <algorithm>

namespace user {

namespace {

constexpr int kEditId = 1001; // the id the edit of a combo box has always had
constexpr int kListId = 1000;

void MoveTo(HWND hwnd, const RECT& rc)
{
    MoveWindow(hwnd, rc.left, rc.top, gdi::Width(rc), gdi::Height(rc), TRUE);
}

} // namespace

BOOL ComboBox::OnNcCreate(LPCREATESTRUCTA)
{
    // Scroll-bar styles are meant for the list; the combo itself shows none.
    const DWORD style = GetStyle();
    if (style & (WS_VSCROLL | WS_HSCROLL))
        SetWindowLongA(m_hwnd, GWL_STYLE, static_cast<LONG>(style & ~(WS_VSCROLL | WS_HSCROLL)));
    return static_cast<BOOL>(Default());
}

int ComboBox::OnCreate(LPCREATESTRUCTA cs)
{
    if (!cs)
        return -1;
    const auto style = static_cast<DWORD>(cs->style);
    const DWORD kind = style & 3;
    m_fieldHeight = FontLineHeight(nullptr) + 2;
    DWORD listStyle = WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT; // the list always scrolls
    if (style & CBS_SORT)
        listStyle |= LBS_SORT;
    if (style & CBS_HASSTRINGS)
        listStyle |= LBS_HASSTRINGS;
    if (style & CBS_OWNERDRAWFIXED)
        listStyle |= LBS_OWNERDRAWFIXED;
    if (style & CBS_OWNERDRAWVARIABLE)
        listStyle |= LBS_OWNERDRAWVARIABLE;
    const HINSTANCE instance = cs->hInstance;
    if (kind == CBS_SIMPLE) {
        m_list = CreateWindowExA(0, WC_LISTBOXA, "", listStyle | WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, m_hwnd,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(kListId)), instance, nullptr);
    } else {
        // Owned by the combo so that the list's notifications come to it.
        m_list = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, WC_LISTBOXA, "", listStyle | WS_POPUP, 0,
            0, 0, 0, m_hwnd, nullptr, instance, nullptr);
        // A popup is owned by a top-level window; the combo takes its place as the owner.
        if (m_list)
            SetWindowLongPtrA(m_list, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(m_hwnd));
        m_listHeight = std::max(0, cs->cy - (m_fieldHeight + 2 * kComboBorder));
    }
    if (!m_list)
        return -1;
    if (kind != CBS_DROPDOWNLIST) {
        DWORD editStyle = WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL;
        if (style & CBS_UPPERCASE)
            editStyle |= ES_UPPERCASE;
        if (style & CBS_LOWERCASE)
            editStyle |= ES_LOWERCASE;
        m_edit = CreateWindowExA(0, WC_EDITA, "", editStyle, 0, 0, 0, 0, m_hwnd,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(kEditId)), instance, nullptr);
        if (!m_edit)
            return -1;
    }
    if (kind != CBS_SIMPLE)
        SetWindowPos(m_hwnd, nullptr, 0, 0, cs->cx, m_fieldHeight + 2 * kComboBorder,
            SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return 0;
}

void ComboBox::OnDestroy()
{
    // The drop-down list is a popup of its own; it goes with the combo.
    if (m_list && !IsSimple())
        DestroyWindow(m_list);
}

void ComboBox::OnSize(UINT, int, int)
{
    const ComboLayout layout = Layout();
    if (m_edit)
        MoveTo(m_edit, layout.edit);
    if (IsSimple() && m_list)
        MoveTo(m_list, layout.list);
}

LRESULT ComboBox::OnResetContent()
{
    ToList<LB_RESETCONTENT>(0, 0);
    if (m_edit)
        SetWindowTextA(m_edit, "");
    Invalidate(FALSE);
    return CB_OKAY;
}

LRESULT ComboBox::OnSetCurSel(WPARAM index)
{
    const LRESULT result = ToList<LB_SETCURSEL>(index, 0);
    ShowSelection();
    return result;
}

LRESULT ComboBox::OnSelectString(WPARAM start, LPARAM text)
{
    const LRESULT result = ToList<LB_SELECTSTRING>(start, text);
    if (result >= 0)
        ShowSelection();
    return result;
}

LRESULT ComboBox::OnGetItemHeight(int index) const
{
    return index == -1 ? m_fieldHeight : ToList<LB_GETITEMHEIGHT>(static_cast<WPARAM>(index), 0);
}

LRESULT ComboBox::OnSetItemHeight(int index, LPARAM height)
{
    if (index != -1)
        return ToList<LB_SETITEMHEIGHT>(static_cast<WPARAM>(index), height);
    if (height <= 0 || height > 255)
        return CB_ERR;
    m_fieldHeight = static_cast<int>(height);
    Invalidate();
    return CB_OKAY;
}

BOOL ComboBox::OnShowDropDown(BOOL show)
{
    ShowDropDown(show != FALSE);
    return TRUE;
}

int ComboBox::OnSetExtendedUI(BOOL extended)
{
    m_extendedUI = extended != FALSE;
    return CB_OKAY;
}

int ComboBox::OnGetDroppedControlRect(WPARAM, RECT* rc) const
{
    if (!rc)
        return CB_ERR;
    GetWindowRect(m_hwnd, rc);
    rc->bottom += m_listHeight;
    return CB_OKAY;
}

LRESULT ComboBox::OnLimitText(WPARAM limit) const
{
    return m_edit ? SendMessageA(m_edit, EM_LIMITTEXT, limit, 0) : CB_ERR;
}

LRESULT ComboBox::OnGetEditSel(WPARAM start, LPARAM end) const
{
    return m_edit ? SendMessageA(m_edit, EM_GETSEL, start, end) : CB_ERR;
}

LRESULT ComboBox::OnSetEditSel(WPARAM, ShortPair selection) const
{
    if (!m_edit)
        return CB_ERR;
    SendMessageA(m_edit, EM_SETSEL, static_cast<WPARAM>(selection.low), static_cast<LPARAM>(selection.high));
    return TRUE;
}

LRESULT ComboBox::OnSetText(LPCSTR text)
{
    Default();
    if (m_edit)
        return SendMessageA(m_edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
    // A drop-down list shows only its items: setting text selects the matching one.
    const int found = text ? static_cast<int>(
                          ToList<LB_FINDSTRINGEXACT>(static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text)))
                           : -1;
    ToList<LB_SETCURSEL>(static_cast<WPARAM>(found), 0);
    Invalidate(FALSE);
    return found >= 0 ? TRUE : CB_ERR;
}

LRESULT ComboBox::OnGetText(WPARAM capacity, LPSTR buffer) const
{
    if (m_edit)
        return SendMessageA(m_edit, WM_GETTEXT, capacity, reinterpret_cast<LPARAM>(buffer));
    if (!buffer || capacity == 0)
        return 0;
    const std::string text = SelectedText();
    const size_t n = std::min(text.size(), static_cast<size_t>(capacity) - 1);
    std::copy_n(text.data(), n, buffer);
    buffer[n] = '\0';
    return static_cast<LRESULT>(n);
}

LRESULT ComboBox::OnGetTextLength() const
{
    return m_edit ? SendMessageA(m_edit, WM_GETTEXTLENGTH, 0, 0)
                  : static_cast<LRESULT>(SelectedText().size());
}

// The list's owner-draw requests go to the combo's parent as the combo's own.
LRESULT ComboBox::OnDrawItem(int, DRAWITEMSTRUCT* dis)
{
    const UINT id = static_cast<UINT>(GetDlgCtrlID(m_hwnd));
    dis->CtlType = ODT_COMBOBOX;
    dis->CtlID = id;
    return SendMessageA(GetParent(m_hwnd), WM_DRAWITEM, id, reinterpret_cast<LPARAM>(dis));
}

LRESULT ComboBox::OnMeasureItem(int, MEASUREITEMSTRUCT* mis)
{
    const UINT id = static_cast<UINT>(GetDlgCtrlID(m_hwnd));
    mis->CtlType = ODT_COMBOBOX;
    mis->CtlID = id;
    return SendMessageA(GetParent(m_hwnd), WM_MEASUREITEM, id, reinterpret_cast<LPARAM>(mis));
}

void ComboBox::OnEnable(BOOL bEnable)
{
    if (m_edit)
        EnableWindow(m_edit, bEnable);
    Invalidate(FALSE);
}

void ComboBox::OnSetFont(HFONT font, BOOL bRedraw)
{
    m_font = font;
    m_fieldHeight = FontLineHeight(font) + 2;
    for (HWND child : { m_edit, m_list })
        if (child)
            SendMessageA(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), bRedraw);
    if (bRedraw)
        Invalidate();
}

LRESULT CALLBACK ComboBoxWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return ComboBox::WindowProc(hwnd, msg, wParam, lParam);
}

} // namespace user
