// List boxes: sorted insertion with the pinned collation, searches, single, multiple and
// extended selection with caret and anchor, item data, owner-drawn heights, columns and
// the LBN_* notifications.
#include <testkit/DialogTestKit.h>

#include <pravane/gdi/Guards.h>
#include <pravane/gdi/Rects.h>
#include <testkit/Input.h>

namespace {

using dialogtest::ControlTest;
using dialogtest::Note;

class ListBox : public ControlTest {
protected:
    HWND Make(DWORD style, std::initializer_list<const char*> items)
    {
        m_list = dialogtest::CreateControl(
            m_parent, WC_LISTBOXA, style | WS_BORDER | WS_VSCROLL, { 5, 5, 150, 125 }, 30);
        for (const char* item : items)
            SendMessageA(m_list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
        dialogtest::Parent().notes.clear();
        return m_list;
    }
    std::string Item(int index) const
    {
        char buffer[64] {};
        SendMessageA(m_list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer));
        return buffer;
    }
    void ClickItem(int index, testkit::Modifiers modifiers = testkit::Modifiers::None)
    {
        RECT rc;
        SendMessageA(m_list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rc));
        testkit::Click(
            testkit::MouseButton::Left, testkit::ClientPoint(m_list, rc.left + 2, rc.top + 2), modifiers);
        testkit::PumpMessages();
    }
    std::vector<int> Selected() const
    {
        std::vector<int> items(static_cast<size_t>(SendMessageA(m_list, LB_GETCOUNT, 0, 0)));
        const auto n
            = SendMessageA(m_list, LB_GETSELITEMS, items.size(), reinterpret_cast<LPARAM>(items.data()));
        items.resize(static_cast<size_t>(std::max<LRESULT>(n, 0)));
        return items;
    }
    HWND m_list = nullptr;
};

TEST_F(ListBox, SortedListsFoldCaseAndKeepEqualsInArrivalOrder)
{
    Make(LBS_SORT, { "beta", "Alpha", "_under", "alpha", "Zeta", "10", "9", "\xE9t\xE9" });
    // ASCII letters fold to lower case, so '_' (0x5F) comes before every letter; other bytes
    // compare by value.
    const char* want[] = { "10", "9", "_under", "Alpha", "alpha", "beta", "Zeta", "\xE9t\xE9" };
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(Item(i), want[i]) << i;
}

TEST_F(ListBox, SearchesIgnoreCaseAndWrapAfterTheStart)
{
    Make(0, { "Apple", "apricot", "Banana", "apple" });
    struct Case {
        UINT msg;
        int start;
        const char* text;
        LRESULT want;
    };
    const Case cases[] = {
        { LB_FINDSTRING, -1, "AP", 0 },
        { LB_FINDSTRING, 0, "ap", 1 },
        { LB_FINDSTRING, 3, "ap", 0 }, // wraps past the end
        { LB_FINDSTRING, -1, "", 0 }, // an empty prefix matches the first item
        { LB_FINDSTRING, -1, "cherry", LB_ERR },
        { LB_FINDSTRINGEXACT, -1, "APPLE", 0 },
        { LB_FINDSTRINGEXACT, 0, "apple", 3 },
        { LB_FINDSTRINGEXACT, -1, "app", LB_ERR },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.msg << ' ' << c.start << " \"" << c.text << '"');
        EXPECT_EQ(SendMessageA(m_list, c.msg, static_cast<WPARAM>(c.start), reinterpret_cast<LPARAM>(c.text)),
            c.want);
    }
    EXPECT_EQ(
        SendMessageA(m_list, LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("ban")), 2);
    EXPECT_EQ(SendMessageA(m_list, LB_GETCURSEL, 0, 0), 2);
    EXPECT_TRUE(dialogtest::Parent().notes.empty()); // programs changing the selection hear nothing
}

