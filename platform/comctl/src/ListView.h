// The list view window: messages, notifications, selection and focus, the keyboard and mouse
// (ListView.cpp, ListViewInput.cpp), painting (ListViewPaint.cpp) and label editing
// (ListViewEdit.cpp).
#pragma once

#include "LabelEdit.h"
#include "ListViewLayout.h"
#include "ListViewModel.h"

#include <platform/ControlWindow.h>

#include <win32/Input.h>
#include <win32/ScrollBars.h>

#include <string>

namespace comctl {

class ListView : public user::ControlWindow<ListView> {
public:
    using ControlWindow::ControlWindow;

    void OnDraw(HDC hdc, const RECT& client);

private:
    enum class EditEnd { Keep, Drop };
    // Ends label editing: keeps the text, or drops it.
    void EndEdit(EditEnd how);
    void OnEndLabelEdit(LabelEditEnd how)
    {
        EndEdit(how == LabelEditEnd::Keep ? EditEnd::Keep : EditEnd::Drop);
    }

    // What an item shows, callbacks answered.
    struct Shown {
        std::string text;
        int image = -1;
        UINT state = 0;
    };

    UINT OnGetDlgCode() const { return DLGC_WANTARROWS | DLGC_WANTCHARS; }
    HIMAGELIST OnGetImageList(int which) const;
    HIMAGELIST OnSetImageList(int which, HIMAGELIST images);
    int OnGetItemCount() const { return m_model.Count(); }
    BOOL OnGetItem(WPARAM, LVITEMA* item);
    BOOL OnSetItem(WPARAM, const LVITEMA* item);
    int OnInsertItem(WPARAM, const LVITEMA* item);
    BOOL OnDeleteItem(int index);
    BOOL OnDeleteAllItems();
    UINT OnGetCallbackMask() const { return m_callbackMask; }
    BOOL OnSetCallbackMask(UINT mask);
    int OnGetNextItem(int start, UINT flags) const;
    int OnFindItem(int start, const LVFINDINFOA* find) const;
    BOOL OnGetItemRect(int index, RECT* rc) const;
    int OnGetStringWidth(WPARAM, LPCSTR text) const;
    int OnHitTest(WPARAM, LVHITTESTINFO* info) const;
    BOOL OnEnsureVisible(int index, BOOL partialOk);
    BOOL OnScroll(int dx, int dy);
    BOOL OnRedrawItems(int, int);
    BOOL OnArrange(UINT) { return OnRedrawItems(0, 0); }
    HWND OnEditLabel(int index);
    HWND OnGetEditControl() const { return m_edit; }
    BOOL OnGetColumn(int index, LVCOLUMNA* column) const;
    BOOL OnSetColumn(int index, const LVCOLUMNA* column);
    int OnInsertColumn(int index, const LVCOLUMNA* column);
    BOOL OnDeleteColumn(int index);
    int OnGetColumnWidth(int index) const;
    BOOL OnSetColumnWidth(int index, int width);
    COLORREF OnGetBkColor() const { return m_bkColor; }
    BOOL OnSetBkColor(WPARAM, COLORREF color);
    COLORREF OnGetTextColor() const { return m_textColor; }
    BOOL OnSetTextColor(WPARAM, COLORREF color);
    COLORREF OnGetTextBkColor() const { return m_textBkColor; }
    BOOL OnSetTextBkColor(WPARAM, COLORREF color);
    int OnGetTopIndex() const;
    int OnGetCountPerPage() const;
    BOOL OnUpdate(int index) { return OnRedrawItems(index, index); }
    BOOL OnSetItemState(int index, const LVITEMA* item);
    UINT OnGetItemState(int index, UINT mask) const;
    int OnGetItemText(int index, LVITEMA* item);
    BOOL OnSetItemText(int index, const LVITEMA* item);
    BOOL OnSortItems(LPARAM lParamSort, PFNLVCOMPARE compare);
    int OnGetSelectedCount() const { return m_model.SelectedCount(); }

