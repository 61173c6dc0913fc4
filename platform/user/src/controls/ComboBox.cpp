// The combo box class: a selection field (static or an edit) over a list box, shown below it
// as a drop-down or always, with the CB_* messages and the CBN_* notifications.
#include "controls/ControlClasses.h"

#include <platform/ControlWindow.h>

#include <win32/Input.h>
#include <win32/Keyboard.h>
#include <win32/SystemMetrics.h>

#include <algorithm>

namespace user {

namespace {

constexpr int kEditId = 1001; // the id the edit of a combo box has always had
constexpr int kListId = 1000;
constexpr int kBorder = 2; // the sunken edge around the field

int ButtonWidth()
{
    return GetSystemMetrics(SM_CXVSCROLL);
}

// Where the parts of a combo box lie in its client area: painting, the mouse and the placing of
// the edit and of a simple combo's list all read it.
struct ComboLayout {
    RECT field; // the selection field with its sunken edge
    RECT button; // the drop-down arrow; empty in a simple combo
    RECT item; // the current item of a drop-down list, inside the edge and left of the button
    RECT edit;
    RECT list; // a simple combo's list, under the field
};

ComboLayout LayoutCombo(const RECT& client, int fieldHeight, bool simple)
{
    ComboLayout l {};
    l.field = { 0, 0, client.right, fieldHeight + 2 * kBorder };
    const int buttonLeft = l.field.right - kBorder - ButtonWidth();
    if (!simple)
        l.button = { buttonLeft, kBorder, l.field.right - kBorder, l.field.bottom - kBorder };
    l.item = { kBorder, kBorder, buttonLeft, l.field.bottom - kBorder };
    const int editRight = simple ? l.field.right - kBorder : buttonLeft;
    l.edit = { kBorder + 1, kBorder, std::max(kBorder + 1, editRight), kBorder + fieldHeight };
    const int listTop = l.field.bottom;
    l.list = { 0, listTop, client.right, std::max(listTop, static_cast<int>(client.bottom)) };
    return l;
}

void MoveTo(HWND hwnd, const RECT& rc)
{
    MoveWindow(hwnd, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, TRUE);
}

class ComboBox : public ControlWindow<ComboBox> {
public:
    using ControlWindow::ControlWindow;
    static constexpr LRESULT kFailureResult = CB_ERRSPACE;

