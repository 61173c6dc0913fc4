// The Criteria page of the query sheet: the WHERE clause as a tree of AND/OR nodes over
// conditions, the logic dialog and the dialog that shows the WHERE text.
#pragma once

#include <jvcgi32/DQuery.h>

#include <classlib/CommonControls.h>
#include <classlib/Controls.h>
#include <classlib/Dialog.h>
#include <classlib/PropertySheet.h>

#include <memory>

class DQueryPropertySheet;

// Tree nodes hold their condition elements as item data. Logic nodes have no label and the
// images 2 * logic (+1 selected); conditions the images 4 and 5 and their text as label.
class DCriteriaTree : public CTreeCtrl {
public:
    // Longest label a moved node carries over.
    static constexpr int kMaxMovedLabel = 48;

    DCriteriaTree();
    ~DCriteriaTree() override;

    // Builds the tree from a list in pre-order with depths (1 at the roots); the list gives up
    // its elements to the tree.
    void BuildFrom(DQueryElementList<DQueryCondition>& list);
    // Appends the tree's elements to `list` in pre-order with depths and empties the tree; the
    // list owns the elements again.
    void WriteBack(DQueryElementList<DQueryCondition>& list);
    // The WHERE text as the generated script forms it, or empty for an empty tree.
    CString GetWhereText() const;

    DQueryCondition* ElementOf(HTREEITEM item) const;
    HTREEITEM InsertNode(
        DQueryCondition* element, const CString& label, HTREEITEM parent, HTREEITEM after = TVI_LAST);
    // Sets a logic node's images from its element's logic.
    void ShowLogic(HTREEITEM item);
    // Moves `item` with its subtree under `parent` (TVI_ROOT for the root level), sorted among
    // its new siblings; the moved node is answered.
    HTREEITEM MoveNode(HTREEITEM item, HTREEITEM parent);
    // Deletes a node and its element (its children must have gone).
    void DeleteNode(HTREEITEM item);
    bool IsInSubtree(HTREEITEM item, HTREEITEM root) const;

protected:
    DECLARE_MESSAGE_MAP()

private:
    void CollectFlat(HTREEITEM item, int depth, DQueryElementList<DQueryCondition>& list) const;
    void OnBeginDrag(NMHDR* pNMHDR, LRESULT* pResult);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnRButtonUp(UINT nFlags, CPoint point);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnTimer(UINT_PTR nIDEvent);
    void OnDestroy();
    // -1 within a row of the top edge, 1 within a row of the bottom edge, else 0.
    int EdgeDirection(CPoint point) const;
    // Makes the node under the last drag point the drop target.
    void TrackDropTarget();
    // Scrolls a row towards the edge the drag rests at.
    void ScrollDuringDrag();
    void EndDrag();

    CImageList m_images;
    bool m_bDragging = false;
    HTREEITEM m_hDragItem = nullptr;
    HTREEITEM m_hDropTarget = nullptr;
    std::unique_ptr<CImageList> m_pDragImage;
    CPoint m_ptDrag;
    int m_nScrollDirection = 0; // while a drag rests at an edge: -1 up, 1 down
};

// "Choose Logic Operation": AND (0) or OR (1).
class DLogicDlg : public CDialog {
public:
    explicit DLogicDlg(CWnd* pParent = nullptr);
    INT_PTR DoModal() override;
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    int m_nLogic = -1;

protected:
    DECLARE_MESSAGE_MAP()

private:
    void OnDestroy();
};

// "Part of SQL Text": the WHERE text in red on white.
class DWhereTextDlg : public CDialog {
public:
    explicit DWhereTextDlg(CWnd* pParent = nullptr);
    INT_PTR DoModal() override;
    BOOL OnInitDialog() override;

    CString m_strText;

protected:
    DECLARE_MESSAGE_MAP()

private:
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
};

class DQueryPropertyPage3 : public CPropertyPage {
public:
    DQueryPropertyPage3();

    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    void OnReset() override;
    void DoDataExchange(CDataExchange* pDX) override;

    // The handlers of the buttons, the menu and the tree.
    void OnAddLogic();
    void OnInsertLogic();
    void OnAddCondition();
    void OnDelete();
    void OnEdit();
    void OnShowSQL();

    DQueryPropertySheet* m_pSheet = nullptr;
    DCriteriaTree m_tree;
    bool m_bNoTables = false;

protected:
    DECLARE_MESSAGE_MAP()

private:
    // Deletes the conditions on tables the query no longer uses; relabels the others.
    void Refresh(HTREEITEM first);
    void OnSelChanged(NMHDR* pNMHDR, LRESULT* pResult);
    void OnDblClk(NMHDR* pNMHDR, LRESULT* pResult);
    void OnRightClick(NMHDR* pNMHDR, LRESULT* pResult);
    void OnTreeKeyDown(NMHDR* pNMHDR, LRESULT* pResult);
    void OnContextMenu(CWnd* pWnd, CPoint point);
    // The tree's menu under the selected node, as the keyboard asks for it.
    void ShowContextMenuAtSelection();
    // The tree's menu at `point` (screen) for the selected node.
    void ShowContextMenu(CPoint point);
    // The names of the form fields a condition reads, as they are now, into its operand texts.
    void TakeControlNames(DQueryCondition& element) const;
    // The logic of a new or edited node from the logic dialog; -1 when cancelled.
    int AskLogic(int preset);
    // Runs the condition dialog on `element` (a new one when null); the element written, or
    // null when cancelled.
    DQueryCondition* RunConditionDialog(DQueryCondition* element);
};
