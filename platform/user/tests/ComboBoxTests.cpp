// Combo boxes: drop-down lists and editable drop-downs over their list, sorted items and
// data, searches, the selection field's height, extended UI, and the CBN_* notifications.
#include <testkit/DialogTestKit.h>

#include <testkit/Input.h>

namespace {

using dialogtest::ControlTest;
using dialogtest::Note;

class ComboBox : public ControlTest {
protected:
    HWND Make(DWORD style)
    {
        m_combo
            = dialogtest::CreateControl(m_parent, WC_COMBOBOXA, style | WS_VSCROLL, { 5, 5, 155, 105 }, 20);
        for (const char* item : { "Red", "green", "Blue", "black" })
            SendMessageA(m_combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
        SetFocus(m_combo);
        dialogtest::Parent().notes.clear();
        return m_combo;
    }
    std::string Text() const
    {
        char buffer[64] {};
        GetWindowTextA(m_combo, buffer, sizeof buffer);
        return buffer;
    }
    void Press(int vk)
    {
        testkit::PressKey(vk);
        testkit::PumpMessages();
    }
    std::vector<int> Codes() const
    {
        std::vector<int> codes;
        for (const Note& n : dialogtest::NotesOf(WM_COMMAND))
            codes.push_back(n.code);
        return codes;
    }
    HWND m_combo = nullptr;
};

TEST_F(ComboBox, DropDownListsSelectSortedItemsAndShowThem)
{
    Make(CBS_DROPDOWNLIST | CBS_SORT);
    EXPECT_EQ(SendMessageA(m_combo, CB_GETCOUNT, 0, 0), 4);
    char item[16] {};
    SendMessageA(m_combo, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(item));
    EXPECT_STREQ(item, "black");
    EXPECT_EQ(SendMessageA(m_combo, CB_GETCURSEL, 0, 0), CB_ERR);
    EXPECT_EQ(
        SendMessageA(m_combo, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("GR")), 2);
    EXPECT_EQ(Text(), "green");
    EXPECT_EQ(
        SendMessageA(m_combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("red")),
        3);
    EXPECT_EQ(
        SendMessageA(m_combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("re")),
        CB_ERR);
    SendMessageA(m_combo, CB_SETITEMDATA, 3, 77);
    EXPECT_EQ(SendMessageA(m_combo, CB_GETITEMDATA, 3, 0), 77);
    // Setting the text of a drop-down list selects the item that matches it whole.
    EXPECT_EQ(SendMessageA(m_combo, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("BLUE")), TRUE);
    EXPECT_EQ(SendMessageA(m_combo, CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(SendMessageA(m_combo, CB_SETCURSEL, static_cast<WPARAM>(-1), 0), CB_ERR);
    EXPECT_EQ(Text(), "");
    EXPECT_TRUE(dialogtest::NotesOf(WM_COMMAND).empty()); // changes by the program are silent
}

TEST_F(ComboBox, KeysAndTheDropDownNotifyInOrder)
{
    Make(CBS_DROPDOWNLIST);
    Press(VK_DOWN);
    EXPECT_EQ(SendMessageA(m_combo, CB_GETCURSEL, 0, 0), 0);
    Press(VK_F4);
    EXPECT_TRUE(SendMessageA(m_combo, CB_GETDROPPEDSTATE, 0, 0));
    Press(VK_DOWN);
    Press(VK_RETURN);
    EXPECT_FALSE(SendMessageA(m_combo, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(Text(), "green");
    EXPECT_EQ(Codes(),
        (std::vector<int> { CBN_SELCHANGE, CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP }));

    // Extended UI: F4 does nothing and the down arrow opens the list.
    dialogtest::Parent().notes.clear();
    SendMessageA(m_combo, CB_SETEXTENDEDUI, TRUE, 0);
    EXPECT_TRUE(SendMessageA(m_combo, CB_GETEXTENDEDUI, 0, 0));
    Press(VK_F4);
    EXPECT_FALSE(SendMessageA(m_combo, CB_GETDROPPEDSTATE, 0, 0));
    Press(VK_DOWN);
    EXPECT_TRUE(SendMessageA(m_combo, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(SendMessageA(m_combo, CB_GETCURSEL, 0, 0), 1); // opening does not move the selection
    // Losing the focus closes the list before the combo reports the loss.
    SetFocus(m_parent);
    EXPECT_EQ(Codes(), (std::vector<int> { CBN_DROPDOWN, CBN_SELENDCANCEL, CBN_CLOSEUP, CBN_KILLFOCUS }));
}

// What a combo's own list tells it, seen by a subclass of the combo.
std::vector<std::pair<HWND, UINT>> g_fromList;
WNDPROC g_comboProc = nullptr;

LRESULT CALLBACK ListWatcher(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_COMMAND)
        g_fromList.emplace_back(reinterpret_cast<HWND>(lParam), HIWORD(wParam));
    return CallWindowProcA(g_comboProc, hwnd, msg, wParam, lParam);
}

TEST_F(ComboBox, ADroppedListClosedWithoutAChoiceCancelsItsSelection)
{
    Make(CBS_DROPDOWNLIST);
    g_fromList.clear();
    g_comboProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(m_combo, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ListWatcher)));
    SendMessageA(m_combo, CB_SHOWDROPDOWN, TRUE, 0);
    Press(VK_ESCAPE);
    ASSERT_EQ(g_fromList.size(), 1u);
    EXPECT_NE(g_fromList[0].first, nullptr);
    EXPECT_EQ(g_fromList[0].second, UINT { LBN_SELCANCEL });
    EXPECT_EQ(Codes(), (std::vector<int> { CBN_DROPDOWN, CBN_SELENDCANCEL, CBN_CLOSEUP }));
    EXPECT_FALSE(SendMessageA(m_combo, CB_GETDROPPEDSTATE, 0, 0));
}

TEST_F(ComboBox, ClickingAnItemInTheDroppedListChoosesIt)
{
    Make(CBS_DROPDOWNLIST);
    SendMessageA(m_combo, CB_SHOWDROPDOWN, TRUE, 0);
    RECT dropped;
    SendMessageA(m_combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
    RECT field;
    GetWindowRect(m_combo, &field);
    const int itemHeight = static_cast<int>(SendMessageA(m_combo, CB_GETITEMHEIGHT, 0, 0));
    testkit::Click(testkit::MouseButton::Left,
        POINT { field.left + 10, field.bottom + itemHeight * 2 + itemHeight / 2 });
    testkit::PumpMessages();
    EXPECT_FALSE(SendMessageA(m_combo, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(SendMessageA(m_combo, CB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(Codes(), (std::vector<int> { CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP }));
    EXPECT_GT(dropped.bottom, field.bottom);
}

TEST_F(ComboBox, EditableDropDownsReportEditsAndKeepTheirText)
{
    Make(CBS_DROPDOWN);
    testkit::TypeText("Gr");
    testkit::PumpMessages();
    EXPECT_EQ(Text(), "Gr");
    EXPECT_EQ(SendMessageA(m_combo, CB_GETCURSEL, 0, 0), CB_ERR);
    const std::vector<int> codes = Codes();
    EXPECT_EQ(std::count(codes.begin(), codes.end(), CBN_EDITCHANGE), 2);
    SendMessageA(m_combo, CB_SETCURSEL, 1, 0);
    EXPECT_EQ(Text(), "green");
    // The field is a line of the font with a pixel above and below; items are a line.
    const int line = static_cast<int>(SendMessageA(m_combo, CB_GETITEMHEIGHT, 0, 0));
    EXPECT_EQ(SendMessageA(m_combo, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0), line + 2);
    EXPECT_EQ(SendMessageA(m_combo, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), 30), CB_OKAY);
    EXPECT_EQ(SendMessageA(m_combo, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0), 30);
}

} // namespace
