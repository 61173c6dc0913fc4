// The combo box window: a selection field (static or an edit) over a list box, shown below it
// as a drop-down or always, with the CB_* messages and the CBN_* notifications.
#pragma once

#include <platform/ControlWindow.h>

namespace user {

constexpr int kComboBorder = 2; // the sunken edge around the field

// Where the parts of a combo box lie in its client area: painting, the mouse and the placing of
// the edit and of a simple combo's list all read it.
struct ComboLayout {
    RECT field; // the selection field with its sunken edge
    RECT button; // the drop-down arrow; empty in a simple combo
    RECT item; // the current item of a drop-down list, inside the edge and left of the button
    RECT edit;
    RECT list; // a simple combo's list, under the field
};

ComboLayout LayoutCombo(const RECT& client, int fieldHeight, bool simple);

class ComboBox : public ControlWindow<ComboBox> {
public:
    using ControlWindow::ControlWindow;
    static constexpr LRESULT kFailureResult = CB_ERRSPACE;

    void OnDraw(HDC hdc, const RECT& client);

private:
    // Creation, and the CB_* and text messages (ComboBox.cpp).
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
    LRESULT OnDrawItem(int, DRAWITEMSTRUCT* dis);
    LRESULT OnMeasureItem(int, MEASUREITEMSTRUCT* mis);
    void OnEnable(BOOL bEnable);
    void OnSetFont(HFONT font, BOOL bRedraw);
    void OnSize(UINT, int, int);

    // The children's notifications, the mouse, the keyboard and the focus (ComboBoxView.cpp).
    void OnCommand(UINT, UINT code, HWND from);
    void OnLButtonDown(UINT, POINT pt);
    void OnLButtonDblClk(UINT nFlags, POINT pt) { OnLButtonDown(nFlags, pt); }
    void OnKeyDown(UINT vk, UINT, UINT);
    void OnChar(UINT ch, UINT nRepCnt, UINT nFlags);
    void OnSetFocus(HWND hwndOld);
    void OnKillFocus(HWND hwndNew);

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

} // namespace user
