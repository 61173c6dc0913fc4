// The criteria tree: building it from a flat condition list and writing it back, the WHERE
// text, moving nodes with their subtrees, and drag and drop with its image and edge scrolling.
#include "CriteriaPage.h"

#include "QuerySheetIds.h"
#include "database/WhereSql.h"

#include <pravane/gdi/Rects.h>
#include <win32/Input.h>
#include <win32/MessageBox.h>
#include <win32/ScrollBars.h>

#include <vector>

namespace {

constexpr int kImageSize = 16;
constexpr int kConditionImage = 4;
constexpr COLORREF kImageMask = RGB(255, 0, 255);
// While a drag rests within a row of the top or bottom edge, the tree scrolls a row this often.
constexpr UINT_PTR kDragScrollTimer = 1;
constexpr UINT kDragScrollMs = 100;
constexpr int kDefaultRowHeight = 16;

} // namespace

BEGIN_MESSAGE_MAP(DCriteriaTree, CTreeCtrl)
    ON_NOTIFY_REFLECT(TVN_BEGINDRAG, OnBeginDrag)
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_RBUTTONUP()
    ON_WM_KEYDOWN()
    ON_WM_TIMER()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

DCriteriaTree::DCriteriaTree() = default;

DCriteriaTree::~DCriteriaTree() = default;

DQueryCondition* DCriteriaTree::ElementOf(HTREEITEM item) const
{
    return item ? reinterpret_cast<DQueryCondition*>(GetItemData(item)) : nullptr;
}

HTREEITEM DCriteriaTree::InsertNode(
    DQueryCondition* element, const CString& label, HTREEITEM parent, HTREEITEM after)
{
    if (!static_cast<HIMAGELIST>(m_images) && m_images.Create(IDB_CRITERIA_IMAGES, kImageSize, 8, kImageMask))
        SetImageList(&m_images, TVSIL_NORMAL);
    const int image = element->IsCondition() ? kConditionImage : 2 * element->m_nLogic;
    HTREEITEM item = InsertItem(
        element->IsCondition() ? label : CString(), image, image + 1, parent ? parent : TVI_ROOT, after);
    SetItemData(item, reinterpret_cast<DWORD_PTR>(element));
    return item;
}

void DCriteriaTree::ShowLogic(HTREEITEM item)
{
    DQueryCondition* element = ElementOf(item);
    if (!element || element->IsCondition())
        return;
    TVITEMA tvi {};
    tvi.mask = TVIF_HANDLE | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    tvi.hItem = item;
    tvi.iImage = 2 * element->m_nLogic;
    tvi.iSelectedImage = tvi.iImage + 1;
    SetItem(&tvi);
}

void DCriteriaTree::BuildFrom(DQueryElementList<DQueryCondition>& list)
{
    // A deeper element goes under the node inserted before it; a shallower one climbs as many
    // parents as its depth is less (to the root level when none is left).
    HTREEITEM parent = TVI_ROOT;
    HTREEITEM last = nullptr;
    int previousDepth = 1;
    while (!list.IsEmpty()) {
        DQueryCondition* element = list.RemoveHead();
        const int depth = element->m_nDepth;
        if (depth > previousDepth && last) {
            parent = last;
        } else {
            for (int up = previousDepth - depth; up > 0 && parent != TVI_ROOT; --up) {
                HTREEITEM above = GetParentItem(parent);
                parent = above ? above : TVI_ROOT;
            }
        }
        last = InsertNode(element, GetConditionText(element), parent);
        EnsureVisible(last);
        previousDepth = depth;
    }
}

void DCriteriaTree::CollectFlat(HTREEITEM item, int depth, DQueryElementList<DQueryCondition>& list) const
{
    DQueryCondition* element = ElementOf(item);
    element->m_nDepth = depth;
    list.AddTail(element);
    for (HTREEITEM child = GetChildItem(item); child; child = GetNextSiblingItem(child))
        CollectFlat(child, depth + 1, list);
}

void DCriteriaTree::WriteBack(DQueryElementList<DQueryCondition>& list)
{
    // While the tree is shown it holds the elements and the list is empty; an empty tree has
    // given them back already (or never had them) and leaves the list as it is.
    for (HTREEITEM root = GetRootItem(); root; root = GetNextSiblingItem(root))
        CollectFlat(root, 1, list);
    DeleteAllItems();
}

CString DCriteriaTree::GetWhereText() const
{
    // The same function as the generated script's, so what is shown is what runs.
    DQueryElementList<DQueryCondition> flat;
    for (HTREEITEM root = GetRootItem(); root; root = GetNextSiblingItem(root))
        CollectFlat(root, 1, flat);
    const CString text = jvcgi32::sql::WhereText(flat, jvcgi32::sql::PlainSpelling());
    flat.RemoveAll(); // the tree keeps its elements
    return text.IsEmpty() ? CString() : "WHERE " + text;
}

HTREEITEM DCriteriaTree::MoveNode(HTREEITEM item, HTREEITEM parent)
{
    DQueryCondition* element = ElementOf(item);
    CString label = GetItemText(item);
    if (label.GetLength() > kMaxMovedLabel)
        label = label.Left(kMaxMovedLabel);
    HTREEITEM moved = InsertNode(element, label, parent, TVI_SORT);
    std::vector<HTREEITEM> children;
    for (HTREEITEM child = GetChildItem(item); child; child = GetNextSiblingItem(child))
        children.push_back(child);
    for (HTREEITEM child : children)
        MoveNode(child, moved);
    SetItemData(item, 0); // the element went with the copy
    DeleteItem(item);
    return moved;
}