    void OnSize(UINT, int, int);
    void OnVScroll(UINT code, UINT, HWND) { OnScrollBar(code, SB_VERT); }
    void OnHScroll(UINT code, UINT, HWND) { OnScrollBar(code, SB_HORZ); }
    void OnSetFocus(HWND);
    void OnKillFocus(HWND);
    void OnLButtonDown(UINT flags, POINT pt);
    void OnLButtonDblClk(UINT flags, POINT pt);
    void OnRButtonDown(UINT flags, POINT pt);
    void OnKeyDown(UINT vk, UINT, UINT);
    void OnDestroy();

public:
    // clang-format off
    using Messages = user::MessageMap<
        user::On<WM_GETDLGCODE,          &ListView::OnGetDlgCode>,
        user::On<LVM_GETIMAGELIST,       &ListView::OnGetImageList>,
        user::On<LVM_SETIMAGELIST,       &ListView::OnSetImageList>,
        user::On<LVM_GETITEMCOUNT,       &ListView::OnGetItemCount>,
        user::On<LVM_GETITEMA,           &ListView::OnGetItem>,
        user::On<LVM_SETITEMA,           &ListView::OnSetItem>,
        user::On<LVM_INSERTITEMA,        &ListView::OnInsertItem>,
        user::On<LVM_DELETEITEM,         &ListView::OnDeleteItem>,
        user::On<LVM_DELETEALLITEMS,     &ListView::OnDeleteAllItems>,
        user::On<LVM_GETCALLBACKMASK,    &ListView::OnGetCallbackMask>,
        user::On<LVM_SETCALLBACKMASK,    &ListView::OnSetCallbackMask>,
        user::On<LVM_GETNEXTITEM,        &ListView::OnGetNextItem>,
        user::On<LVM_FINDITEMA,          &ListView::OnFindItem>,
        user::On<LVM_GETITEMRECT,        &ListView::OnGetItemRect>,
        user::On<LVM_GETSTRINGWIDTHA,    &ListView::OnGetStringWidth>,
        user::On<LVM_HITTEST,            &ListView::OnHitTest>,
        user::On<LVM_ENSUREVISIBLE,      &ListView::OnEnsureVisible>,
        user::On<LVM_SCROLL,             &ListView::OnScroll>,
        user::On<LVM_REDRAWITEMS,        &ListView::OnRedrawItems>,
        user::On<LVM_ARRANGE,            &ListView::OnArrange>,
        user::On<LVM_EDITLABELA,         &ListView::OnEditLabel>,
        user::On<LVM_GETEDITCONTROL,     &ListView::OnGetEditControl>,
        user::On<LVM_GETCOLUMNA,         &ListView::OnGetColumn>,
        user::On<LVM_SETCOLUMNA,         &ListView::OnSetColumn>,
        user::On<LVM_INSERTCOLUMNA,      &ListView::OnInsertColumn>,
        user::On<LVM_DELETECOLUMN,       &ListView::OnDeleteColumn>,
        user::On<LVM_GETCOLUMNWIDTH,     &ListView::OnGetColumnWidth>,
        user::On<LVM_SETCOLUMNWIDTH,     &ListView::OnSetColumnWidth>,
        user::On<LVM_GETBKCOLOR,         &ListView::OnGetBkColor>,
        user::On<LVM_SETBKCOLOR,         &ListView::OnSetBkColor>,
        user::On<LVM_GETTEXTCOLOR,       &ListView::OnGetTextColor>,
        user::On<LVM_SETTEXTCOLOR,       &ListView::OnSetTextColor>,
        user::On<LVM_GETTEXTBKCOLOR,     &ListView::OnGetTextBkColor>,
        user::On<LVM_SETTEXTBKCOLOR,     &ListView::OnSetTextBkColor>,
        user::On<LVM_GETTOPINDEX,        &ListView::OnGetTopIndex>,
        user::On<LVM_GETCOUNTPERPAGE,    &ListView::OnGetCountPerPage>,
        user::On<LVM_UPDATE,             &ListView::OnUpdate>,
        user::On<LVM_SETITEMSTATE,       &ListView::OnSetItemState>,
        user::On<LVM_GETITEMSTATE,       &ListView::OnGetItemState>,
        user::On<LVM_GETITEMTEXTA,       &ListView::OnGetItemText>,
        user::On<LVM_SETITEMTEXTA,       &ListView::OnSetItemText>,
        user::On<LVM_SORTITEMS,          &ListView::OnSortItems>,
        user::On<LVM_GETSELECTEDCOUNT,   &ListView::OnGetSelectedCount>,
        user::On<WM_SIZE,                &ListView::OnSize>,
        user::On<WM_VSCROLL,             &ListView::OnVScroll>,
        user::On<WM_HSCROLL,             &ListView::OnHScroll>,
        user::On<WM_SETFOCUS,            &ListView::OnSetFocus>,
        user::On<WM_KILLFOCUS,           &ListView::OnKillFocus>,
        user::On<WM_LBUTTONDOWN,         &ListView::OnLButtonDown>,
        user::On<WM_LBUTTONDBLCLK,       &ListView::OnLButtonDblClk>,
        user::On<WM_RBUTTONDOWN,         &ListView::OnRButtonDown>,
        user::On<WM_KEYDOWN,             &ListView::OnKeyDown>,
        user::On<WM_DESTROY,             &ListView::OnDestroy>,
        user::On<kEndLabelEdit,          &ListView::OnEndLabelEdit>,
        user::On<WM_SETFONT,             &ListView::OnSetFont>,
        user::On<WM_GETFONT,             &ListView::OnGetFont>,
        user::On<WM_ERASEBKGND,          &ListView::OnEraseBkgnd>,
        user::On<WM_PAINT,               &ListView::OnPaint>>;
    // clang-format on

private:
    UINT View() const { return GetStyle() & LVS_TYPEMASK; }
    ListViewLayout Layout() const;
    SortOrder InsertOrder() const;
    HIMAGELIST ImagesOfView() const { return View() == LVS_ICON ? m_normal : m_small; }

