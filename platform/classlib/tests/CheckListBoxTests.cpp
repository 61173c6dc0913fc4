// The check list box: item states kept through list changes, the mouse and space bar stepping
// checks with CLBN_CHKCHANGE to the parent, and its classic look.
#include "WindowFixtures.h"

#include <testkit/Pictures.h>
#include <testkit/Pump.h>

#include <filesystem>

namespace {

// Drives a check list box inside a real parent window and checks its item states, its messages to
// the parent and its picture. The fixture gives each test a parent and a list of four items. Tests
// change the list through its own methods or send it mouse and key messages; SendMessage returns
// after the list has handled them, so the parent's log and the item states can be read on the next
// line. The last test compares the painted window with a stored image.
constexpr UINT kListId = 12;

// A parent that logs the check changes its list reports.
class CCheckParent : public CWnd {
public:
    // Filled by OnCommand in order of arrival; tests clear it before the steps whose reports they
    // count.
    CallLog log;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        // WM_COMMAND carries the notification code in the high word and the control's id in the
        // low word. Other codes, such as selection changes from LBS_NOTIFY, are left out of the
        // log.
        if (HIWORD(wParam) == CLBN_CHKCHANGE)
            log.push_back(Describe("CheckChange", LOWORD(wParam)));
        return CWnd::OnCommand(wParam, lParam);
    }
};

class CheckListBoxTest : public WindowTest {
protected:
    void SetUp() override
    {
        CreateTopLevel(m_parent);
        // The owner-draw style is what Create insists on, LBS_HASSTRINGS makes the control keep
        // the labels, and LBS_EXTENDEDSEL allows the several selected items that the space bar
        // test needs.
        ASSERT_TRUE(m_list.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS
                | LBS_NOTIFY | LBS_EXTENDEDSEL,
            CRect(10, 10, 210, 150), &m_parent, kListId));
        for (const char* label : { "Alpha", "Bravo", "Charlie", "Delta" })
            m_list.AddString(label);
    }
    void TearDown() override
    {
        // Destroying the parent also destroys the list's window, while both C++ objects still
        // exist.
        m_parent.DestroyWindow();
        WindowTest::TearDown();
    }
    CPoint BoxCentre(int index)
    {
        CRect item;
        m_list.GetItemRect(index, &item);
        // Asks the list itself where a 13 by 13 box goes within the item, so the clicks follow its
        // layout instead of fixed coordinates.
        return m_list.OnGetCheckPosition(item, CRect(0, 0, 13, 13)).CenterPoint();
    }
    void Click(CPoint at)
    {
        // The message goes straight to the list, so the point is in the list's client coordinates,
        // as GetItemRect returns them.
        m_list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
        m_list.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    }
    CCheckParent m_parent;
    CCheckListBox m_list;
};

TEST_F(CheckListBoxTest, RefusesAListBoxThatIsNotOwnerDrawn)
{
    CCheckListBox plain;
    EXPECT_FALSE(plain.Create(WS_CHILD | LBS_HASSTRINGS, CRect(0, 0, 50, 50), &m_parent, 13));
    EXPECT_EQ(plain.m_hWnd, nullptr);
}

TEST_F(CheckListBoxTest, StatesFollowTheirItemsThroughInsertsAndDeletes)
{
    // "Bravo" is checked at 1 and "Charlie" disabled at 2. Inserting "Zero" in front moves them to
    // 2 and 3; deleting "Zero" and "Alpha" brings them to 0 and 1. State kept by index instead of
    // by item would fail at the first step.
    m_list.SetCheck(1, BST_CHECKED);
    m_list.Enable(2, FALSE);
    m_list.InsertString(0, "Zero");
    EXPECT_EQ(m_list.GetCheck(2), BST_CHECKED);
    EXPECT_FALSE(m_list.IsEnabled(3));
    EXPECT_EQ(m_list.GetCheck(0), BST_UNCHECKED);
    m_list.DeleteString(0);
    m_list.DeleteString(0);
    EXPECT_EQ(m_list.GetCheck(0), BST_CHECKED); // "Bravo" moved up
    EXPECT_FALSE(m_list.IsEnabled(1));
    m_list.ResetContent();
    // A new item at index 0 must start unchecked and enabled, with nothing left over from the
    // "Bravo" that was there.
    m_list.AddString("Again");
    EXPECT_EQ(m_list.GetCheck(0), BST_UNCHECKED);
    EXPECT_TRUE(m_list.IsEnabled(0));
    EXPECT_EQ(m_list.GetCheck(7), BST_UNCHECKED); // out of range reads as unchecked
    EXPECT_FALSE(m_list.IsEnabled(7));
}

