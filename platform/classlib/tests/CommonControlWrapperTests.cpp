// The image list, list, tree and slider wrappers over their controls' messages.
#include "WindowFixtures.h"

namespace {

// Drives real child controls through their wrappers and checks that what goes in by message comes
// back out. Each test builds its control on the stack as a child of one top-level window, which
// SetUp makes anew and TearDown destroys. Handle ownership runs through the first tests: who
// deletes an image list, and which object a handle maps back to. The order of calls matters in
// several places, since an item must be shown before it has a rectangle and a range must stand
// before a position is held to it.
class CommonControlWrappers : public WindowTest {
protected:
    void SetUp() override { CreateTopLevel(m_parent); }
    void TearDown() override
    {
        // m_parent outlives TearDown as a member of the fixture, so its window is ended by hand,
        // ahead of the base class's teardown.
        m_parent.DestroyWindow();
        WindowTest::TearDown();
    }
    CWnd m_parent;
};

TEST_F(CommonControlWrappers, ImageListOwnsItsHandle)
{
    CImageList list;
    ASSERT_TRUE(list.Create(16, 16, ILC_COLOR24 | ILC_MASK, 1, 1));
    // The handle maps back to this very object, not to a temporary wrapper.
    EXPECT_EQ(CImageList::FromHandle(list), &list);
    CBitmap strip;
    strip.Attach(CreateBitmap(32, 16, 1, 32, nullptr));
    // The strip is 32 pixels wide and the list's images are 16, so one Add makes two images. It
    // returns the index of the first, 0. Magenta pixels become the transparent part of the mask.
    EXPECT_EQ(list.Add(&strip, RGB(255, 0, 255)), 0);
    EXPECT_EQ(list.GetImageCount(), 2);
    // From here until Attach the raw handle belongs to the test, and the object's destructor would
    // no longer delete the list.
    HIMAGELIST handle = list.Detach();
    EXPECT_EQ(CImageList::FromHandle(handle), nullptr);
    EXPECT_EQ(ImageList_GetImageCount(handle), 2); // still alive: detached, not deleted
    ASSERT_TRUE(list.Attach(handle));
    ASSERT_TRUE(list.DeleteImageList());
    EXPECT_EQ(ImageList_GetImageCount(handle), 0);
}

TEST_F(CommonControlWrappers, ListCtrlItemsTextDataAndState)
{
    CListCtrl list;
    // LVS_SHAREIMAGELISTS leaves the image list to the CImageList below. Without it the control
    // would destroy the same handle when its window goes.
    ASSERT_TRUE(list.Create(
        WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SHAREIMAGELISTS, CRect(0, 0, 200, 100), &m_parent, 5));
    CImageList images;
    images.Create(16, 16, ILC_COLOR24, 1, 1);
    // The return value is the list that was set before, and a new control has none.
    EXPECT_EQ(list.SetImageList(&images, LVSIL_SMALL), nullptr);
    EXPECT_EQ(list.GetImageList(LVSIL_SMALL), &images);
    EXPECT_EQ(list.InsertColumn(0, "Name", LVCFMT_LEFT, 100), 0);
    // The last argument ties the column to subitem 1, the one SetItemText fills below.
    EXPECT_EQ(list.InsertColumn(1, "Size", LVCFMT_RIGHT, 60, 1), 1);
    EXPECT_EQ(list.InsertItem(0, "first"), 0);
    EXPECT_EQ(list.InsertItem(1, "second", 0), 1);
    ASSERT_TRUE(list.SetItemText(1, 1, "2 KB"));
    EXPECT_EQ(list.GetItemText(1, 1), CString("2 KB"));
    EXPECT_EQ(list.GetItemText(0, 0), CString("first"));
    ASSERT_TRUE(list.SetItemData(1, 42));
    EXPECT_EQ(list.GetItemData(1), 42u);
    // The first LVIS_SELECTED is the new state and the second the mask, so other state bits stay
    // as they are.
    ASSERT_TRUE(list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED));
    // Starting at -1 searches from before the first item, so item 0 is looked at too.
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 1);
    EXPECT_EQ(list.GetSelectedCount(), 1u);
    EXPECT_EQ(list.GetColumnWidth(1), 60);
    UINT flags = 0;
    CRect rc;
    ASSERT_TRUE(list.GetItemRect(0, &rc, LVIR_LABEL));
    // The centre of the label's own rectangle is used, so the flags must name the label and not
    // the icon or the row.
    EXPECT_EQ(list.HitTest(rc.CenterPoint(), &flags), 0);
    EXPECT_EQ(flags, static_cast<UINT>(LVHT_ONITEMLABEL));
}