    // The item as shown: callback text, image and state bits asked of the parent, only those
    // of `wanted` (LVIF_ bits), so a parent may read the item's text while it answers for its
    // state.
    Shown ShownItem(int index, int subItem, UINT wanted = LVIF_TEXT | LVIF_IMAGE | LVIF_STATE);
    std::string ShownText(int index, int subItem) { return ShownItem(index, subItem, LVIF_TEXT).text; }
    int TextWidth(const std::string& text) const;

    // Changes an item's state bits, asking the parent first (LVN_ITEMCHANGING) and telling it
    // after (LVN_ITEMCHANGED); false when refused or the control went away.
    bool ChangeState(int index, UINT state, UINT mask);
    // State changes the way the user makes them, with selection rules applied.
    void SetItemState(int index, UINT state, UINT mask);
    void MoveFocus(int index);
    enum class Extend { No, Range, Toggle };
    void SelectByUser(int index, Extend extend);
    void DeselectAllBut(int keep);
    LRESULT NotifyItem(UINT code, int index, UINT newState = 0, UINT oldState = 0, POINT pt = {});
    void NotifySimple(UINT code);

    void ScrollTo(int line);
    void OnScrollBar(UINT code, int bar);
    void UpdateScrollBars();
    void EnsureVisible(int index);

    // Painting, in ListViewPaint.cpp.
    void DrawHeader(HDC hdc, const ListViewLayout& layout, const RECT& client);
    void DrawItem(HDC hdc, const ListViewLayout& layout, int index);
    void DrawSubItems(HDC hdc, const ListViewLayout& layout, int index);
    COLORREF Background() const;

    ListViewModel m_model;
    HIMAGELIST m_normal = nullptr;
    HIMAGELIST m_small = nullptr;
    HIMAGELIST m_state = nullptr;
    UINT m_callbackMask = 0;
    COLORREF m_bkColor = CLR_DEFAULT; // CLR_DEFAULT: the window colour
    COLORREF m_textColor = CLR_DEFAULT;
    COLORREF m_textBkColor = CLR_DEFAULT;
    int m_scroll = 0; // the first line shown
    int m_anchor = -1; // where Shift ranges start
    HWND m_edit = nullptr;
    int m_editing = -1;
    bool m_updatingScrollBars = false;
};

} // namespace comctl
