// The ruler, dingbat and splash pictures of the tour.
#include "ControlPictures.h"

#include "DingbatsWindow.h"

#include <rulebar32/rulebar32.h>
#include <dingbat/DingbatWin.h>
#include <testkit/Input.h>
#include <testkit/Pictures.h>
#include <testkit/Pump.h>
#include <zqsplash/Splash.h>

namespace host {

namespace {

// A failed picture becomes a problem in the result instead of stopping the tour. The window stays
// the caller's to destroy.
void Save(HWND hwnd, const std::filesystem::path& path, TourResult& result)
{
    if (testkit::SaveScreenshot(hwnd, path.string()))
        result.pictures.push_back(path);
    else
        result.problems.push_back("cannot write " + path.string());
}

} // namespace

void TakeRulerPicture(const std::filesystem::path& folder, TourResult& result)
{
    constexpr int kPanelWidth = 300;
    constexpr int kHeight = 220;
    // Two panels of 300 pixels with a gap of 10 make 610, so the right panel starts at 310.
    HWND host = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 2 * kPanelWidth + 10, kHeight,
        nullptr, nullptr, nullptr, nullptr);
    HWND left = CreateWindowExA(
        0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, kPanelWidth, kHeight, host, nullptr, nullptr, nullptr);
    HWND right = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, kPanelWidth + 10, 0, kPanelWidth,
        kHeight, host, nullptr, nullptr, nullptr);
    RECT area { 0, 0, kPanelWidth, kHeight };
    // Zero points are in screen coordinates: 40 pixels into each panel.
    POINT leftZero { 40, 40 };
    ClientToScreen(left, &leftZero);
    POINT rightZero { 40, 40 };
    ClientToScreen(right, &rightZero);
    HWND topLeft = VX_CreateRuler(
        left, &area, 24, 2, 100, 100, &leftZero, VX_RULER_TOP, VX_RULER_LEFT, 0, 0, "Arial", 1);
    HWND bottomRight = VX_CreateRuler(
        right, &area, 24, 2, 250, 250, &rightZero, VX_RULER_BOTTOM, VX_RULER_RIGHT, 0, 1, "Arial", 2);
    if (!topLeft || !bottomRight) {
        result.problems.push_back("the rulers could not be made");
    } else {
        testkit::PumpMessages();
        // In the left panel's client coordinates this is 110 pixels right of the zero point and 80
        // below it (150 - 40 and 120 - 40). Like the zero points, it is turned into screen
        // coordinates before the ruler gets it.
        POINT mark { 150, 120 };
        ClientToScreen(left, &mark);
        VX_ShowRulerMark(topLeft, &mark);
        testkit::PumpMessages();
        Save(host, folder / "ruler.png", result);
    }
    // Reached on failure too, when one ruler may exist without the other, hence the test on each.
    // The rulers go before the window whose panels they were made on.
    for (HWND ruler : { topLeft, bottomRight })
        if (ruler)
            VX_DestroyRuler(ruler);
    DestroyWindow(host);
    testkit::PumpMessages();
}

void TakeDingbatsPicture(const std::filesystem::path& folder, TourResult& result, HWND owner)
{
    constexpr int kClicked = 24; // "mail"
    HWND window = OpenDingbatsWindow(owner);
    HWND picker = window ? GetDlgItem(window, 0) : nullptr;
    // The list is two levels down, inside the picker, which is control 0 of the window. A failure
    // at any level leaves this null, and the branch below still closes a window that did open.
    HWND list = picker ? GetDlgItem(picker, DDingbatList::kControlId) : nullptr;
    if (!list) {
        result.problems.push_back("the Dingbats window could not be made");
        if (window)
            DestroyWindow(window);
        return;
    }
    testkit::PumpMessages();
    // The item may be out of view, so it is scrolled in before its bounds are read and its centre
    // clicked.
    SendMessageA(list, LVM_ENSUREVISIBLE, kClicked, FALSE);
    RECT icon { LVIR_ICON, 0, 0, 0 };
    SendMessageA(list, LVM_GETITEMRECT, kClicked, reinterpret_cast<LPARAM>(&icon));
    POINT centre { (icon.left + icon.right) / 2, (icon.top + icon.bottom) / 2 };
    ClientToScreen(list, &centre);
    testkit::Click(testkit::MouseButton::Left, centre);
    testkit::PumpMessages();
    // A wrong choice is reported, but the picture is still taken and shows what the picker did.
    if (ChosenDingbat() != kClicked)
        result.problems.push_back("a click in the dingbat picker chose " + std::to_string(ChosenDingbat()));
    Save(window, folder / "dingbats.png", result);
    DestroyWindow(window);
    testkit::PumpMessages();
}

void TakeSplashPicture(const std::filesystem::path& folder, TourResult& result)
{
    HWND splash = zqsplash::CreateSplashWindow(GetModuleHandleA(nullptr));
    if (!splash) {
        result.problems.push_back("the splash window could not be made");
        return;
    }
    ShowWindow(splash, SW_SHOW);
    // Paints the window at once instead of waiting for its paint message to come up in the queue.
    UpdateWindow(splash);
    testkit::PumpMessages();
    Save(splash, folder / "splash.png", result);
    // The splash ends its program as it goes; the tour goes on.
    SendMessageA(splash, zqsplash::WM_SPLASH_CLOSE, 0, 0);
    testkit::PumpMessages();
    MSG quit;
    // Removes the quit request that closing the splash leaves behind, so that a later message loop
    // in the tour does not end on it.
    PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
}

} // namespace host
