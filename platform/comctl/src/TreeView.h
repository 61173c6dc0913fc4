// The tree view window: messages, selection with TVN_SELCHANGING/TVN_SELCHANGED, expanding
// with TVN_ITEMEXPANDING/TVN_ITEMEXPANDED (TreeView.cpp), the keyboard, mouse, drag start and
// scrolling by rows and sideways (TreeViewInput.cpp), painting in the classic look
// (TreeViewPaint.cpp) and label editing (TreeViewEdit.cpp).
#pragma once

#include "LabelEdit.h"
#include "TreeViewModel.h"

#include <platform/ControlWindow.h>

#include <win32/Input.h>
#include <win32/ScrollBars.h>

namespace comctl {

// Where a shown row puts its parts; painting and hit testing both read it.
struct TreeRowLayout {
    RECT row; // the whole row
    int column; // the x of the row's own line column (its button's centre)
    RECT button; // empty without a button
    RECT image; // empty without an image list
    RECT label;
};

class TreeView : public user::ControlWindow<TreeView> {
public:
    using ControlWindow::ControlWindow;

    void OnDraw(HDC hdc, const RECT& client);

private:
    struct Shown {
        std::string text;
        int image = 0;
        bool hasChildren = false;
    };
    enum class Cause : UINT { Unknown = TVC_UNKNOWN, Mouse = TVC_BYMOUSE, Keyboard = TVC_BYKEYBOARD };

    UINT OnGetDlgCode() const { return DLGC_WANTARROWS | DLGC_WANTCHARS; }
    HTREEITEM OnInsertItem(WPARAM, const TVINSERTSTRUCTA* insert);
    BOOL OnDeleteItem(WPARAM, HTREEITEM item);
    BOOL OnExpand(UINT code, HTREEITEM item) { return Expand(IdOf(item), code, Cause::Unknown); }
    BOOL OnGetItemRect(BOOL textOnly, RECT* rc) const;
    UINT OnGetCount() const { return static_cast<UINT>(m_model.Count()); }
    UINT OnGetIndent() const { return static_cast<UINT>(m_indent); }
    BOOL OnSetIndent(int indent);
    HIMAGELIST OnGetImageList(int which) const
    {
        return which == TVSIL_NORMAL ? m_images : which == TVSIL_STATE ? m_stateImages : nullptr;
    }
    HIMAGELIST OnSetImageList(int which, HIMAGELIST images);
    HTREEITEM OnGetNextItem(UINT code, HTREEITEM item) const;
    BOOL OnSelectItem(UINT code, HTREEITEM item);
    BOOL OnGetItem(WPARAM, TVITEMA* item);
    BOOL OnSetItem(WPARAM, const TVITEMA* item);
    HWND OnEditLabel(WPARAM, HTREEITEM item);
    HWND OnGetEditControl() const { return m_edit; }
    UINT OnGetVisibleCount() const;
    HTREEITEM OnHitTest(WPARAM, TVHITTESTINFO* info) const;
    HIMAGELIST OnCreateDragImage(WPARAM, HTREEITEM item);
    BOOL OnSortChildren(BOOL, HTREEITEM parent);
    BOOL OnEnsureVisible(WPARAM, HTREEITEM item);
    BOOL OnSortChildrenCB(BOOL, const TVSORTCB* sort);
    BOOL OnEndEditLabelNow(BOOL cancel, LPARAM);
    void OnEndLabelEdit(LabelEditEnd how) { EndEdit(how); }

