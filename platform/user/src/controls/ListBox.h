// The list box window: items drawn in rows or columns, owner-drawn items, scrolling, mouse and
// keyboard selection, and the LB_* messages over the list model.
#pragma once

#include "controls/ListBoxModel.h"

#include <platform/ControlWindow.h>

namespace user {

class ListBox : public ControlWindow<ListBox> {
public:
    using ControlWindow::ControlWindow;
    static constexpr LRESULT kFailureResult = LB_ERRSPACE;

    void OnDraw(HDC hdc, const RECT& client);

private:
    enum class ClickCount { Single, Double };
    enum class Placement { Add, Insert };

    // Creation and the LB_* messages (ListBox.cpp).
    BOOL OnNcCreate(LPCREATESTRUCTA cs);
    UINT OnGetDlgCode() const { return DLGC_WANTARROWS | DLGC_WANTCHARS; }
    int OnAddString(WPARAM, LPARAM item) { return AddOrInsert(-1, item, Placement::Add); }
    int OnInsertString(int index, LPARAM item) { return AddOrInsert(index, item, Placement::Insert); }
    int OnDeleteString(int index);
    void OnResetContent();
    int OnGetCount() const { return m_model.Count(); }
    LRESULT OnGetText(int index, LPSTR buffer) const;
    LRESULT OnGetTextLen(int index) const;
    LRESULT OnGetItemData(int index) const;
    LRESULT OnSetItemData(int index, ULONG_PTR data);
    int OnSetCurSel(int index);
    int OnGetCurSel() const;
    int OnSetSel(BOOL select, int index);
    int OnGetSel(int index) const;
    int OnGetSelCount() const;
    LRESULT OnGetSelItems(size_t capacity, int* items) const;
    int OnSelItemRange(BOOL select, WordPair range);
    int OnSelItemRangeEx(int first, int last);
    int OnSetCaretIndex(int index);
    int OnGetCaretIndex() const;
    int OnSetAnchorIndex(int index);
    int OnGetAnchorIndex() const { return m_model.Anchor(); }
    int OnSetTopIndex(int index);
    int OnGetTopIndex() const { return m_top; }
    int OnFindString(int start, LPCSTR text) const;
    int OnFindStringExact(int start, LPCSTR text) const;
    int OnSelectString(int start, LPCSTR text);
    int OnSetItemHeight(int index, WORD height);
    int OnGetItemHeight(int index) const { return ItemHeight(index); }
    int OnGetItemRect(int index, RECT* rc) const;
    LRESULT OnItemFromPoint(WPARAM, POINT pt) const;
    void OnSetColumnWidth(int width);
    void OnSetHorizontalExtent(int extent) { m_horizontalExtent = extent; }
    int OnGetHorizontalExtent() const { return m_horizontalExtent; }
    int OnInitStorage(int items) const { return m_model.Count() + items; }
    void OnSize(UINT, int, int) { UpdateScrollBar(); }
    void OnSetFont(HFONT font, BOOL bRedraw);

