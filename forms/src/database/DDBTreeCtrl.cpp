// The Database Wizard's tree: dragging a table onto a database or a field onto a table moves
// the node with its subtree through the wizard; every other drop beeps.
#include <jvcgi32/DatabaseWizard.h>

#include "DBDialogIds.h"
#include "LibraryModule.h"

#include <win32/Input.h>
#include <win32/MessageBox.h>

// Runs one drag of a tree item from start to finish. OnBeginDrag records the dragged item,
// OnMouseMove keeps the latest target, and OnLButtonUp ends the drag and hands that target to
// Drop, which checks it and has MoveSubtree rebuild the branch. The tree only copies labels and
// images: the nodes behind the items are copied and deleted by the parent wizard. The handlers
// share m_bDragging, the two item handles and the drag image; while m_bDragging is off, mouse
// messages go to the control's default handling.
BEGIN_MESSAGE_MAP(DDBTreeCtrl, CTreeCtrl)
    ON_NOTIFY_REFLECT(TVN_BEGINDRAGA, OnBeginDrag)
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_RBUTTONDOWN()
    ON_WM_RBUTTONUP()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

DDBTreeCtrl::~DDBTreeCtrl()
{
    delete m_pDragImage;
}

DDBWizard* DDBTreeCtrl::Wizard() const
{
    // Null when the parent window is not a DDBWizard; Drop checks for that before it moves
    // anything.
    return dynamic_cast<DDBWizard*>(GetParent());
}

void DDBTreeCtrl::OnBeginDrag(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    const auto* info = reinterpret_cast<NMTREEVIEWA*>(pNMHDR);
    HTREEITEM hItem = info->itemNew.hItem;
    const DBObject* node = hItem ? NodeOf(hItem) : nullptr;
    if (!node || node->m_nLevel == DB_LEVEL_DATABASE || m_bDragging)
        return; // databases stay where they are
    m_hitemDrag = hItem;
    m_hitemDrop = nullptr;
    delete m_pDragImage;
    // The caller owns the image list that CreateDragImage returns, so EndDragging or the
    // destructor deletes it. Without an image the drag still runs, just with nothing drawn.
    m_pDragImage = CreateDragImage(hItem);
    if (m_pDragImage) {
        m_pDragImage->BeginDrag(0, CPoint(0, 0));
        CImageList::DragEnter(this, info->ptDrag);
    }
    m_bDragging = TRUE;
    // With the capture, moves and the button release arrive even when the mouse leaves the tree.
    SetCapture();
}

void DDBTreeCtrl::OnMouseMove(UINT nFlags, CPoint point)
{
    if (!m_bDragging) {
        Default();
        return;
    }
    (void)nFlags;
    if (m_pDragImage)
        CImageList::DragMove(point);
    UINT flags = 0;
    // Off any item the previous target stays highlighted and stored.
    HTREEITEM hTarget = HitTest(point, &flags);
    if (!hTarget)
        return;
    // The image must be hidden while the tree repaints and scrolls, or it would leave traces on
    // the screen.
    CImageList::DragShowNolock(FALSE);
    SelectDropTarget(hTarget);
    m_hitemDrop = hTarget;
    // At the top edge the tree scrolls one item up, so a drop above stays reachable.
    if (hTarget == GetNextItem(nullptr, TVGN_FIRSTVISIBLE)) {
        if (HTREEITEM hAbove = ItemAbove(hTarget))
            EnsureVisible(hAbove);
    } else {
        EnsureVisible(hTarget);
    }
    CImageList::DragShowNolock(TRUE);
}

HTREEITEM DDBTreeCtrl::ItemAbove(HTREEITEM hItem) const
{
    // Finds the item shown directly above: the parent for a first child, null for the first root
    // item. If the previous sibling A is open with children X and Y, and Y is closed, the result
    // is Y.
    HTREEITEM hPrevious = GetPrevSiblingItem(hItem);
    if (!hPrevious)
        return GetParentItem(hItem);
    // The deepest last descendant that shows: down through expanded items only.
    while (GetItemState(hPrevious, TVIS_EXPANDED) & TVIS_EXPANDED) {
        HTREEITEM hChild = GetChildItem(hPrevious);
        if (!hChild)
            break;
        for (HTREEITEM hNext = hChild; hNext; hNext = GetNextSiblingItem(hNext))
            hChild = hNext;
        hPrevious = hChild;
    }
    return hPrevious;
}

void DDBTreeCtrl::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (!m_bDragging) {
        Default();
        return;
    }
    (void)nFlags;
    (void)point;
    HTREEITEM hTarget = m_hitemDrop;
    // The capture and the image must be gone before Drop, which may open a message box.
    EndDragging();
    Drop(hTarget);
}