void DCriteriaTree::DeleteNode(HTREEITEM item)
{
    delete ElementOf(item);
    DeleteItem(item);
}

bool DCriteriaTree::IsInSubtree(HTREEITEM item, HTREEITEM root) const
{
    for (HTREEITEM node = item; node; node = GetParentItem(node))
        if (node == root)
            return true;
    return false;
}

void DCriteriaTree::OnBeginDrag(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    const auto* info = reinterpret_cast<NMTREEVIEWA*>(pNMHDR);
    if (m_bDragging || !info->itemNew.hItem)
        return;
    m_hDragItem = info->itemNew.hItem;
    m_bDragging = true;
    m_hDropTarget = nullptr;
    m_nScrollDirection = 0;
    m_pDragImage.reset(CreateDragImage(m_hDragItem));
    if (m_pDragImage) {
        m_pDragImage->BeginDrag(0, CPoint(0, 0));
        CImageList::DragEnter(this, info->ptDrag);
    }
    SetCapture();
}

void DCriteriaTree::OnMouseMove(UINT nFlags, CPoint point)
{
    if (m_bDragging) {
        if (m_pDragImage)
            CImageList::DragMove(point);
        m_ptDrag = point;
        TrackDropTarget();
        const int direction = EdgeDirection(point);
        if (direction != m_nScrollDirection) {
            m_nScrollDirection = direction;
            if (direction) {
                ScrollDuringDrag();
                SetTimer(kDragScrollTimer, kDragScrollMs, nullptr);
            } else {
                KillTimer(kDragScrollTimer);
            }
        }
    }
    CTreeCtrl::OnMouseMove(nFlags, point);
}

int DCriteriaTree::EdgeDirection(CPoint point) const
{
    RECT rcClient {};
    GetClientRect(&rcClient);
    RECT rcRow {};
    HTREEITEM first = GetNextItem(nullptr, TVGN_FIRSTVISIBLE);
    const int row = first && GetItemRect(first, &rcRow, FALSE) && rcRow.bottom > rcRow.top
        ? gdi::Height(rcRow)
        : kDefaultRowHeight;
    if (point.y < rcClient.top + row)
        return -1;
    if (point.y >= rcClient.bottom - row)
        return 1;
    return 0;
}

void DCriteriaTree::TrackDropTarget()
{
    UINT flags = 0;
    HTREEITEM target = HitTest(m_ptDrag, &flags);
    if (target == m_hDropTarget)
        return;
    // The image is hidden while the tree repaints the highlight, so no trace of it stays behind.
    CImageList::DragShowNolock(FALSE);
    SelectDropTarget(target);
    m_hDropTarget = target;
    CImageList::DragShowNolock(TRUE);
}

void DCriteriaTree::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kDragScrollTimer) {
        CTreeCtrl::OnTimer(nIDEvent);
        return;
    }
    if (!m_bDragging || !m_nScrollDirection) {
        KillTimer(kDragScrollTimer);
        return;
    }
    ScrollDuringDrag();
}

void DCriteriaTree::ScrollDuringDrag()
{
    CImageList::DragShowNolock(FALSE);
    SendMessage(WM_VSCROLL, m_nScrollDirection < 0 ? SB_LINEUP : SB_LINEDOWN);
    CImageList::DragShowNolock(TRUE);
    // The row under the resting cursor changed with the scroll.
    TrackDropTarget();
}

void DCriteriaTree::EndDrag()
{
    m_bDragging = false;
    m_nScrollDirection = 0;
    KillTimer(kDragScrollTimer);
    if (m_pDragImage) {
        CImageList::DragLeave(this);
        CImageList::EndDrag();
        m_pDragImage.reset();
    }
    if (GetCapture() == this)
        ReleaseCapture();
    SelectDropTarget(nullptr);
}

void DCriteriaTree::OnDestroy()
{
    if (m_bDragging)
        EndDrag();
    CTreeCtrl::OnDestroy();
}

void DCriteriaTree::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (!m_bDragging) {
        CTreeCtrl::OnLButtonUp(nFlags, point);
        return;
    }
    EndDrag();
    HTREEITEM target = m_hDropTarget;
    HTREEITEM dragged = m_hDragItem;
    // On itself, inside its own subtree or on its own parent the drop means nothing.
    if (!target || IsInSubtree(target, dragged) || target == GetParentItem(dragged)) {
        MessageBeep(MB_OK);
        return;
    }
    const DQueryCondition* onto = ElementOf(target);
    HTREEITEM parent = onto && onto->IsCondition() ? GetParentItem(target) : target;
    SelectItem(MoveNode(dragged, parent ? parent : TVI_ROOT));
}

void DCriteriaTree::OnRButtonUp(UINT nFlags, CPoint point)
{
    if (m_bDragging) {
        OnLButtonUp(nFlags, point);
        return;
    }
    CTreeCtrl::OnRButtonUp(nFlags, point);
}

void DCriteriaTree::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (nChar == VK_DELETE) {
        GetParent()->SendMessage(WM_COMMAND, IDC_CRITERIA_DELETE);
        return;
    }
    CTreeCtrl::OnKeyDown(nChar, nRepCnt, nFlags);
}