    void OnSize(UINT, int, int);
    void OnVScroll(UINT code, UINT, HWND);
    void OnHScroll(UINT code, UINT, HWND);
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
        user::On<WM_GETDLGCODE,         &TreeView::OnGetDlgCode>,
        user::On<TVM_INSERTITEMA,       &TreeView::OnInsertItem>,
        user::On<TVM_DELETEITEM,        &TreeView::OnDeleteItem>,
        user::On<TVM_EXPAND,            &TreeView::OnExpand>,
        user::On<TVM_GETITEMRECT,       &TreeView::OnGetItemRect>,
        user::On<TVM_GETCOUNT,          &TreeView::OnGetCount>,
        user::On<TVM_GETINDENT,         &TreeView::OnGetIndent>,
        user::On<TVM_SETINDENT,         &TreeView::OnSetIndent>,
        user::On<TVM_GETIMAGELIST,      &TreeView::OnGetImageList>,
        user::On<TVM_SETIMAGELIST,      &TreeView::OnSetImageList>,
        user::On<TVM_GETNEXTITEM,       &TreeView::OnGetNextItem>,
        user::On<TVM_SELECTITEM,        &TreeView::OnSelectItem>,
        user::On<TVM_GETITEMA,          &TreeView::OnGetItem>,
        user::On<TVM_SETITEMA,          &TreeView::OnSetItem>,
        user::On<TVM_EDITLABELA,        &TreeView::OnEditLabel>,
        user::On<TVM_GETEDITCONTROL,    &TreeView::OnGetEditControl>,
        user::On<TVM_GETVISIBLECOUNT,   &TreeView::OnGetVisibleCount>,
        user::On<TVM_HITTEST,           &TreeView::OnHitTest>,
        user::On<TVM_CREATEDRAGIMAGE,   &TreeView::OnCreateDragImage>,
        user::On<TVM_SORTCHILDREN,      &TreeView::OnSortChildren>,
        user::On<TVM_ENSUREVISIBLE,     &TreeView::OnEnsureVisible>,
        user::On<TVM_SORTCHILDRENCB,    &TreeView::OnSortChildrenCB>,
        user::On<TVM_ENDEDITLABELNOW,   &TreeView::OnEndEditLabelNow>,
        user::On<kEndLabelEdit,         &TreeView::OnEndLabelEdit>,
        user::On<WM_SIZE,               &TreeView::OnSize>,
        user::On<WM_VSCROLL,            &TreeView::OnVScroll>,
        user::On<WM_HSCROLL,            &TreeView::OnHScroll>,
        user::On<WM_SETFOCUS,           &TreeView::OnSetFocus>,
        user::On<WM_KILLFOCUS,          &TreeView::OnKillFocus>,
        user::On<WM_LBUTTONDOWN,        &TreeView::OnLButtonDown>,
        user::On<WM_LBUTTONDBLCLK,      &TreeView::OnLButtonDblClk>,
        user::On<WM_RBUTTONDOWN,        &TreeView::OnRButtonDown>,
        user::On<WM_KEYDOWN,            &TreeView::OnKeyDown>,
        user::On<WM_DESTROY,            &TreeView::OnDestroy>,
        user::On<WM_SETFONT,            &TreeView::OnSetFont>,
        user::On<WM_GETFONT,            &TreeView::OnGetFont>,
        user::On<WM_ERASEBKGND,         &TreeView::OnEraseBkgnd>,
        user::On<WM_PAINT,              &TreeView::OnPaint>>;
    // clang-format on

private:
    int RowHeight() const;
    int RowsPerPage() const;
    // Whether the item has a row: every item above it is expanded.
    bool HasRow(TreeId id) const;
    int TextWidth(const std::string& text) const;
    bool HasRootColumn() const;
    // The x of a row's image or label at `level`, as if nothing were scrolled sideways.
    int RowOrigin(int level) const;
    // The layout of the row shown at `rowIndex` among the rows.
    TreeRowLayout LayoutRow(const TreeRow& row, int rowIndex) const;
    int RowIndexOf(TreeId id, const std::vector<TreeRow>& rows) const;
    TreeId HitTest(POINT pt, UINT& flags) const;

    Shown ShownItem(TreeId id, bool selected);
    void FillItem(TreeId id, TVITEMA& item) const;
    LRESULT NotifyTree(UINT code, UINT action, TreeId oldItem, TreeId newItem, POINT pt = {});
    void NotifySimple(UINT code);

    bool Select(TreeId id, Cause cause);
    bool Expand(TreeId id, UINT code, Cause cause);
    void SetDropTarget(TreeId id);
    void EnsureVisible(TreeId id);
    void ScrollTo(int row);
    void ScrollToX(int left);
    // The width of the rows' labels at the widest, as if nothing were scrolled sideways.
    int ContentWidth() const;
    void UpdateScrollBar();
    void BeginDragIfMoved(TreeId id, POINT pt);
    void EndEdit(LabelEditEnd how);

    void DrawRow(HDC hdc, const std::vector<TreeRow>& rows, int index);
    void DrawLines(HDC hdc, const std::vector<TreeRow>& rows, int index, const TreeRowLayout& layout);

    TreeViewModel m_model;
    HIMAGELIST m_images = nullptr; // the caller's; never destroyed here
    HIMAGELIST m_stateImages = nullptr;
    TreeId m_caret = 0;
    TreeId m_dropTarget = 0;
    int m_indent = 19;
    int m_top = 0; // the first row shown
    int m_left = 0; // the pixels scrolled off to the left
    HWND m_edit = nullptr;
    TreeId m_editing = 0;
    bool m_updatingScrollBar = false;
};

} // namespace comctl