TEST_F(ListBox, SingleSelectionNotifiesUserChangesOnly)
{
    Make(LBS_NOTIFY, { "a", "b", "c" });
    EXPECT_EQ(SendMessageA(m_list, LB_GETCURSEL, 0, 0), LB_ERR);
    EXPECT_EQ(SendMessageA(m_list, LB_SETCURSEL, 5, 0), LB_ERR);
    EXPECT_EQ(SendMessageA(m_list, LB_SETSEL, TRUE, 0), LB_ERR); // multi-selection only
    EXPECT_EQ(SendMessageA(m_list, LB_GETSELCOUNT, 0, 0), LB_ERR);
    ClickItem(1);
    EXPECT_EQ(SendMessageA(m_list, LB_GETCURSEL, 0, 0), 1);
    testkit::PressKey(VK_DOWN);
    testkit::PumpMessages();
    EXPECT_EQ(SendMessageA(m_list, LB_GETCURSEL, 0, 0), 2);
    testkit::PressKey(VK_DOWN); // already last: no change, no notification
    testkit::PumpMessages();
    const std::vector<Note> want { { WM_COMMAND, 30, LBN_SETFOCUS, 0 }, { WM_COMMAND, 30, LBN_SELCHANGE, 0 },
        { WM_COMMAND, 30, LBN_SELCHANGE, 0 } };
    EXPECT_EQ(dialogtest::NotesOf(WM_COMMAND), want);
    // Deleting the current item clears the selection; later items move up.
    SendMessageA(m_list, LB_SETCURSEL, 2, 0);
    EXPECT_EQ(SendMessageA(m_list, LB_DELETESTRING, 0, 0), 2);
    EXPECT_EQ(SendMessageA(m_list, LB_GETCURSEL, 0, 0), 1);
    SendMessageA(m_list, LB_DELETESTRING, 1, 0);
    EXPECT_EQ(SendMessageA(m_list, LB_GETCURSEL, 0, 0), LB_ERR);
}

TEST_F(ListBox, ExtendedSelectionUsesTheAnchorAndCaret)
{
    Make(LBS_EXTENDEDSEL, { "0", "1", "2", "3", "4", "5" });
    using M = testkit::Modifiers;
    struct Step {
        const char* what;
        int item; // clicked, or -1 for a key
        int vk;
        M modifiers;
        std::vector<int> selected;
        int caret, anchor;
    };
    const Step steps[] = {
        { "click selects one", 1, 0, M::None, { 1 }, 1, 1 },
        { "shift+click selects from the anchor", 3, 0, M::Shift, { 1, 2, 3 }, 3, 1 },
        { "ctrl+click adds and moves the anchor", 5, 0, M::Control, { 1, 2, 3, 5 }, 5, 5 },
        { "shift+up extends from the new anchor", -1, VK_UP, M::Shift, { 4, 5 }, 4, 5 },
        { "ctrl+down moves the caret only", -1, VK_DOWN, M::Control, { 4, 5 }, 5, 5 },
        { "a plain key selects one", -1, VK_HOME, M::None, { 0 }, 0, 0 },
        { "ctrl+click on a selected item clears it", 0, 0, M::Control, {}, 0, 0 },
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        if (s.item >= 0) {
            ClickItem(s.item, s.modifiers);
        } else {
            testkit::PressKey(s.vk, s.modifiers);
            testkit::PumpMessages();
        }
        EXPECT_EQ(Selected(), s.selected);
        EXPECT_EQ(SendMessageA(m_list, LB_GETCARETINDEX, 0, 0), s.caret);
        EXPECT_EQ(SendMessageA(m_list, LB_GETANCHORINDEX, 0, 0), s.anchor);
    }
    EXPECT_EQ(SendMessageA(m_list, LB_SELITEMRANGEEX, 1, 3), LB_OKAY);
    EXPECT_EQ(Selected(), (std::vector<int> { 1, 2, 3 }));
    EXPECT_EQ(SendMessageA(m_list, LB_SELITEMRANGEEX, 2, 1), LB_OKAY); // reversed: clears
    EXPECT_EQ(Selected(), (std::vector<int> { 3 }));
}