    void OnDraw(HDC hdc, const RECT& client);

private:
    BOOL OnNcCreate(LPCREATESTRUCTA);
    int OnCreate(LPCREATESTRUCTA cs);
    void OnDestroy();
    UINT OnGetDlgCode() const
    {
        return DLGC_WANTARROWS | DLGC_WANTCHARS | (m_dropped ? DLGC_WANTMESSAGE : 0);
    }
    // The messages the list answers for the combo.
    template <UINT ListMsg>
    LRESULT ToList(WPARAM wParam, LPARAM lParam) const
    {
        return m_list ? SendMessageA(m_list, ListMsg, wParam, lParam) : CB_ERR;
    }
    LRESULT OnResetContent();
    LRESULT OnSetCurSel(WPARAM index);
    LRESULT OnSelectString(WPARAM start, LPARAM text);
    LRESULT OnGetItemHeight(int index) const;
    LRESULT OnSetItemHeight(int index, LPARAM height);
    BOOL OnShowDropDown(BOOL show);
    BOOL OnGetDroppedState() const { return m_dropped; }
    int OnSetExtendedUI(BOOL extended);
    BOOL OnGetExtendedUI() const { return m_extendedUI; }
    int OnGetDroppedControlRect(WPARAM, RECT* rc) const;
    LRESULT OnLimitText(WPARAM limit) const;
    LRESULT OnGetEditSel(WPARAM start, LPARAM end) const;
    LRESULT OnSetEditSel(WPARAM, ShortPair selection) const;
    LRESULT OnSetText(LPCSTR text);
    LRESULT OnGetText(WPARAM capacity, LPSTR buffer) const;
    LRESULT OnGetTextLength() const;
    void OnCommand(UINT, UINT code, HWND from);
    LRESULT OnDrawItem(int, DRAWITEMSTRUCT* dis);
    LRESULT OnMeasureItem(int, MEASUREITEMSTRUCT* mis);
    void OnLButtonDown(UINT, POINT pt);
    void OnLButtonDblClk(UINT nFlags, POINT pt) { OnLButtonDown(nFlags, pt); }
    void OnKeyDown(UINT vk, UINT, UINT);
    void OnChar(UINT ch, UINT nRepCnt, UINT nFlags);
    void OnSetFocus(HWND hwndOld);
    void OnKillFocus(HWND hwndNew);
    void OnEnable(BOOL bEnable);
    void OnSetFont(HFONT font, BOOL bRedraw);
    void OnSize(UINT, int, int);

public:
    // clang-format off
    using Messages = MessageMap<
        On<WM_NCCREATE,              &ComboBox::OnNcCreate>,
        On<WM_CREATE,                &ComboBox::OnCreate>,
        On<WM_DESTROY,               &ComboBox::OnDestroy>,
        On<WM_GETDLGCODE,            &ComboBox::OnGetDlgCode>,
        On<CB_ADDSTRING,             &ComboBox::ToList<LB_ADDSTRING>>,
        On<CB_INSERTSTRING,          &ComboBox::ToList<LB_INSERTSTRING>>,
        On<CB_DELETESTRING,          &ComboBox::ToList<LB_DELETESTRING>>,
        On<CB_GETCOUNT,              &ComboBox::ToList<LB_GETCOUNT>>,
        On<CB_GETCURSEL,             &ComboBox::ToList<LB_GETCURSEL>>,
        On<CB_GETLBTEXT,             &ComboBox::ToList<LB_GETTEXT>>,
        On<CB_GETLBTEXTLEN,          &ComboBox::ToList<LB_GETTEXTLEN>>,
        On<CB_GETITEMDATA,           &ComboBox::ToList<LB_GETITEMDATA>>,
        On<CB_SETITEMDATA,           &ComboBox::ToList<LB_SETITEMDATA>>,
        On<CB_FINDSTRING,            &ComboBox::ToList<LB_FINDSTRING>>,
        On<CB_FINDSTRINGEXACT,       &ComboBox::ToList<LB_FINDSTRINGEXACT>>,
        On<CB_RESETCONTENT,          &ComboBox::OnResetContent>,
        On<CB_SETCURSEL,             &ComboBox::OnSetCurSel>,
        On<CB_SELECTSTRING,          &ComboBox::OnSelectString>,
        On<CB_GETITEMHEIGHT,         &ComboBox::OnGetItemHeight>,
        On<CB_SETITEMHEIGHT,         &ComboBox::OnSetItemHeight>,
        On<CB_SHOWDROPDOWN,          &ComboBox::OnShowDropDown>,
        On<CB_GETDROPPEDSTATE,       &ComboBox::OnGetDroppedState>,
        On<CB_SETEXTENDEDUI,         &ComboBox::OnSetExtendedUI>,
        On<CB_GETEXTENDEDUI,         &ComboBox::OnGetExtendedUI>,
        On<CB_GETDROPPEDCONTROLRECT, &ComboBox::OnGetDroppedControlRect>,
        On<CB_LIMITTEXT,             &ComboBox::OnLimitText>,
        On<CB_GETEDITSEL,            &ComboBox::OnGetEditSel>,
        On<CB_SETEDITSEL,            &ComboBox::OnSetEditSel>,
        On<WM_SETTEXT,               &ComboBox::OnSetText>,
        On<WM_GETTEXT,               &ComboBox::OnGetText>,
        On<WM_GETTEXTLENGTH,         &ComboBox::OnGetTextLength>,
        On<WM_COMMAND,               &ComboBox::OnCommand>,
        On<WM_DRAWITEM,              &ComboBox::OnDrawItem>,
        On<WM_MEASUREITEM,           &ComboBox::OnMeasureItem>,
        On<WM_LBUTTONDOWN,           &ComboBox::OnLButtonDown>,
        On<WM_LBUTTONDBLCLK,         &ComboBox::OnLButtonDblClk>,
        On<WM_KEYDOWN,               &ComboBox::OnKeyDown>,
        On<WM_CHAR,                  &ComboBox::OnChar>,
        On<WM_SETFOCUS,              &ComboBox::OnSetFocus>,
        On<WM_KILLFOCUS,             &ComboBox::OnKillFocus>,
        On<WM_ENABLE,                &ComboBox::OnEnable>,
        On<WM_SETFONT,               &ComboBox::OnSetFont>,
        On<WM_GETFONT,               &ComboBox::OnGetFont>,
        On<WM_SIZE,                  &ComboBox::OnSize>,
        On<WM_ERASEBKGND,            &ComboBox::OnEraseBkgnd>,
        On<WM_PAINT,                 &ComboBox::OnPaint>>;
    // clang-format on

private:
    DWORD Kind() const { return GetStyle() & 3; }
    bool IsDropList() const { return Kind() == CBS_DROPDOWNLIST; }
    bool IsSimple() const { return Kind() == CBS_SIMPLE; }
    ComboLayout Layout() const { return LayoutCombo(ClientRect(), m_fieldHeight, IsSimple()); }
    std::string SelectedText() const;
    void ShowSelection();
    void ShowDropDown(bool show);
    // Leaving the control ends an open list's choice and closes it.
    void LoseFocus();
    void OnListNotification(UINT code);
    void OnEditNotification(UINT code);