void DDBTreeCtrl::Drop(HTREEITEM hTarget)
{
    HTREEITEM hDragged = m_hitemDrag;
    m_hitemDrag = nullptr;
    m_hitemDrop = nullptr;
    DDBWizard* wizard = Wizard();
    const DBObject* dragged = hDragged ? NodeOf(hDragged) : nullptr;
    const DBObject* target = hTarget ? NodeOf(hTarget) : nullptr;
    // The null tests come first because the later ones read the nodes. The level test lets a field
    // land only on a table and a table only on a database.
    if (!wizard || !dragged || !target || IsInSubtree(hTarget, hDragged) || hTarget == GetParentItem(hDragged)
        || dragged->m_nLevel != target->m_nLevel + 1 || HasChildLabelled(hTarget, GetItemText(hDragged))) {
        MessageBeep(0);
        return;
    }
    // Any query in the source database raises the question, whether or not it uses the dragged
    // node.
    const DBObject* database = dragged->GetDatabase();
    if (database && !database->m_Queries.IsEmpty()
        && MessageBox(jvcgi32::g_module.String(IDS_DB_TRANSFER_USED),
               jvcgi32::g_module.String(IDS_DB_DRAG_CAPTION), MB_YESNO | MB_ICONQUESTION)
            != IDYES)
        return;
    HTREEITEM hMoved = MoveSubtree(*wizard, hDragged, hTarget);
    SelectItem(hMoved);
}

HTREEITEM DDBTreeCtrl::MoveSubtree(DDBWizard& wizard, HTREEITEM hItem, HTREEITEM hNewParent)
{
    // The whole label moves: names are at most 50 characters and all of them are kept.
    CString label = GetItemText(hItem);
    TVITEMA item {};
    item.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    item.hItem = hItem;
    GetItem(&item);
    TVINSERTSTRUCTA insert {};
    insert.hParent = hNewParent;
    insert.hInsertAfter = TVI_SORT;
    insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    insert.item.pszText = label.GetBuffer(0);
    insert.item.iImage = item.iImage;
    insert.item.iSelectedImage = item.iSelectedImage;
    HTREEITEM hNew = InsertItem(&insert);
    label.ReleaseBuffer();
    // The new item was inserted without a parameter, so it has no node until this call. The
    // children below need that node as their parent.
    wizard.CopyNodeToTree(hItem, hNewParent, hNew);
    for (HTREEITEM hChild = GetChildItem(hItem); hChild;) {
        // The next sibling is fetched first because the recursive call deletes hChild.
        HTREEITEM hNext = GetNextSiblingItem(hChild);
        MoveSubtree(wizard, hChild, hNew);
        hChild = hNext;
    }
    // The old item goes last: deleting it earlier would take its child items along before they
    // were copied.
    wizard.DeleteItemWithNode(hItem);
    return hNew;
}

bool DDBTreeCtrl::IsInSubtree(HTREEITEM hItem, HTREEITEM hRoot) const
{
    // The walk starts at hItem itself, so an item dropped on itself is refused too.
    for (HTREEITEM h = hItem; h; h = GetParentItem(h))
        if (h == hRoot)
            return true;
    return false;
}

bool DDBTreeCtrl::HasChildLabelled(HTREEITEM hParent, const CString& label) const
{
    for (HTREEITEM h = GetChildItem(hParent); h; h = GetNextSiblingItem(h))
        if (GetItemText(h) == label)
            return true;
    return false;
}

void DDBTreeCtrl::EndDragging()
{
    // Leaves m_hitemDrag and m_hitemDrop alone; the callers clear them or still need them.
    if (m_pDragImage) {
        CImageList::DragLeave(this);
        CImageList::EndDrag();
        delete m_pDragImage;
        m_pDragImage = nullptr;
    }
    m_bDragging = FALSE;
    if (GetCapture() == this)
        ReleaseCapture();
    SelectDropTarget(nullptr);
}

void DDBTreeCtrl::OnRButtonDown(UINT, CPoint)
{
    if (m_bDragging) {
        EndDragging();
        m_hitemDrag = m_hitemDrop = nullptr;
        return;
    }
    Default();
}

void DDBTreeCtrl::OnRButtonUp(UINT, CPoint)
{
    if (m_bDragging) {
        EndDragging();
        m_hitemDrag = m_hitemDrop = nullptr;
        return;
    }
    Default();
}

void DDBTreeCtrl::OnDestroy()
{
    if (m_bDragging)
        EndDragging();
    // A tree control does not destroy its normal image list, so it is freed here.
    if (CImageList* images = GetImageList(TVSIL_NORMAL))
        images->DeleteImageList();
    CTreeCtrl::OnDestroy();
}
