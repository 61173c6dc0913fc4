// The host's menu bar: About reached from the keyboard, File > Exit closing the program, File >
// Image Filters opening its one window.
#include "HostIds.h"
#include "HostWindow.h"
#include "ImageFiltersWindow.h"

#include <testkit/Input.h>
#include <testkit/Menus.h>
#include <testkit/ModalScript.h>
#include <testkit/Pump.h>
#include <testkit/UiLog.h>
#include <win32/Modules.h>

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(HostMenu, AboutFromTheKeyboardAndExitFromTheFileMenu)
{
    const HWND host = host::CreateHostWindow(GetModuleHandleA(nullptr));
    ASSERT_NE(host, nullptr);
    testkit::PumpMessages();

    std::string caption;
    testkit::ModalScript script;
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
    EXPECT_FALSE(IsWindow(host));
    MSG quit;
    EXPECT_TRUE(PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(script.PendingSteps(), 0u);
    EXPECT_TRUE(script.Errors().empty());
}

TEST(HostMenu, ImageFiltersOpensOneWindowOverTheSample)
{
    const HWND host = host::CreateHostWindow(GetModuleHandleA(nullptr));
    ASSERT_NE(host, nullptr);
    testkit::PumpMessages();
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

} // namespace
