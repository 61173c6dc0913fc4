// The host's menu bar: About reached from the keyboard, File > Exit closing the program, File >
// Image Filters and File > Dingbats opening their one window.
#include "DingbatsWindow.h"
#include "HostIds.h"
#include "HostWindow.h"
#include "ImageFiltersWindow.h"

#include <dingbat/DingbatWin.h>
#include <testkit/Input.h>
#include <testkit/Menus.h>
#include <testkit/ModalScript.h>
#include <testkit/Pump.h>
#include <testkit/UiLog.h>
#include <win32/Modules.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// One script object serves both halves: the About step must be used up before the Exit step is
// queued, and the closing checks on pending steps and errors cover the two together.
TEST(HostMenu, AboutFromTheKeyboardAndExitFromTheFileMenu)
{
    const HWND host = host::CreateHostWindow(GetModuleHandleA(nullptr));
    ASSERT_NE(host, nullptr);
    testkit::PumpMessages();

    std::string caption;
    testkit::ModalScript script;
    // Queued before the keys are pressed, because a modal loop holds up the code that opened it
    // until something ends it. If no dialog comes up, caption stays empty and the comparison below
    // fails.
    script.Then([&](user::ModalLoop& loop) {
        char text[64] = {};
        GetWindowTextA(loop.Window(), text, sizeof text);
        caption = text;
        loop.End(IDOK);
    });
    testkit::PressKey('H', testkit::Modifiers::Alt);
    testkit::PressKey('A');
    testkit::PumpMessages();
    EXPECT_EQ(caption, "About zq");

    script.ChooseMenuItem(IDM_EXIT);
    EXPECT_TRUE(testkit::OpenMenuBarMenu(host, 0));
    // There is no pump between the menu call and this check, so Exit must have destroyed the
    // window by the time the call returns.
    EXPECT_FALSE(IsWindow(host));
    MSG quit;
    // Taking the message out does two jobs: it proves that the program was asked to quit, and it
    // keeps the request from reaching the next test's message loop.
    EXPECT_TRUE(PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(script.PendingSteps(), 0u);
    EXPECT_TRUE(script.Errors().empty());
}

TEST(HostMenu, ImageFiltersOpensOneWindowOverTheSample)
{
    const HWND host = host::CreateHostWindow(GetModuleHandleA(nullptr));
    ASSERT_NE(host, nullptr);
    testkit::PumpMessages();
    // Emptied first, so that the message box check below sees only what this test caused.
    testkit::ClearUiLog();
    testkit::ModalScript script;
    script.ChooseMenuItem(IDM_IMAGEFILTERS);
    EXPECT_TRUE(testkit::OpenMenuBarMenu(host, 0));
    const HWND filters = host::FindImageFiltersWindow();
    ASSERT_NE(filters, nullptr);
    char caption[64] = {};
    GetWindowTextA(filters, caption, sizeof caption);
    EXPECT_STREQ(caption, "Image filters");
    EXPECT_EQ(host::OpenImageFiltersWindow(host), filters); // brought forward, not opened again
    EXPECT_TRUE(testkit::UiLogOf(testkit::UiEventKind::MessageBox).empty()); // the sample was read
    DestroyWindow(filters);
    EXPECT_EQ(host::FindImageFiltersWindow(), nullptr);
    DestroyWindow(host);
    testkit::PumpMessages();
    MSG quit;
    PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
}

TEST(HostMenu, DingbatsShowsTheChoiceAndStartsFromItNextTime)
{
    const HWND host = host::CreateHostWindow(GetModuleHandleA(nullptr));
    ASSERT_NE(host, nullptr);
    testkit::PumpMessages();
    testkit::ModalScript script;
    script.ChooseMenuItem(IDM_DINGBATS);
    EXPECT_TRUE(testkit::OpenMenuBarMenu(host, 0));
    HWND window = host::FindDingbatsWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(host::OpenDingbatsWindow(host), window); // brought forward, not opened again
    const int first = host::ChosenDingbat();
    EXPECT_GE(first, 0); // the picker opens on a choice
    // The item to click must differ from the one already chosen, or the check after the click
    // would pass even if the click did nothing: a first choice of 2 gives 3, and any other gives
    // 2.
    const int clicked = first == 2 ? 3 : 2;

    HWND list = GetDlgItem(GetDlgItem(window, 0), DDingbatList::kControlId);
    // LVM_GETITEMRECT reads which part of the item to measure from the rectangle's left member,
    // then overwrites the whole rectangle with the bounds.
    RECT icon { LVIR_ICON, 0, 0, 0 };
    // Scrolling comes before measuring, since the bounds are in the list's client coordinates and
    // move as it scrolls.
    SendMessageA(list, LVM_ENSUREVISIBLE, clicked, FALSE);
    ASSERT_TRUE(SendMessageA(list, LVM_GETITEMRECT, clicked, reinterpret_cast<LPARAM>(&icon)));
    POINT centre { (icon.left + icon.right) / 2, (icon.top + icon.bottom) / 2 };
    ClientToScreen(list, &centre);
    testkit::Click(testkit::MouseButton::Left, centre);
    testkit::PumpMessages();
    EXPECT_EQ(host::ChosenDingbat(), clicked);

    // Closing tells the window -1, which is not taken as the user's choice.
    DestroyWindow(window);
    EXPECT_EQ(host::FindDingbatsWindow(), nullptr);
    window = host::OpenDingbatsWindow(host);
    ASSERT_NE(window, nullptr);
    // The choice has to outlive the window. With a first choice of 0, for example, the click chose
    // 2, and the reopened window must report 2, not 0 or -1.
    EXPECT_EQ(host::ChosenDingbat(), clicked);
    DestroyWindow(window);
    DestroyWindow(host);
    testkit::PumpMessages();
    MSG quit;
    PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
}

} // namespace