    HWND m_edit = nullptr;
    HWND m_list = nullptr;
    int m_fieldHeight = 0; // CB_GETITEMHEIGHT(-1): the selection field inside the edge
    int m_listHeight = 100; // the drop-down list, from the height the combo was made with
    bool m_dropped = false;
    bool m_extendedUI = false;
};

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
        m_listHeight = std::max(0, cs->cy - (m_fieldHeight + 2 * kBorder));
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
        SetWindowPos(m_hwnd, nullptr, 0, 0, cs->cx, m_fieldHeight + 2 * kBorder,
            SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return 0;
}

void ComboBox::OnDestroy()
{
    // The drop-down list is a popup of its own; it goes with the combo.
    if (m_list && !IsSimple())
        DestroyWindow(m_list);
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
        SetWindowPos(m_list, HWND_TOP, rc.left, rc.bottom, rc.right - rc.left,
            std::max(height, itemHeight + 2), SWP_SHOWWINDOW | SWP_NOACTIVATE);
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
        DRAWITEMSTRUCT dis {};
        dis.CtlType = ODT_COMBOBOX;
        dis.CtlID = static_cast<UINT>(GetDlgCtrlID(m_hwnd));
        dis.itemID = static_cast<UINT>(sel);
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = ODS_COMBOBOXEDIT | (m_focused && !m_dropped ? ODS_SELECTED | ODS_FOCUS : 0)
            | (enabled ? 0 : ODS_DISABLED);
        dis.hwndItem = m_hwnd;
        dis.hDC = hdc;
        dis.rcItem = layout.item;
        dis.itemData
            = sel >= 0 ? static_cast<ULONG_PTR>(ToList<LB_GETITEMDATA>(static_cast<WPARAM>(sel), 0)) : 0;
        SendMessageA(GetParent(m_hwnd), WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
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

void ComboBox::OnSize(UINT, int, int)
{
    const ComboLayout layout = Layout();
    if (m_edit)
        MoveTo(m_edit, layout.edit);
    if (IsSimple() && m_list)
        MoveTo(m_list, layout.list);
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
            NotifyParent(vk == VK_RETURN ? CBN_SELENDOK : CBN_SELENDCANCEL);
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
        NotifyParent(CBN_SELENDCANCEL); // leaving the open list drops its choice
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

} // namespace

LRESULT CALLBACK ComboBoxWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return ComboBox::WindowProc(hwnd, msg, wParam, lParam);
}

} // namespace user
