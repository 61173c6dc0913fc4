// The tree view's messages: items, selection, expanding, callbacks through TVN_GETDISPINFO, hit
// tests and drag images; the keyboard, mouse and scrolling are in TreeViewInput.cpp.
#include "TreeView.h"

#include "CommonControls.h"

#include <pravane/gdi/Guards.h>
#include <pravane/gdi/Rects.h>

#include <win32/Keyboard.h>
#include <win32/Messages.h>
#include <win32/Strings.h>
#include <win32/SystemMetrics.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

namespace comctl {

namespace {

// Size of the buffer offered to the parent for a label in TVN_GETDISPINFO. A longer text can still
// come back through a pointer of the parent's own.
constexpr int kTextLength = 260;
constexpr int kImageLabelGap = 3; // between an image and its label
constexpr int kLabelPadding = 2; // inside a label's highlight, each side

// Copies what fits and always terminates it: "Folder" into 4 bytes becomes "Fol". A null buffer or
// a capacity of zero or less leaves everything untouched.
void CopyOut(const std::string& text, LPSTR buffer, int capacity)
{
    if (!buffer || capacity <= 0)
        return;
    const size_t n = std::min(text.size(), static_cast<size_t>(capacity) - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
}

} // namespace

int TreeView::TextWidth(const std::string& text) const
{
    const user::TextMeasureDC hdc(m_font);
    SIZE size {};
    GetTextExtentPoint32A(hdc.Get(), text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx;
}

int TreeView::RowHeight() const
{
    int cx = 0, cy = 0;
    ImageList_GetIconSize(m_images, &cx, &cy);
    // The taller of the text line and the icon, plus 2 pixels: a 13-pixel line with 16-pixel icons
    // gives 18. The sizes start at 0, so that without icons the font decides.
    return std::max(user::FontLineHeight(m_font), cy) + 2;
}

int TreeView::RowsPerPage() const
{
    const RECT client = ClientRect();
    // Counts whole rows: 100 pixels with rows of 18 give 5. A view lower than one row still counts
    // as 1.
    return std::max(1, static_cast<int>(gdi::Height(client)) / RowHeight());
}

// An item has a row when all its ancestors are expanded; its own state doesn't matter. For a
// top-level item the loop doesn't run and the answer is true.
bool TreeView::HasRow(TreeId id) const
{
    for (TreeId up = m_model.Relative(id, TVGN_PARENT); up != kTreeRoot;
         up = m_model.Relative(up, TVGN_PARENT)) {
        const TreeNode* node = m_model.Find(up);
        if (!node || !(node->state & TVIS_EXPANDED))
            return false;
    }
    return true;
}

// Places the parts of one row in client coordinates, for a rowIndex counted from the first row of
// the tree. Rows scrolled off the top get negative coordinates. ContentWidth adds up the same
// widths, so a change to the horizontal layout must be made in both.
TreeRowLayout TreeView::LayoutRow(const TreeRow& row, int rowIndex) const
{
    const int height = RowHeight();
    const RECT client = ClientRect();
    TreeRowLayout l {};
    // Row 7 with row 5 at the top and a height of 18 starts at 36.
    const int top = (rowIndex - m_top) * height;
    l.row = { client.left, top, client.right, top + height };
    const DWORD style = GetStyle();
    const bool rootColumn = HasRootColumn();
    // Where the image or label begins, shifted by the sideways scroll.
    const int origin = RowOrigin(row.level) - m_left;
    // The centre of the column for lines and the button, half an indent left of the content: with
    // an indent of 20 and an origin of 40 it lies at 30.
    l.column = origin - m_indent / 2;
    const int middle = top + height / 2;
    // The button is 9 pixels square around the column's centre. Without one the rectangle stays
    // empty. A top-level item can have one only if there is a root column to hold it.
    if ((style & TVS_HASBUTTONS) && (row.level > 0 || rootColumn) && m_model.HasChildren(row.id))
        l.button = { l.column - 4, middle - 4, l.column + 5, middle + 5 };
    int x = origin;
    int cx = 0, cy = 0;
    if (ImageList_GetIconSize(m_images, &cx, &cy)) {
        l.image = { x, top + (height - cy) / 2, x + cx, top + (height - cy) / 2 + cy };
        x += cx + kImageLabelGap;
    }
    const TreeNode* node = m_model.Find(row.id);
    // Text supplied on demand is not asked for here, because that would notify the parent in the
    // middle of a layout. Such a label is laid out with its padding alone.
    const int width = node && !node->textCallback ? TextWidth(node->text) : 0;
    l.label = { x, top, x + width + 2 * kLabelPadding, top + height };
    return l;
}

bool TreeView::HasRootColumn() const
{
    // Top-level items get a line column of their own only with TVS_LINESATROOT.
    const DWORD style = GetStyle();
    return (style & TVS_LINESATROOT) && (style & (TVS_HASLINES | TVS_HASBUTTONS));
}

int TreeView::RowOrigin(int level) const
{
    // With an indent of 20, a level 1 item starts at 20, or at 40 when the root column takes up
    // one indent.
    return (level + (HasRootColumn() ? 1 : 0)) * m_indent;
}

int TreeView::ContentWidth() const
{
    // Laid out as LayoutRow lays out a row, with one measuring context for all the labels.
    int cx = 0, cy = 0;
    const int image = ImageList_GetIconSize(m_images, &cx, &cy) ? cx + kImageLabelGap : 0;
    const user::TextMeasureDC hdc(m_font);
    int widest = 0;
    for (const TreeRow& row : m_model.Rows()) {
        const TreeNode* node = m_model.Find(row.id);
        SIZE size {};
        // Otherwise the size stays zero, which matches LayoutRow for texts given on demand.
        if (node && !node->textCallback)
            GetTextExtentPoint32A(hdc.Get(), node->text.c_str(), static_cast<int>(node->text.size()), &size);
        widest
            = std::max(widest, RowOrigin(row.level) + image + static_cast<int>(size.cx) + 2 * kLabelPadding);
    }
    return widest;
}

// Returns -1 for an item with no row, such as one under a collapsed parent. The index fits the
// list it was searched in and becomes stale when items are expanded, inserted or deleted.
int TreeView::RowIndexOf(TreeId id, const std::vector<TreeRow>& rows) const
{
    const auto it = std::find_if(rows.begin(), rows.end(), [&](const TreeRow& r) { return r.id == id; });
    return it == rows.end() ? -1 : static_cast<int>(it - rows.begin());
}

TreeId TreeView::HitTest(POINT pt, UINT& flags) const
{
    // Set first, so that each early return below reports a miss.
    flags = TVHT_NOWHERE;
    const std::vector<TreeRow> rows = m_model.Rows();
    const RECT client = ClientRect();
    // A negative y has to be refused here: division rounds towards zero, so -5 / 18 would be 0 and
    // would hit the top row.
    if (pt.y < 0 || pt.x < 0 || pt.x >= client.right)
        return 0;
    // With row 5 at the top and rows of 18, y = 40 is 2 rows down and gives row 7.
    const int index = m_top + pt.y / RowHeight();
    if (index >= static_cast<int>(rows.size()))
        return 0;
    const TreeRowLayout l = LayoutRow(rows[static_cast<size_t>(index)], index);
    // The button lies within the indent, so it is tested before the wider test for anything left
    // of the label.
    if (user::Contains(l.button, pt))
        flags = TVHT_ONITEMBUTTON;
    else if (user::Contains(l.image, pt))
        flags = TVHT_ONITEMICON;
    else if (user::Contains(l.label, pt))
        flags = TVHT_ONITEMLABEL;
    else if (pt.x < l.label.left)
        flags = TVHT_ONITEMINDENT;
    else
        flags = TVHT_ONITEMRIGHT;
    return rows[static_cast<size_t>(index)].id;
}

// Gives an item's text, image and child flag as they are to be shown, asking the parent for those
// parts marked as callbacks. All of them go into one TVN_GETDISPINFO. Callers must check
// IsDestroyed afterwards.
TreeView::Shown TreeView::ShownItem(TreeId id, bool selected)
{
    const TreeNode* node = m_model.Find(id);
    if (!node)
        return {};
    // The stored values, which are the answer when nothing has to be asked or when the item
    // disappears during the notification.
    Shown shown { node->text, selected ? node->selectedImage : node->image, m_model.HasChildren(id) };
    NMTVDISPINFOA info {};
    info.item.hItem = HandleOf(id);
    info.item.lParam = node->param;
    info.item.state = node->state;
    if (node->textCallback)
        info.item.mask |= TVIF_TEXT;
    if ((selected ? node->selectedImage : node->image) == I_IMAGECALLBACK)
        info.item.mask |= selected ? TVIF_SELECTEDIMAGE : TVIF_IMAGE;
    if (node->childrenFlag == I_CHILDRENCALLBACK)
        info.item.mask |= TVIF_CHILDREN;
    if (!info.item.mask)
        return shown;
    char buffer[kTextLength] {};
    info.item.pszText = buffer;
    info.item.cchTextMax = kTextLength;
    NotifyParent(info.hdr, TVN_GETDISPINFOA);
    // From here on the node pointer found at the start may dangle, so the code below works on
    // shown and looks the item up again.
    if (IsDestroyed() || !m_model.Valid(id))
        return shown;
    // The parent may have filled the buffer or set pszText to a string of its own. Either is
    // copied into shown before the buffer goes out of scope.
    if (info.item.mask & TVIF_TEXT)
        shown.text = info.item.pszText && info.item.pszText != LPSTR_TEXTCALLBACKA ? info.item.pszText : "";
    if (info.item.mask & TVIF_IMAGE)
        shown.image = info.item.iImage;
    if (info.item.mask & TVIF_SELECTEDIMAGE)
        shown.image = info.item.iSelectedImage;
    if (info.item.mask & TVIF_CHILDREN)
        shown.hasChildren = info.item.cChildren != 0;
    // The parent sets this flag to have its answer kept. The callback marks are replaced with real
    // values, so those parts are not asked for again.
    if (info.item.mask & TVIF_DI_SETITEM) {
        TreeNode* kept = m_model.Find(id);
        if (info.item.mask & TVIF_TEXT) {
            kept->text = shown.text;
            kept->textCallback = false;
        }
        if (info.item.mask & TVIF_CHILDREN)
            kept->childrenFlag = shown.hasChildren ? 1 : 0;
    }
    return shown;
}

void TreeView::FillItem(TreeId id, TVITEMA& item) const
{
    // An item that no longer exists yields zero state and param. Nothing is asked of the parent
    // here, so this can be used while a notification is being built.
    const TreeNode* node = m_model.Find(id);
    item.mask = TVIF_HANDLE | TVIF_STATE | TVIF_PARAM;
    item.hItem = HandleOf(id);
    item.state = node ? node->state : 0;
    item.lParam = node ? node->param : 0;
}

// An id of 0 means no such item, and its half of the structure stays zero. For the notifications
// sent before a change, a nonzero result means the parent refuses it.
LRESULT TreeView::NotifyTree(UINT code, UINT action, TreeId oldItem, TreeId newItem, POINT pt)
{
    NMTREEVIEWA nm {};
    nm.action = action;
    if (oldItem)
        FillItem(oldItem, nm.itemOld);
    if (newItem)
        FillItem(newItem, nm.itemNew);
    nm.ptDrag = pt;
    return NotifyParent(nm.hdr, code);
}

void TreeView::NotifySimple(UINT code)
{
    NMHDR header {};
    NotifyParent(header, code);
}

// Moves the selection, with 0 for none. It returns false if the item is invalid, the parent
// refuses, or the control or the item is gone after a notification. Selecting the current item
// succeeds without telling anyone.
bool TreeView::Select(TreeId id, Cause cause)
{
    if (id == m_caret)
        return true;
    if (id && !m_model.Valid(id))
        return false;
    const TreeId old = m_caret;
    if (NotifyTree(TVN_SELCHANGINGA, static_cast<UINT>(cause), old, id) || IsDestroyed()
        || (id && !m_model.Valid(id)))
        return false;
    // Looked up only now, because the parent may have deleted the old item while it handled
    // TVN_SELCHANGING.
    if (TreeNode* node = m_model.Find(old))
        node->state &= ~TVIS_SELECTED;
    if (TreeNode* node = m_model.Find(id))
        node->state |= TVIS_SELECTED;
    // Set before TVN_SELCHANGED goes out, so a parent that asks for the caret while handling it
    // gets the new item.
    m_caret = id;
    if (id)
        EnsureVisible(id);
    Invalidate(FALSE);
    NotifyTree(TVN_SELCHANGEDA, static_cast<UINT>(cause), old, id);
    return !IsDestroyed();
}

// Expands, collapses or toggles an item. True means the item is in the state asked for, even if it
// was already; false means a refusal, nothing to expand, or that the control or item is gone.
bool TreeView::Expand(TreeId id, UINT code, Cause cause)
{
    TreeNode* node = m_model.Find(id);
    if (!node || id == kTreeRoot || (code & TVE_TOGGLE) == 0)
        return false;
    const bool expanded = (node->state & TVIS_EXPANDED) != 0;
    // TVE_TOGGLE is the collapse and expand bits together, so both bits must be present to mean a
    // toggle.
    const bool expand = (code & TVE_TOGGLE) == TVE_TOGGLE ? !expanded : (code & TVE_EXPAND) != 0;
    if (expand == expanded)
        return true;
    // The child flag may be a callback, so the parent can be asked here and may claim children
    // that it adds during TVN_ITEMEXPANDING.
    if (expand && !ShownItem(id, false).hasChildren)
        return false;
    // The parent answered a callback: the item may be gone.
    node = m_model.Find(id);
    if (IsDestroyed() || !node)
        return false;
    // The program's expanding is told only the first time; the user's always.
    const bool tell = cause != Cause::Unknown || (expand && !(node->state & TVIS_EXPANDEDONCE));
    const UINT action = expand ? TVE_EXPAND : TVE_COLLAPSE;
    if (tell && (NotifyTree(TVN_ITEMEXPANDINGA, action, 0, id) || IsDestroyed() || !m_model.Valid(id)))
        return false;
    // Found again, since inserting children during the notification may have moved the nodes.
    node = m_model.Find(id);
    // Collapsing leaves TVIS_EXPANDEDONCE set. That is what keeps later expanding by the program
    // silent.
    node->state = expand ? node->state | TVIS_EXPANDED | TVIS_EXPANDEDONCE : node->state & ~TVIS_EXPANDED;
    // A selection hidden by collapsing moves up to the collapsed item.
    if (!expand)
        for (TreeId up = m_model.Relative(m_caret, TVGN_PARENT); up != kTreeRoot && m_caret;
             up = m_model.Relative(up, TVGN_PARENT))
            if (up == id) {
                Select(id, Cause::Unknown);
                // Select has notified the parent, which may have changed the tree, so the walk
                // upwards can't go on from here.
                break;
            }
    if (IsDestroyed())
        return false;
    ScrollTo(m_top);
    UpdateScrollBar();
    Invalidate(FALSE);
    if (tell)
        NotifyTree(TVN_ITEMEXPANDEDA, action, 0, id);
    return !IsDestroyed();
}

void TreeView::SetDropTarget(TreeId id)
{
    if (TreeNode* old = m_model.Find(m_dropTarget))
        old->state &= ~TVIS_DROPHILITED;
    // The state bit and m_dropTarget change together, so at most one item is marked through here.
    // An id of 0 or an invalid one leaves no target.
    m_dropTarget = m_model.Valid(id) ? id : 0;
    if (TreeNode* node = m_model.Find(m_dropTarget))
        node->state |= TVIS_DROPHILITED;
    Invalidate(FALSE);
}

HTREEITEM TreeView::OnInsertItem(WPARAM, const TVINSERTSTRUCTA* insert)
{
    if (!insert)
        return nullptr;
    const TVITEMA& item = insert->item;
    TreeNode node;
    // A field counts only when its mask bit is set. The others may be uninitialised in the
    // caller's structure, so the node keeps its defaults for them.
    if (item.mask & TVIF_TEXT) {
        node.textCallback = item.pszText == LPSTR_TEXTCALLBACKA;
        node.text = item.pszText && !node.textCallback ? item.pszText : "";
    }
    if (item.mask & TVIF_IMAGE)
        node.image = item.iImage;
    if (item.mask & TVIF_SELECTEDIMAGE)
        node.selectedImage = item.iSelectedImage;
    if (item.mask & TVIF_CHILDREN)
        node.childrenFlag = item.cChildren;
    if (item.mask & TVIF_PARAM)
        node.param = item.lParam;
    // Selection and drop highlight are left out, because they must agree with m_caret and
    // m_dropTarget. A request for bold and selected gives an item that is just bold.
    if (item.mask & TVIF_STATE)
        node.state = item.state & item.stateMask & (TVIS_BOLD | TVIS_CUT | TVIS_EXPANDED);
    const TreeId parent = insert->hParent == TVI_ROOT || !insert->hParent ? kTreeRoot : IdOf(insert->hParent);
    const TreeId id = m_model.Insert(parent, insert->hInsertAfter, std::move(node));
    if (!id)
        return nullptr;
    // An item under a collapsed one adds no row: filling a large tree before expanding it
    // measures the page once, not once per item.
    if (HasRow(id))
        UpdateScrollBar();
    Invalidate(FALSE);
    return HandleOf(id);
}

// Deletes an item with everything below it; TVI_ROOT or null empties the tree. The parent hears of
// each item while its data is still there, and may itself delete items or destroy the control in
// between.
BOOL TreeView::OnDeleteItem(WPARAM, HTREEITEM item)
{
    const TreeId id = item == TVI_ROOT || !item ? kTreeRoot : IdOf(item);
    if (id != kTreeRoot && !m_model.Valid(id))
        return FALSE;
    // An edit in progress on an item about to go is dropped first, while that item still exists.
    if (m_editing)
        for (TreeId gone : m_model.Subtree(id))
            if (gone == m_editing)
                EndEdit(LabelEditEnd::Drop);
    for (TreeId gone : m_model.Subtree(id)) {
        // A handler of an earlier notification may already have deleted this one.
        if (!m_model.Valid(gone))
            continue;
        // The selection is cleared through Select so that the parent hears of the change.
        if (gone == m_caret && !Select(0, Cause::Unknown))
            m_caret = 0; // a refused change cannot keep a deleted item
        // Sent before Remove, since the parent reads param from the notification, typically to
        // free what it points to.
        NotifyTree(TVN_DELETEITEMA, 0, gone, 0);
        if (IsDestroyed())
            return FALSE;
        if (gone == m_dropTarget)
            m_dropTarget = 0;
        m_model.Remove(gone);
    }
    // Done once after the loop, so deleting a large branch doesn't measure the rows for each item.
    ScrollTo(m_top);
    UpdateScrollBar();
    Invalidate(FALSE);
    return TRUE;
}

BOOL TreeView::OnGetItemRect(BOOL textOnly, RECT* rc) const
{
    if (!rc)
        return FALSE;
    TreeId id = 0;
    // Copied out bytewise, because the memory is typed as a RECT. It must be read before the
    // result is written over it.
    std::memcpy(&id, rc, sizeof id); // the item's handle arrives in the rectangle
    const std::vector<TreeRow> rows = m_model.Rows();
    const int index = RowIndexOf(id, rows);
    // An item under a collapsed parent has no rectangle. One that is merely scrolled out of view
    // has, and it lies outside the client area.
    if (index < 0)
        return FALSE;
    const TreeRowLayout l = LayoutRow(rows[static_cast<size_t>(index)], index);
    *rc = textOnly ? l.label : l.row;
    return TRUE;
}

BOOL TreeView::OnSetIndent(int indent)
{
    m_indent = std::max(indent, 8);
    Invalidate(FALSE);
    return TRUE;
}

HIMAGELIST TreeView::OnSetImageList(int which, HIMAGELIST images)
{
    HIMAGELIST* slot = which == TVSIL_NORMAL ? &m_images : which == TVSIL_STATE ? &m_stateImages : nullptr;
    if (!slot)
        return nullptr;
    // The previous list goes back to the caller and is not destroyed here.
    HIMAGELIST old = std::exchange(*slot, images);
    // The icon size enters both the row height and the content width.
    UpdateScrollBar();
    Invalidate(FALSE);
    return old;
}

HTREEITEM TreeView::OnGetNextItem(UINT code, HTREEITEM item) const
{
    const TreeId id = IdOf(item);
    switch (code) {
    case TVGN_ROOT:
        return HandleOf(m_model.Relative(kTreeRoot, TVGN_CHILD));
    case TVGN_CARET:
        return HandleOf(m_caret);
    case TVGN_DROPHILITE:
        return HandleOf(m_dropTarget);
    case TVGN_FIRSTVISIBLE: {
        const std::vector<TreeRow> rows = m_model.Rows();
        return m_top < static_cast<int>(rows.size()) ? HandleOf(rows[static_cast<size_t>(m_top)].id)
                                                     : nullptr;
    }
    // Neighbours in the order of the rows, whether or not they are scrolled into view.
    case TVGN_NEXTVISIBLE:
    case TVGN_PREVIOUSVISIBLE: {
        const std::vector<TreeRow> rows = m_model.Rows();
        const int index = RowIndexOf(id, rows) + (code == TVGN_NEXTVISIBLE ? 1 : -1);
        // The item itself is checked separately: an item without a row has index -1, and adding 1
        // would wrongly give row 0.
        if (RowIndexOf(id, rows) < 0 || index < 0 || index >= static_cast<int>(rows.size()))
            return nullptr;
        return HandleOf(rows[static_cast<size_t>(index)].id);
    }
    case TVGN_CHILD:
        return HandleOf(m_model.Relative(item == TVI_ROOT || !item ? kTreeRoot : id, TVGN_CHILD));
    case TVGN_NEXT:
    case TVGN_PREVIOUS:
    case TVGN_PARENT:
        return m_model.Valid(id) ? HandleOf(m_model.Relative(id, code)) : nullptr;
    }
    return nullptr;
}

BOOL TreeView::OnSelectItem(UINT code, HTREEITEM item)
{
    const TreeId id = IdOf(item);
    // An id of 0 passes, which lets a program clear the selection or the drop target.
    if (id && !m_model.Valid(id))
        return FALSE;
    switch (code) {
    case TVGN_CARET:
        return Select(id, Cause::Unknown);
    case TVGN_DROPHILITE:
        SetDropTarget(id);
        return TRUE;
    case TVGN_FIRSTVISIBLE: {
        EnsureVisible(id);
        ScrollTo(RowIndexOf(id, m_model.Rows()));
        return TRUE;
    }
    }
    return FALSE;
}

BOOL TreeView::OnGetItem(WPARAM, TVITEMA* item)
{
    if (!item || !m_model.Valid(IdOf(item->hItem)))
        return FALSE;
    const TreeId id = IdOf(item->hItem);
    // A copy, because ShownItem may notify the parent, which can change or delete the item before
    // the remaining fields are filled.
    const TreeNode node = *m_model.Find(id);
    // The parent is asked only when the caller wants one of the parts that can be a callback.
    if (item->mask & (TVIF_TEXT | TVIF_IMAGE | TVIF_CHILDREN)) {
        const Shown shown = ShownItem(id, false);
        if (IsDestroyed())
            return FALSE;
        if (item->mask & TVIF_TEXT)
            CopyOut(shown.text, item->pszText, item->cchTextMax);
        if (item->mask & TVIF_IMAGE)
            item->iImage = shown.image;
        if (item->mask & TVIF_CHILDREN)
            item->cChildren = shown.hasChildren ? 1 : 0;
    }
    if (item->mask & TVIF_SELECTEDIMAGE)
        item->iSelectedImage = node.selectedImage;
    if (item->mask & TVIF_PARAM)
        item->lParam = node.param;
    // A stateMask of 0 returns all state bits. Otherwise just the bits named in it are returned.
    if (item->mask & TVIF_STATE)
        item->state = node.state & (item->stateMask ? item->stateMask : ~0U);
    return TRUE;
}

BOOL TreeView::OnSetItem(WPARAM, const TVITEMA* item)
{
    if (!item || !m_model.Valid(IdOf(item->hItem)))
        return FALSE;
    const TreeId id = IdOf(item->hItem);
    // This reference is good until the state is handled. Select and Expand notify the parent, so
    // the item is looked up again after them.
    TreeNode& node = *m_model.Find(id);
    if (item->mask & TVIF_TEXT) {
        node.textCallback = item->pszText == LPSTR_TEXTCALLBACKA;
        node.text = item->pszText && !node.textCallback ? item->pszText : "";
    }
    if (item->mask & TVIF_IMAGE)
        node.image = item->iImage;
    if (item->mask & TVIF_SELECTEDIMAGE)
        node.selectedImage = item->iSelectedImage;
    if (item->mask & TVIF_CHILDREN)
        node.childrenFlag = item->cChildren;
    if (item->mask & TVIF_PARAM)
        node.param = item->lParam;
    if ((item->mask & TVIF_TEXT) && HasRow(id))
        UpdateScrollBar(); // a longer label may need the view to scroll sideways
    Invalidate(FALSE);
    if (item->mask & TVIF_STATE) {
        const UINT mask = item->stateMask;
        // Goes through Select, so m_caret stays in step and the parent is told. Clearing the bit
        // on an item that isn't selected passes the current caret, which changes nothing.
        if (mask & TVIS_SELECTED)
            Select((item->state & TVIS_SELECTED) ? id : (m_caret == id ? 0 : m_caret), Cause::Unknown);
        if (!IsDestroyed() && (mask & TVIS_DROPHILITED))
            SetDropTarget((item->state & TVIS_DROPHILITED) ? id : 0);
        if (!IsDestroyed() && (mask & TVIS_EXPANDED))
            Expand(id, (item->state & TVIS_EXPANDED) ? TVE_EXPAND : TVE_COLLAPSE, Cause::Unknown);
        if (TreeNode* kept = m_model.Find(id)) {
            // These bits have no other state to keep in step, so they are written directly. With a
            // mask of TVIS_BOLD and a state of 0, bold is removed and the other bits stay.
            const UINT plain = mask & (TVIS_BOLD | TVIS_CUT | TVIS_EXPANDEDONCE);
            kept->state = (kept->state & ~plain) | (item->state & plain);
        }
    }
    return !IsDestroyed();
}

UINT TreeView::OnGetVisibleCount() const
{
    return static_cast<UINT>(RowsPerPage());
}

HTREEITEM TreeView::OnHitTest(WPARAM, TVHITTESTINFO* info) const
{
    if (!info)
        return nullptr;
    info->hItem = HandleOf(HitTest(info->pt, info->flags));
    return info->hItem;
}

HIMAGELIST TreeView::OnCreateDragImage(WPARAM, HTREEITEM item)
{
    const TreeId id = IdOf(item);
    const std::vector<TreeRow> rows = m_model.Rows();
    const int index = RowIndexOf(id, rows);
    if (index < 0)
        return nullptr;
    const Shown shown = ShownItem(id, false);
    if (IsDestroyed())
        return nullptr;
    // The item's image and label on the window colour, in an image list the caller destroys.
    const TreeRowLayout l = LayoutRow(rows[static_cast<size_t>(index)], index);
    // The picture starts at the icon if the row has one, otherwise at the label.
    const int left = l.image.right > l.image.left ? l.image.left : l.label.left;
    // Measured from the text actually shown, since the label in the layout has no text width when
    // the text comes from a callback. A text of 50 with a 16-pixel icon gives 50 + 4 + 19 = 73.
    const int width = TextWidth(shown.text) + 2 * kLabelPadding + (l.label.left - left);
    const int height = RowHeight();
    HIMAGELIST list = ImageList_Create(width, height, ILC_COLOR24 | ILC_MASK, 1, 1);
    const gdi::GdiObject<HBITMAP> bitmap(CreateBitmap(width, height, 1, 32, nullptr));
    if (!list || !bitmap)
        return list;
    {
        // The inner block ends the selection before the bitmap is added to the list, as a bitmap
        // still selected into a context can't be used there.
        const gdi::GdiObject<HDC> dc(CreateCompatibleDC(nullptr));
        const gdi::ScopedSelect select(dc.Get(), bitmap.Get());
        const gdi::ScopedSelect font(dc.Get(), user::FontOrSystem(m_font));
        const RECT all { 0, 0, width, height };
        user::FillSysColor(dc.Get(), all, COLOR_WINDOW);
        // The picture's x = 0 is the icon's left edge, so just the vertical position within the
        // row is carried over.
        if (m_images && shown.image >= 0)
            ImageList_Draw(m_images, shown.image, dc.Get(), 0, l.image.top - l.row.top, ILD_TRANSPARENT);
        RECT text { l.label.left - left + kLabelPadding, 0, width, height };
        SetBkMode(dc.Get(), TRANSPARENT);
        SetTextColor(dc.Get(), GetSysColor(COLOR_WINDOWTEXT));
        DrawTextA(dc.Get(), shown.text.c_str(), static_cast<int>(shown.text.size()), &text,
            DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    // Pixels in the window colour become transparent, so just the icon and the letters are
    // dragged.
    ImageList_AddMasked(list, bitmap.Get(), GetSysColor(COLOR_WINDOW));
    return list;
}

BOOL TreeView::OnSortChildren(BOOL, HTREEITEM parent)
{
    const TreeId id = parent == TVI_ROOT || !parent ? kTreeRoot : IdOf(parent);
    if (!m_model.Find(id))
        return FALSE;
    m_model.SortChildren(id,
        [](const TreeNode& a, const TreeNode& b) { return lstrcmpiA(a.text.c_str(), b.text.c_str()) < 0; });
    Invalidate(FALSE);
    return TRUE;
}

BOOL TreeView::OnSortChildrenCB(BOOL, const TVSORTCB* sort)
{
    if (!sort || !sort->lpfnCompare)
        return FALSE;
    const TreeId id = sort->hParent == TVI_ROOT || !sort->hParent ? kTreeRoot : IdOf(sort->hParent);
    if (!m_model.Find(id))
        return FALSE;
    // The program's function receives the two items' param values and its own lParam. A negative
    // result puts the first item before the second.
    m_model.SortChildren(id, [&](const TreeNode& a, const TreeNode& b) {
        return sort->lpfnCompare(a.param, b.param, sort->lParam) < 0;
    });
    Invalidate(FALSE);
    return TRUE;
}

BOOL TreeView::OnEnsureVisible(WPARAM, HTREEITEM item)
{
    if (!m_model.Valid(IdOf(item)))
        return FALSE;
    EnsureVisible(IdOf(item));
    return TRUE;
}

void TreeView::OnDestroy()
{
    // The edit ends first, while its item still exists. Ending it can notify the parent, hence the
    // check that follows.
    EndEdit(LabelEditEnd::Drop);
    if (!IsDestroyed())
        OnDeleteItem(0, TVI_ROOT);
}

LRESULT CALLBACK TreeViewWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return TreeView::WindowProc(hwnd, msg, wParam, lParam);
}

} // namespace comctl
