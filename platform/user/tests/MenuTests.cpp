// Menu building: insertion by position and command, states, strings, submenus, menu bars.
#include <testkit/Recorder.h>

#include <gtest/gtest.h>

namespace {

TEST(Menus, ItemsStatesAndStrings)
{
    HMENU menu = CreatePopupMenu();
    HMENU sub = CreatePopupMenu();
    ASSERT_TRUE(AppendMenuA(menu, MF_STRING, 10, "Ten"));
    ASSERT_TRUE(AppendMenuA(menu, MF_STRING, 30, "Thirty"));
    ASSERT_TRUE(InsertMenuA(menu, 30, MF_BYCOMMAND, 20, "Twenty")); // before command 30
    ASSERT_TRUE(InsertMenuA(menu, 0, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr));
    ASSERT_TRUE(AppendMenuA(sub, MF_STRING, 40, "Forty"));
    ASSERT_TRUE(AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "Sub"));
    EXPECT_EQ(GetMenuItemCount(menu), 5);
    EXPECT_EQ(GetMenuItemID(menu, 2), 20u);
    EXPECT_EQ(GetMenuItemID(menu, 4), static_cast<UINT>(-1)); // a popup item
    EXPECT_EQ(GetSubMenu(menu, 4), sub);

    char text[5];
    EXPECT_EQ(GetMenuStringA(menu, 3, text, sizeof text, MF_BYPOSITION), 4); // truncated
    EXPECT_STREQ(text, "Thir");
    EXPECT_EQ(GetMenuStringA(menu, 40, text, sizeof text, MF_BYCOMMAND), 4); // found in the submenu
    EXPECT_EQ(GetMenuStringA(menu, 99, text, sizeof text, MF_BYCOMMAND), 0);

    EXPECT_EQ(EnableMenuItem(menu, 20, MF_BYCOMMAND | MF_GRAYED), MF_ENABLED);
    EXPECT_EQ(EnableMenuItem(menu, 20, MF_BYCOMMAND | MF_ENABLED), MF_GRAYED);
    EXPECT_EQ(EnableMenuItem(menu, 99, MF_BYCOMMAND | MF_GRAYED), -1);
    EXPECT_EQ(CheckMenuItem(menu, 40, MF_BYCOMMAND | MF_CHECKED), static_cast<DWORD>(MF_UNCHECKED));
    EXPECT_EQ(GetMenuState(menu, 40, MF_BYCOMMAND) & MF_CHECKED, static_cast<UINT>(MF_CHECKED));

    EXPECT_TRUE(DeleteMenu(menu, 4, MF_BYPOSITION));
    EXPECT_FALSE(IsMenu(sub)); // deleting a popup item destroys its menu
    EXPECT_FALSE(AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "Gone"));
    EXPECT_TRUE(DestroyMenu(menu));
    EXPECT_EQ(GetMenuItemCount(menu), -1);
}

TEST(Menus, MenuBarTakesFrameSpaceAndDiesWithItsWindow)
{
    usertest::ResetWindows();
    HWND hwnd = usertest::CreateRecorder(WS_OVERLAPPEDWINDOW, { 0, 0, 300, 200 });
    RECT before, after;
    GetClientRect(hwnd, &before);
    HMENU bar = CreateMenu();
    AppendMenuA(bar, MF_STRING, 1, "&File");
    ASSERT_TRUE(SetMenu(hwnd, bar));
    EXPECT_EQ(GetMenu(hwnd), bar);
    GetClientRect(hwnd, &after);
    EXPECT_EQ(before.bottom - after.bottom, GetSystemMetrics(SM_CYMENU));
    DestroyWindow(hwnd);
    EXPECT_FALSE(IsMenu(bar));
}

} // namespace