TEST_F(ListBox, MultipleSelectionTogglesWithClicksAndSpace)
{
    Make(LBS_MULTIPLESEL, { "a", "b", "c" });
    ClickItem(0);
    ClickItem(2);
    EXPECT_EQ(Selected(), (std::vector<int> { 0, 2 }));
    testkit::PressKey(VK_UP);
    testkit::PressKey(VK_SPACE);
    testkit::PumpMessages();
    EXPECT_EQ(Selected(), (std::vector<int> { 0, 1, 2 }));
    SendMessageA(m_list, LB_SETSEL, FALSE, -1);
    EXPECT_EQ(SendMessageA(m_list, LB_GETSELCOUNT, 0, 0), 0);
}

TEST_F(ListBox, ItemDataAndInsertionBounds)
{
    Make(0, { "a" });
    EXPECT_EQ(SendMessageA(m_list, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>("first")), 0);
    EXPECT_EQ(
        SendMessageA(m_list, LB_INSERTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("last")), 2);
    EXPECT_EQ(SendMessageA(m_list, LB_INSERTSTRING, 9, reinterpret_cast<LPARAM>("x")), LB_ERR);
    EXPECT_EQ(SendMessageA(m_list, LB_SETITEMDATA, 1, 0x1234), LB_OKAY);
    EXPECT_EQ(SendMessageA(m_list, LB_GETITEMDATA, 1, 0), 0x1234);
    EXPECT_EQ(SendMessageA(m_list, LB_GETITEMDATA, 7, 0), LB_ERR);
    EXPECT_EQ(SendMessageA(m_list, LB_GETTEXTLEN, 0, 0), 5);
    EXPECT_EQ(SendMessageA(m_list, LB_GETTEXT, 3, reinterpret_cast<LPARAM>(nullptr)), LB_ERR);
}

LRESULT CALLBACK MeasuringParent(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_MEASUREITEM) {
        auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        mis->itemHeight = 10 + static_cast<UINT>(mis->itemData);
        return TRUE;
    }
    return dialogtest::ParentProc(hwnd, msg, wParam, lParam);
}

TEST_F(ListBox, OwnerDrawnVariableItemsTakeTheMeasuredHeights)
{
    SetWindowLongPtrA(m_parent, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(MeasuringParent));
    m_list = dialogtest::CreateControl(m_parent, WC_LISTBOXA, LBS_OWNERDRAWVARIABLE, { 5, 5, 150, 125 }, 30);
    SendMessageA(m_list, LB_ADDSTRING, 0, 4); // data, not text: the list has no strings
    SendMessageA(m_list, LB_ADDSTRING, 0, 20);
    EXPECT_EQ(SendMessageA(m_list, LB_GETITEMHEIGHT, 0, 0), 14);
    EXPECT_EQ(SendMessageA(m_list, LB_GETITEMHEIGHT, 1, 0), 30);
    EXPECT_EQ(SendMessageA(m_list, LB_GETITEMDATA, 1, 0), 20);
    RECT rc;
    SendMessageA(m_list, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&rc));
    EXPECT_EQ(rc.top, 14);
    EXPECT_EQ(rc.bottom, 44);
}

TEST_F(ListBox, MultiColumnListsHaveADefaultColumnWidth)
{
    Make(LBS_MULTICOLUMN, { "a", "b", "c", "d", "e", "f", "g", "h", "i", "j" });
    const int rows = 120 / static_cast<int>(SendMessageA(m_list, LB_GETITEMHEIGHT, 0, 0));
    RECT first, next;
    SendMessageA(m_list, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));
    SendMessageA(m_list, LB_GETITEMRECT, static_cast<WPARAM>(rows), reinterpret_cast<LPARAM>(&next));
    TEXTMETRICA tm {};
    const gdi::GdiObject<HDC> dc(CreateCompatibleDC(nullptr));
    const gdi::ScopedSelect font(dc.Get(), GetStockObject(SYSTEM_FONT));
    GetTextMetricsA(dc.Get(), &tm);
    // Fifteen average characters of the list's font.
    EXPECT_EQ(gdi::Width(first), 15 * tm.tmAveCharWidth);
    EXPECT_EQ(next.left, first.right);
    SendMessageA(m_list, LB_SETCOLUMNWIDTH, 40, 0);
    SendMessageA(m_list, LB_GETITEMRECT, static_cast<WPARAM>(rows), reinterpret_cast<LPARAM>(&next));
    EXPECT_EQ(next.left, 40);
}

} // namespace