TEST_F(CommonControlWrappers, TreeCtrlItemsAndDragImage)
{
    CTreeCtrl tree;
    ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS, CRect(0, 0, 200, 150), &m_parent, 6));
    HTREEITEM root = tree.InsertItem("Root");
    // 0 and 1 are the images for the normal and the selected state; root is the parent.
    HTREEITEM child = tree.InsertItem("Child", 0, 1, root);
    // TVI_FIRST puts this item ahead of "Child", though it is inserted later. The first child is
    // then "Another" and its next sibling "Child".
    tree.InsertItem("Another", root, TVI_FIRST);
    EXPECT_EQ(tree.GetRootItem(), root);
    EXPECT_EQ(tree.GetItemText(tree.GetChildItem(root)), CString("Another"));
    EXPECT_EQ(tree.GetNextSiblingItem(tree.GetChildItem(root)), child);
    EXPECT_EQ(tree.GetParentItem(child), root);
    EXPECT_TRUE(tree.ItemHasChildren(root));
    EXPECT_FALSE(tree.ItemHasChildren(child));
    ASSERT_TRUE(tree.SetItemData(child, 9));
    EXPECT_EQ(tree.GetItemData(child), 9u);
    // A child of a collapsed item is not shown and has no rectangle, so the root is opened before
    // GetItemRect below.
    ASSERT_TRUE(tree.Expand(root, TVE_EXPAND));
    EXPECT_TRUE(tree.GetItemState(root, TVIS_EXPANDED) & TVIS_EXPANDED);
    ASSERT_TRUE(tree.SelectItem(child));
    EXPECT_EQ(tree.GetSelectedItem(), child);
    CRect rc;
    // TRUE asks for the text's rectangle alone and not the whole row, so its centre lies on the
    // item itself.
    ASSERT_TRUE(tree.GetItemRect(child, &rc, TRUE));
    EXPECT_EQ(tree.HitTest(rc.CenterPoint()), child);
    CImageList* drag = tree.CreateDragImage(child);
    ASSERT_NE(drag, nullptr);
    EXPECT_EQ(drag->GetImageCount(), 1);
    // CreateDragImage hands over a new CImageList, and the caller deletes it.
    delete drag;
    EXPECT_EQ(tree.GetCount(), 3u);
    ASSERT_TRUE(tree.DeleteAllItems());
    EXPECT_EQ(tree.GetCount(), 0u);
}

TEST_F(CommonControlWrappers, LabelEditsAreHandedOutAsEdits)
{
    // The edit is no object's window; the wrapper handed out must still be a real CEdit.
    CTreeCtrl tree;
    ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | TVS_EDITLABELS, CRect(0, 0, 200, 150), &m_parent, 7));
    HTREEITEM item = tree.InsertItem("Orders");
    CEdit* treeEdit = tree.EditLabel(item);
    ASSERT_NE(treeEdit, nullptr);
    // The cast up to CWnd makes the dynamic_cast a real run-time check. From CEdit to CEdit it
    // would succeed without looking at the object.
    EXPECT_NE(dynamic_cast<CEdit*>(static_cast<CWnd*>(treeEdit)), nullptr);
    CString text;
    treeEdit->GetWindowText(text);
    EXPECT_EQ(text, CString("Orders"));
    // TRUE cancels the edit, so the label stays unchanged and no edit is open when the list's turn
    // comes.
    tree.SendMessage(TVM_ENDEDITLABELNOW, TRUE);

    CListCtrl list;
    ASSERT_TRUE(list.Create(
        WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_EDITLABELS, CRect(0, 0, 200, 100), &m_parent, 8));
    list.InsertColumn(0, "Name", LVCFMT_LEFT, 100);
    list.InsertItem(0, "first");
    CEdit* listEdit = list.EditLabel(0);
    ASSERT_NE(listEdit, nullptr);
    EXPECT_NE(dynamic_cast<CEdit*>(static_cast<CWnd*>(listEdit)), nullptr);
    listEdit->GetWindowText(text);
    EXPECT_EQ(text, CString("first"));
}

TEST_F(CommonControlWrappers, SliderRangeAndPosition)
{
    CSliderCtrl slider;
    ASSERT_TRUE(slider.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 150, 30), &m_parent, 7));
    slider.SetRange(-10, 10);
    // The range is set first because the position is held to it: 25 lies above 10 and becomes 10.
    slider.SetPos(25);
    EXPECT_EQ(slider.GetRangeMin(), -10);
    EXPECT_EQ(slider.GetPos(), 10); // kept in the range
}

} // namespace
