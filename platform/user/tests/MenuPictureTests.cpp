// The classic look of a menu bar and of open popup menus, compared with golden pictures.
#include "SampleMenus.h"

#include <testkit/Input.h>
#include <testkit/Keyboard.h>
#include <testkit/ModalScript.h>
#include <testkit/Pictures.h>
#include <testkit/Pump.h>
#include <testkit/Recorder.h>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using testkit::Modifiers;

std::string GoldenPath(const char* name)
{
    return (std::filesystem::path(USER_GOLDEN_DIR) / name).string();
}

// Compares the window, with the menus open over it, with a golden picture while the menu runs.
testkit::ModalStep CompareStep(HWND hwnd, const char* golden)
{
    return [hwnd, golden](user::ModalLoop&) {
        const auto result = testkit::CompareWithGolden(
            hwnd, GoldenPath(golden), std::filesystem::current_path().string(), 0);
        EXPECT_TRUE(result.matches) << golden << ": " << result.problem << ' ' << result.differingPixels
                                    << " pixels differ, see " << result.actualPath;
    };
}

TEST(MenuPicture, BarAndOpenPopupsLookClassic)
{
    usertest::ResetWindows();
    testkit::ResetKeyboard();
    const HWND hwnd = usertest::CreateRecorder(WS_OVERLAPPEDWINDOW | WS_VISIBLE, { 10, 10, 330, 230 });
    SetMenu(hwnd, usertest::SampleMenuBar());
    SetWindowTextA(hwnd, "Menus");
    SetFocus(hwnd);
    testkit::PumpMessages();

    // menu_bar.png, made by this test and checked by eye: Edit stands out raised as the keyboard
    // highlights it, View is embossed grey, Help sits at the right end, every mnemonic underlined.
    testkit::ModalScript script;
    script.Then(CompareStep(hwnd, "menu_bar.png"));
    testkit::PressKey(VK_MENU);
    testkit::PressKey(VK_RIGHT);
    testkit::PumpMessages();

    // menu_popup.png, checked alike: File pushed in, its popup in a raised border with the
    // accelerators in a column, Open checked, an etched separator, Recent highlighted with its
    // arrow and its submenu open beside it, first item highlighted.
    script.Then(CompareStep(hwnd, "menu_popup.png"));
    testkit::PressKey('F', Modifiers::Alt);
    testkit::PressKey(VK_DOWN);
    testkit::PressKey(VK_DOWN);
    testkit::PressKey(VK_RIGHT);
    testkit::PumpMessages();
    EXPECT_EQ(script.PendingSteps(), 0u);
    usertest::ResetWindows();
}

TEST(MenuPicture, GrayedItemsInAPopupAreEmbossed)
{
    usertest::ResetWindows();
    const HWND hwnd = usertest::CreateRecorder(WS_OVERLAPPEDWINDOW | WS_VISIBLE, { 10, 10, 250, 150 });
    testkit::PumpMessages();
    // menu_grayed.png: Undo embossed grey on the menu colour; Cut highlighted.
    testkit::ModalScript script;
    script
        .Then([](user::ModalLoop&) {
            testkit::PressKey(VK_DOWN);
            testkit::PressKey(VK_DOWN);
        })
        .Then(CompareStep(hwnd, "menu_grayed.png"));
    const HMENU bar = usertest::SampleMenuBar();
    TrackPopupMenu(GetSubMenu(bar, 1), TPM_RETURNCMD, 30, 50, 0, hwnd, nullptr);
    EXPECT_EQ(script.PendingSteps(), 0u);
    DestroyMenu(bar);
    usertest::ResetWindows();
}

} // namespace
