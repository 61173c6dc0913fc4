// Tab controls: items, the selection by program (silent) and by the user (TCN_SELCHANGING,
// which the parent may refuse, then TCN_SELCHANGE), and the display-area rectangle.
#include <testkit/DialogTestKit.h>

#include <testkit/Input.h>

namespace {

using dialogtest::ControlTest;
using dialogtest::Note;

// Each test starts with three tabs, the first one selected, and an empty note list. User input
// goes through ClickTab or a key press and must be pumped before the parent's notes are read.
class TabControl : public ControlTest {
protected:
    void SetUp() override
    {
        ControlTest::SetUp();
        // The last argument, 50, is the control's id; it comes back as the second field of the
        // expected notes.
        m_tab = dialogtest::CreateControl(m_parent, WC_TABCONTROLA, WS_TABSTOP, { 10, 10, 310, 210 }, 50);
        for (const char* name : { "General", "Colors", "Effects" }) {
            TCITEMA item {};
            item.mask = TCIF_TEXT | TCIF_PARAM;
            item.pszText = const_cast<LPSTR>(name);
            // The first letter serves as the item's data, so the tabs carry 'G', 'C' and 'E' and
            // can be told apart without their text.
            item.lParam = static_cast<LPARAM>(name[0]);
            SendMessageA(
                m_tab, TCM_INSERTITEMA, 99, reinterpret_cast<LPARAM>(&item)); // past the end: appended
        }
        dialogtest::Parent().notes.clear();
    }
    // The control itself is asked where the tab lies, so the click holds for whatever font and tab
    // width are in use. Five pixels in from the corner is inside the tab.
    void ClickTab(int index)
    {
        RECT rc;
        SendMessageA(m_tab, TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rc));
        testkit::Click(testkit::MouseButton::Left, testkit::ClientPoint(m_tab, rc.left + 5, rc.top + 5));
        testkit::PumpMessages();
    }
    HWND m_tab = nullptr;
};

TEST_F(TabControl, ItemsKeepTheirTextAndData)
{
    EXPECT_EQ(SendMessageA(m_tab, TCM_GETITEMCOUNT, 0, 0), 3);
    EXPECT_EQ(SendMessageA(m_tab, TCM_GETCURSEL, 0, 0), 0); // the first tab is selected as it comes
    char text[16] {};
    TCITEMA item {};
    item.mask = TCIF_TEXT | TCIF_PARAM;
    item.pszText = text;
    // The limit counts the terminating null, so three letters fit although the array has room for
    // 16.
    item.cchTextMax = 4;
    ASSERT_TRUE(SendMessageA(m_tab, TCM_GETITEMA, 1, reinterpret_cast<LPARAM>(&item)));
    EXPECT_STREQ(text, "Col"); // cut to the buffer
    EXPECT_EQ(item.lParam, 'C');
    // TCM_SETCURSEL answers with the selection it replaces, here the first tab.
    EXPECT_EQ(SendMessageA(m_tab, TCM_SETCURSEL, 2, 0), 0);
    // There is no eighth tab: the call fails and the selection stays at 2, which the deletion
    // below turns into 1.
    EXPECT_EQ(SendMessageA(m_tab, TCM_SETCURSEL, 7, 0), -1);
    SendMessageA(m_tab, TCM_DELETEITEM, 0, 0);
    EXPECT_EQ(SendMessageA(m_tab, TCM_GETCURSEL, 0, 0), 1); // follows its item
    EXPECT_TRUE(dialogtest::Parent().notes.empty());
}

TEST_F(TabControl, UserChangesAskFirstAndMayBeRefused)
{
    ClickTab(1);
    EXPECT_EQ(SendMessageA(m_tab, TCM_GETCURSEL, 0, 0), 1);
    dialogtest::Parent().refuseSelChanging = true;
    ClickTab(2);
    testkit::PressKey(VK_RIGHT);
    testkit::PumpMessages();
    EXPECT_EQ(SendMessageA(m_tab, TCM_GETCURSEL, 0, 0), 1);
    dialogtest::Parent().refuseSelChanging = false;
    testkit::PressKey(VK_LEFT);
    testkit::PumpMessages();
    EXPECT_EQ(SendMessageA(m_tab, TCM_GETCURSEL, 0, 0), 0);
    const int changing = static_cast<int>(TCN_SELCHANGING);
    const int change = static_cast<int>(TCN_SELCHANGE);
    // The first pair is the click on tab 1. The two lone TCN_SELCHANGING are the refused click and
    // the refused Right key. The last pair is the Left key, from tab 1 to tab 0.
    const std::vector<Note> want { { WM_NOTIFY, 50, changing, 0 }, { WM_NOTIFY, 50, change, 0 },
        { WM_NOTIFY, 50, changing, 0 }, { WM_NOTIFY, 50, changing, 0 }, { WM_NOTIFY, 50, changing, 0 },
        { WM_NOTIFY, 50, change, 0 } };
    EXPECT_EQ(dialogtest::NotesOf(WM_NOTIFY), want);
}

TEST_F(TabControl, AdjustRectConvertsBetweenWindowAndDisplayArea)
{
    RECT rc { 0, 0, 300, 200 };
    SendMessageA(m_tab, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&rc));
    RECT tabRect;
    SendMessageA(m_tab, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&tabRect));
    EXPECT_GT(rc.top, tabRect.bottom); // the display area lies below the tabs
    EXPECT_GT(rc.left, 0);
    EXPECT_LT(rc.right, 300);
    // TRUE turns the conversion round. The same rectangle is fed back, so it must come out as it
    // was before the first call.
    SendMessageA(m_tab, TCM_ADJUSTRECT, TRUE, reinterpret_cast<LPARAM>(&rc));
    EXPECT_EQ(rc.left, 0);
    EXPECT_EQ(rc.top, 0);
    EXPECT_EQ(rc.right, 300);
    EXPECT_EQ(rc.bottom, 200);
}

} // namespace