TEST_F(CheckListBoxTest, IndeterminateNeedsAThreeStateStyle)
{
    // With the two-state style in force the request is dropped, not rounded to checked.
    m_list.SetCheck(0, BST_INDETERMINATE);
    EXPECT_EQ(m_list.GetCheck(0), BST_UNCHECKED);
    m_list.SetCheckStyle(BS_AUTO3STATE);
    m_list.SetCheck(0, BST_INDETERMINATE);
    EXPECT_EQ(m_list.GetCheck(0), BST_INDETERMINATE);
    m_list.SetCheckStyle(BS_PUSHBUTTON); // not a check style: ignored
    EXPECT_EQ(m_list.GetCheckStyle(), static_cast<UINT>(BS_AUTO3STATE));
}

TEST_F(CheckListBoxTest, ClickOnTheBoxStepsTheCheckAndTellsTheParent)
{
    struct Case {
        UINT style;
        std::vector<int> checks; // after each click on the box
    };
    // The numbers are the BST_ values: two states go 0, 1, 0, 1, and three states go 0, 1, 2, 0.
    for (const Case& c : { Case { BS_AUTOCHECKBOX, { 1, 0, 1 } }, Case { BS_AUTO3STATE, { 1, 2, 0 } } }) {
        m_list.SetCheckStyle(c.style);
        // Both rounds must start from unchecked, as the first one ends on checked. The log is
        // cleared afterwards, so it holds only what the clicks report.
        m_list.SetCheck(1, BST_UNCHECKED);
        m_parent.log.clear();
        for (int expected : c.checks) {
            Click(BoxCentre(1));
            EXPECT_EQ(m_list.GetCheck(1), expected) << c.style;
        }
        // One report per click, neither missing nor doubled.
        EXPECT_EQ(m_parent.log.size(), c.checks.size());
        EXPECT_EQ(m_parent.log.back(), Describe("CheckChange", kListId));
    }
    EXPECT_EQ(m_list.GetCaretIndex(), 1); // the click selects the item as well

    // A click on the label selects without checking; a disabled item's box does nothing.
    m_parent.log.clear();
    CRect label;
    m_list.GetItemRect(2, &label);
    // The middle of the row lies on the label, well to the side of the small box.
    Click(label.CenterPoint());
    EXPECT_EQ(m_list.GetCheck(2), BST_UNCHECKED);
    EXPECT_EQ(m_list.GetCaretIndex(), 2);
    m_list.Enable(3, FALSE);
    Click(BoxCentre(3));
    EXPECT_EQ(m_list.GetCheck(3), BST_UNCHECKED);
    EXPECT_TRUE(m_parent.log.empty());
}

TEST_F(CheckListBoxTest, SpaceChecksTheCaretItemAndTheOtherSelectedItems)
{
    m_list.SetSel(0);
    m_list.SetSel(2);
    m_list.SetSel(3);
    m_list.Enable(3, FALSE);
    // The caret is on one of three selected items, and item 3 is selected but disabled, so one key
    // press covers the caret item, another selected item, an unselected one and a disabled one.
    m_list.SetCaretIndex(2);
    m_list.SendMessage(WM_KEYDOWN, VK_SPACE);
    EXPECT_EQ(m_list.GetCheck(2), BST_CHECKED);
    EXPECT_EQ(m_list.GetCheck(0), BST_CHECKED);
    EXPECT_EQ(m_list.GetCheck(1), BST_UNCHECKED); // not selected
    EXPECT_EQ(m_list.GetCheck(3), BST_UNCHECKED); // disabled
    // Two items changed, but the key press sends a single report.
    EXPECT_EQ(m_parent.log, CallLog { Describe("CheckChange", kListId) });
    EXPECT_EQ(m_list.GetSelCount(), 3); // the key changed checks, not the selection
    m_list.SendMessage(WM_KEYDOWN, VK_SPACE);
    EXPECT_EQ(m_list.GetCheck(0), BST_UNCHECKED);
}

TEST_F(CheckListBoxTest, DrawsBoxesLabelsAndSelectionInTheClassicLook)
{
    m_list.SetCheckStyle(BS_AUTO3STATE);
    m_list.SetCheck(0, BST_CHECKED);
    m_list.SetCheck(2, BST_INDETERMINATE);
    m_list.Enable(3, FALSE);
    // The disabled item is checked from code, so the picture also covers a box that is both
    // checked and disabled.
    m_list.SetCheck(3, BST_CHECKED);
    m_list.SetSel(1);
    m_list.SetFocus();
    // Lets pending paint messages run, so the picture shows the states set above.
    testkit::PumpMessages();
    const std::string golden = (std::filesystem::path(CLASSLIB_GOLDEN_DIR) / "check_list_box.png").string();
    const auto result = testkit::CompareWithGolden(m_parent, golden, ".", 0, 0);
    EXPECT_TRUE(result.matches) << result.problem << " actual: " << result.actualPath;
}

} // namespace
