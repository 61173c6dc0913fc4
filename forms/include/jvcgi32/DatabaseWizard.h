// The Database Wizard: the tree of databases, tables and fields the user edits on a working
// list of nodes, the tree control that moves nodes by drag and drop, and the link through which
// its "Open Library..." button reaches the database library.
#pragma once

#include <jvcgi32/DDB.h>
#include <jvcgi32/DatabaseDialogs.h>
#include <jvcgi32/Export.h>

#include <classlib/CommonControls.h>
#include <classlib/Controls.h>
#include <classlib/Dialog.h>
#include <zqhelp/HelpButton.h>

#include <vector>

class DDBWizard;

// The wizard's tree. Each item's data is its node; a table may be dragged onto a database and a
// field onto a table, and the moved nodes go through the wizard.
class JVCGI32_API DDBTreeCtrl : public CTreeCtrl {
public:
    DDBTreeCtrl() = default;
    ~DDBTreeCtrl() override;
    DDBTreeCtrl(const DDBTreeCtrl&) = delete;
    DDBTreeCtrl& operator=(const DDBTreeCtrl&) = delete;

    DBObject* NodeOf(HTREEITEM hItem) const { return reinterpret_cast<DBObject*>(GetItemData(hItem)); }

    BOOL m_bDragging = FALSE;
    HTREEITEM m_hitemDrag = nullptr;
    HTREEITEM m_hitemDrop = nullptr;
    CImageList* m_pDragImage = nullptr;

protected:
    void OnBeginDrag(NMHDR* pNMHDR, LRESULT* pResult);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnRButtonDown(UINT nFlags, CPoint point);
    void OnRButtonUp(UINT nFlags, CPoint point);
    void OnDestroy();

private:
    // Ends a drag: image, capture and drop highlight go, whatever the outcome.
    void EndDragging();
    void Drop(HTREEITEM hTarget);
    bool IsInSubtree(HTREEITEM hItem, HTREEITEM hRoot) const;
    bool HasChildLabelled(HTREEITEM hParent, const CString& label) const;
    // Inserts a copy of `hItem` and its subtree under `hNewParent` through the wizard and
    // deletes the originals; answers the new item.
    HTREEITEM MoveSubtree(DDBWizard& wizard, HTREEITEM hItem, HTREEITEM hNewParent);
    // The item above the topmost visible one: the deepest expanded last descendant of the
    // previous sibling, else the parent.
    HTREEITEM ItemAbove(HTREEITEM hItem) const;
    DDBWizard* Wizard() const;

    DECLARE_MESSAGE_MAP()
};

// What the wizard's "Open Library..." button reaches: the Database Library dialog and the
// reader of its descriptors, installed by the library's own code. The defaults choose nothing.
class JVCGI32_API DDBLibraryLink {
public:
    DDBLibraryLink() = default;
    DDBLibraryLink(const DDBLibraryLink&) = delete;
    DDBLibraryLink& operator=(const DDBLibraryLink&) = delete;
    virtual ~DDBLibraryLink() = default;

    // Runs the Database Library dialog over the working list; true on OK, with the names of the
    // descriptors chosen.
    virtual bool ChooseDescriptors(CWnd* pParent, DDBList& working, std::vector<CString>& names);
    // Appends the nodes of descriptor `name` to `into`: its database first, then the database's
    // tables and fields, parents before children. False when it cannot be read.
    virtual bool ReadDescriptor(const CString& name, DDBList& into);

    // The link in use; never null.
    static DDBLibraryLink& Current();
    // Installs `link` (not owned) and answers the previous one; null restores the default.
    static DDBLibraryLink* Install(DDBLibraryLink* link);
};

class JVCGI32_API DDBWizard : public DDBModuleDialog {
public:
    explicit DDBWizard(CWnd* pParent = nullptr);
    ~DDBWizard() override;
    DDBWizard(const DDBWizard&) = delete;
    DDBWizard& operator=(const DDBWizard&) = delete;

    // A new node for `hNewItem` with the name, data type, level and images of the node of
    // `hSourceItem`, under the node of `hParentItem` (none at the root), appended to the list.
    void CopyNodeToTree(HTREEITEM hSourceItem, HTREEITEM hParentItem, HTREEITEM hNewItem);
    // Removes the item and its node (unlinked from the queries first), without asking.
    void DeleteItemWithNode(HTREEITEM hItem);

    DDBTreeCtrl& Tree() { return m_Tree; }

    // The working list: the caller fills it before DoModal and empties it afterwards.
    DDBList m_DBList;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnDestroy();
    void OnSelChanged(NMHDR* pNMHDR, LRESULT* pResult);
    void OnBeginLabelEdit(NMHDR* pNMHDR, LRESULT* pResult);
    void OnEndLabelEdit(NMHDR* pNMHDR, LRESULT* pResult);
    void OnTreeKeyDown(NMHDR* pNMHDR, LRESULT* pResult);
    void OnTreeRightClick(NMHDR* pNMHDR, LRESULT* pResult);
    LRESULT OnRestartEdit(WPARAM wParam, LPARAM lParam);

private:
    void OnAdd();
    void OnInsert();
    void OnDelete();
    void OnRename();
    void OnProperties();
    void OnOpenLibrary();

    void FillTree();
    HTREEITEM InsertNodeItem(DBObject* node, HTREEITEM hParent, HTREEITEM hInsertAfter);
    HTREEITEM InsertNodeItem(
        DBObject* node, HTREEITEM hParent, HTREEITEM hInsertAfter, int image, int selectedImage);
    HTREEITEM AddNode(const CString& text, int image, int selectedImage, HTREEITEM hParent, int level);
    CString DefaultName(int level, HTREEITEM hParent);
    bool SiblingHasText(HTREEITEM hItem, HTREEITEM hParent, const CString& text) const;
    void DeleteSubtree(HTREEITEM hItem);
    void StartEdit(HTREEITEM hItem);
    void EnableButtons();
    void ShowContextMenu(CPoint screenPoint);
    // Every item's expanded state into its node's record.
    void StoreExpandedStates(HTREEITEM hFirst);

    DHelpButton m_btnHelp;
    DDBTreeCtrl m_Tree;
    CImageList m_Images;
    BOOL m_bNewItem = FALSE;
    BOOL m_bEditing = FALSE;

    DECLARE_MESSAGE_MAP()
};