    // Scrolling, the mouse, the keyboard and the focus (ListBoxInput.cpp).
    void OnVScroll(UINT nSBCode, UINT nPos, HWND) { Scroll(nSBCode, nPos); }
    void OnHScroll(UINT nSBCode, UINT nPos, HWND) { Scroll(nSBCode, nPos); }
    void OnKeyDown(UINT vk, UINT, UINT);
    void OnChar(UINT ch, UINT, UINT);
    void OnLButtonDown(UINT nFlags, POINT pt) { Click(nFlags, pt, ClickCount::Single); }
    void OnLButtonDblClk(UINT nFlags, POINT pt) { Click(nFlags, pt, ClickCount::Double); }
    void OnLButtonUp(UINT, POINT);
    void OnSelectionCancelled();
    int OnMouseActivate(HWND, UINT, UINT);
    void OnSetFocus(HWND hwndOld);
    void OnKillFocus(HWND hwndNew);

public:
    // clang-format off
    using Messages = MessageMap<
        On<WM_NCCREATE,            &ListBox::OnNcCreate>,
        On<WM_GETDLGCODE,          &ListBox::OnGetDlgCode>,
        On<LB_ADDSTRING,           &ListBox::OnAddString>,
        On<LB_INSERTSTRING,        &ListBox::OnInsertString>,
        On<LB_DELETESTRING,        &ListBox::OnDeleteString>,
        On<LB_RESETCONTENT,        &ListBox::OnResetContent>,
        On<LB_GETCOUNT,            &ListBox::OnGetCount>,
        On<LB_GETTEXT,             &ListBox::OnGetText>,
        On<LB_GETTEXTLEN,          &ListBox::OnGetTextLen>,
        On<LB_GETITEMDATA,         &ListBox::OnGetItemData>,
        On<LB_SETITEMDATA,         &ListBox::OnSetItemData>,
        On<LB_SETCURSEL,           &ListBox::OnSetCurSel>,
        On<LB_GETCURSEL,           &ListBox::OnGetCurSel>,
        On<LB_SETSEL,              &ListBox::OnSetSel>,
        On<LB_GETSEL,              &ListBox::OnGetSel>,
        On<LB_GETSELCOUNT,         &ListBox::OnGetSelCount>,
        On<LB_GETSELITEMS,         &ListBox::OnGetSelItems>,
        On<LB_SELITEMRANGE,        &ListBox::OnSelItemRange>,
        On<LB_SELITEMRANGEEX,      &ListBox::OnSelItemRangeEx>,
        On<LB_SETCARETINDEX,       &ListBox::OnSetCaretIndex>,
        On<LB_GETCARETINDEX,       &ListBox::OnGetCaretIndex>,
        On<LB_SETANCHORINDEX,      &ListBox::OnSetAnchorIndex>,
        On<LB_GETANCHORINDEX,      &ListBox::OnGetAnchorIndex>,
        On<LB_SETTOPINDEX,         &ListBox::OnSetTopIndex>,
        On<LB_GETTOPINDEX,         &ListBox::OnGetTopIndex>,
        On<LB_FINDSTRING,          &ListBox::OnFindString>,
        On<LB_FINDSTRINGEXACT,     &ListBox::OnFindStringExact>,
        On<LB_SELECTSTRING,        &ListBox::OnSelectString>,
        On<LB_SETITEMHEIGHT,       &ListBox::OnSetItemHeight>,
        On<LB_GETITEMHEIGHT,       &ListBox::OnGetItemHeight>,
        On<LB_GETITEMRECT,         &ListBox::OnGetItemRect>,
        On<LB_ITEMFROMPOINT,       &ListBox::OnItemFromPoint>,
        On<LB_SETCOLUMNWIDTH,      &ListBox::OnSetColumnWidth>,
        On<LB_SETHORIZONTALEXTENT, &ListBox::OnSetHorizontalExtent>,
        On<LB_GETHORIZONTALEXTENT, &ListBox::OnGetHorizontalExtent>,
        On<LB_INITSTORAGE,         &ListBox::OnInitStorage>,
        On<WM_VSCROLL,             &ListBox::OnVScroll>,
        On<WM_HSCROLL,             &ListBox::OnHScroll>,
        On<WM_KEYDOWN,             &ListBox::OnKeyDown>,
        On<WM_CHAR,                &ListBox::OnChar>,
        On<WM_LBUTTONDOWN,         &ListBox::OnLButtonDown>,
        On<WM_LBUTTONDBLCLK,       &ListBox::OnLButtonDblClk>,
        On<WM_LBUTTONUP,           &ListBox::OnLButtonUp>,
        On<kListSelectionCancelled, &ListBox::OnSelectionCancelled>,
        On<WM_MOUSEACTIVATE,       &ListBox::OnMouseActivate>,
        On<WM_SETFOCUS,            &ListBox::OnSetFocus>,
        On<WM_KILLFOCUS,           &ListBox::OnKillFocus>,
        On<WM_SIZE,                &ListBox::OnSize>,
        On<WM_ENABLE,              &ListBox::OnEnable>,
        On<WM_SETFONT,             &ListBox::OnSetFont>,
        On<WM_GETFONT,             &ListBox::OnGetFont>,
        On<WM_ERASEBKGND,          &ListBox::OnEraseBkgnd>,
        On<WM_PAINT,               &ListBox::OnPaint>>;
    // clang-format on

private:
    bool HasStrings() const;
    bool IsOwnerDraw() const;
    bool IsMultiColumn() const { return (GetStyle() & LBS_MULTICOLUMN) != 0; }
    bool Notifies() const { return (GetStyle() & LBS_NOTIFY) != 0; }
    int AddOrInsert(int index, LPARAM item, Placement placement);
    // Asks the owner for the height of an item of a variable owner-drawn list.
    void Measure(int index);

    // The layout, which painting and hit testing share (ListBoxInput.cpp).
    int RowsPerPage() const;
    int ItemHeight(int index) const;
    RECT ItemRect(int index) const;
    int ItemAt(POINT pt) const;
    void UpdateScrollBar();
    void SetTop(int top);
    void EnsureVisible(int index);

    void DrawItem(HDC hdc, int index, const RECT& rc);
    void Scroll(UINT code, UINT pos);
    void Click(UINT nFlags, POINT pt, ClickCount count);
    void NotifySelChange(bool changed);

    ListBoxModel m_model;
    int m_itemHeight = 16;
    int m_columnWidth = 0; // multi-column lists; 0 until the font is known
    bool m_columnWidthSet = false;
    int m_top = 0;
    int m_horizontalExtent = 0;
};

} // namespace user
