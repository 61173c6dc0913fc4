// The caption of a top-level frame: its buttons per style, what a press on them sends, the
// system commands that minimise, maximise and restore, and the window's icons.
#include <testkit/Recorder.h>
#include "res/usertest.h"

#include <pravane/gdi/Rects.h>
#include <pravane/user/Guards.h>
#include <testkit/Input.h>
#include <testkit/ModalScript.h>
#include <testkit/Pictures.h>
#include <testkit/Pump.h>
#include <win32/Gdi.h>
#include <win32/Modules.h>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

std::vector<WPARAM> g_sysCommands;

// Records WM_SYSCOMMAND and keeps it from the default procedure, so that a click on the close
// button leaves the window alive.
LRESULT CALLBACK SysCommandProbe(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_SYSCOMMAND) {
        g_sysCommands.push_back(wParam);
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

const char* ProbeClass()
{
    static const bool registered = [] {
        WNDCLASSA wc {};
        wc.lpfnWndProc = SysCommandProbe;
        wc.lpszClassName = "CaptionProbe";
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        return RegisterClassA(&wc) != 0;
    }();
    return registered ? "CaptionProbe" : nullptr;
}

constexpr RECT kPlace { 100, 100, 400, 300 };

// A point of the window in window coordinates, on the screen.
POINT At(POINT local)
{
    return { kPlace.left + local.x, kPlace.top + local.y };
}

class CaptionTest : public testing::Test {
protected:
    void SetUp() override
    {
        usertest::ResetWindows();
        g_sysCommands.clear();
    }
    void TearDown() override { usertest::ResetWindows(); }

    HWND Create(DWORD style, DWORD exStyle = 0)
    {
        const HWND hwnd = CreateWindowExA(exStyle, ProbeClass(), "Frame", style | WS_VISIBLE, kPlace.left,
            kPlace.top, gdi::Width(kPlace), gdi::Height(kPlace), nullptr, nullptr, nullptr, nullptr);
        testkit::PumpMessages();
        return hwnd;
    }
    static LRESULT HitTest(HWND hwnd, POINT screen)
    {
        return SendMessageA(hwnd, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
    }
};

// Button centres in window coordinates for a 300-pixel-wide window: buttons 16×14, 2 pixels in
// from the caption's top and right, the minimise and maximise pair 2 pixels left of close.
constexpr POINT kSizingClose { 286, 13 }, kSizingMax { 268, 13 }, kSizingMin { 252, 13 };
constexpr POINT kFixedClose { 287, 12 }, kFixedMax { 269, 12 }, kFixedMin { 253, 12 };

TEST_F(CaptionTest, ButtonsPerStyleHitTestAndSendTheirCommands)
{
    constexpr DWORD kFixed = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
    struct Case {
        const char* what;
        DWORD style, exStyle;
        POINT at;
        LRESULT hit;
        WPARAM command; // 0: a click sends nothing
    };
    const Case cases[] = {
        { "close", WS_OVERLAPPEDWINDOW, 0, kSizingClose, HTCLOSE, SC_CLOSE },
        { "maximise", WS_OVERLAPPEDWINDOW, 0, kSizingMax, HTMAXBUTTON, SC_MAXIMIZE },
        { "minimise", WS_OVERLAPPEDWINDOW, 0, kSizingMin, HTMINBUTTON, SC_MINIMIZE },
        { "between max and close", WS_OVERLAPPEDWINDOW, 0, { 277, 13 }, HTCAPTION, 0 },
        { "title", WS_OVERLAPPEDWINDOW, 0, { 150, 13 }, HTCAPTION, 0 },
        { "icon place", WS_OVERLAPPEDWINDOW, 0, { 10, 13 }, HTSYSMENU, 0 },
        { "fixed frame close", kFixed | WS_MINIMIZEBOX, 0, kFixedClose, HTCLOSE, SC_CLOSE },
        { "minimise box alone", kFixed | WS_MINIMIZEBOX, 0, kFixedMin, HTMINBUTTON, SC_MINIMIZE },
        { "maximise shown disabled", kFixed | WS_MINIMIZEBOX, 0, kFixedMax, HTMAXBUTTON, 0 },
        { "maximise box alone", kFixed | WS_MAXIMIZEBOX, 0, kFixedMax, HTMAXBUTTON, SC_MAXIMIZE },
        { "minimise shown disabled", kFixed | WS_MAXIMIZEBOX, 0, kFixedMin, HTMINBUTTON, 0 },
        { "no boxes: close only", kFixed, 0, kFixedMax, HTCAPTION, 0 },
        { "no system menu: no buttons", WS_OVERLAPPED | WS_CAPTION, 0, kFixedClose, HTCAPTION, 0 },
        { "tool window: close only", kFixed | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, WS_EX_TOOLWINDOW, { 253, 9 },
            HTCAPTION, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        usertest::ResetWindows();
        g_sysCommands.clear();
        const HWND hwnd = Create(c.style, c.exStyle);
        ASSERT_NE(hwnd, nullptr);
        EXPECT_EQ(HitTest(hwnd, At(c.at)), c.hit);
        testkit::Click(testkit::MouseButton::Left, At(c.at));
        testkit::PumpMessages();
        const std::vector<WPARAM> want
            = c.command ? std::vector<WPARAM> { c.command } : std::vector<WPARAM> {};
        EXPECT_EQ(g_sysCommands, want);
        EXPECT_EQ(GetCapture(), nullptr);
    }
}

TEST_F(CaptionTest, MaximisedOrMinimisedButtonsRestore)
{
    const HWND hwnd = Create(WS_OVERLAPPEDWINDOW);
    ShowWindow(hwnd, SW_MAXIMIZE);
    RECT rc;
    GetWindowRect(hwnd, &rc);
    // The maximise button of the maximised frame sits at the same offset from its right edge.
    const int fromRight = (gdi::Width(kPlace)) - kSizingMax.x;
    testkit::Click(testkit::MouseButton::Left, { rc.right - fromRight, rc.top + kSizingMax.y });
    testkit::PumpMessages();
    EXPECT_EQ(g_sysCommands, std::vector<WPARAM> { SC_RESTORE });
}

TEST_F(CaptionTest, PressTracksTheMouseAndReleaseOutsideSendsNothing)
{
    const HWND hwnd = Create(WS_OVERLAPPEDWINDOW);
    // The close button's top-left pixel: the light edge of a raised button, the shadow of a
    // pushed one.
    const POINT corner { kSizingClose.x - 8, kSizingClose.y - 7 };
    auto looksPushed = [&] {
        const user::WindowDC dc(hwnd, GetWindowDC(hwnd));
        return GetPixel(dc.Get(), corner.x, corner.y) == GetSysColor(COLOR_BTNSHADOW);
    };
    EXPECT_FALSE(looksPushed());
    std::vector<bool> pushedWhileDown;
    testkit::ModalScript script;
    script
        .Then([&](user::ModalLoop&) {
            pushedWhileDown.push_back(looksPushed());
            testkit::MouseMove(At({ 150, 150 }));
        })
        .Then([&](user::ModalLoop&) {
            pushedWhileDown.push_back(looksPushed());
            testkit::MouseUp(testkit::MouseButton::Left, At({ 150, 150 }));
        });
    testkit::MouseDown(testkit::MouseButton::Left, At(kSizingClose));
    testkit::PumpMessages();
    EXPECT_EQ(pushedWhileDown, (std::vector<bool> { true, false }));
    EXPECT_TRUE(g_sysCommands.empty());
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_TRUE(script.Errors().empty());

    // Out and back in again before the release: the button counts.
    testkit::MouseDown(testkit::MouseButton::Left, At(kSizingMin));
    testkit::MouseMove(At({ 150, 150 }));
    testkit::MouseMove(At(kSizingMin));
    testkit::MouseUp(testkit::MouseButton::Left, At(kSizingMin));
    testkit::PumpMessages();
    EXPECT_EQ(g_sysCommands, std::vector<WPARAM> { SC_MINIMIZE });
    EXPECT_FALSE(looksPushed());
}

TEST_F(CaptionTest, SystemCommandsMinimiseMaximiseAndRestore)
{
    const HWND hwnd = usertest::CreateRecorder(WS_OVERLAPPEDWINDOW | WS_VISIBLE, kPlace);
    struct Step {
        WPARAM command;
        WPARAM sizeType;
        bool iconic, zoomed;
    };
    const Step steps[] = {
        { SC_MAXIMIZE, SIZE_MAXIMIZED, false, true },
        { SC_RESTORE, SIZE_RESTORED, false, false },
        { SC_MINIMIZE, SIZE_MINIMIZED, true, false },
        { SC_RESTORE, SIZE_RESTORED, false, false },
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << std::hex << s.command);
        usertest::Log().clear();
        SendMessageA(hwnd, WM_SYSCOMMAND, s.command, 0);
        std::vector<WPARAM> sizes;
        for (const auto& r : usertest::Log())
            if (r.msg == WM_SIZE)
                sizes.push_back(r.wParam);
        EXPECT_EQ(sizes, std::vector<WPARAM> { s.sizeType });
        EXPECT_EQ(IsIconic(hwnd) != FALSE, s.iconic);
        EXPECT_EQ(IsZoomed(hwnd) != FALSE, s.zoomed);
    }
    RECT rc;
    GetWindowRect(hwnd, &rc);
    EXPECT_EQ(rc.left, kPlace.left);
    EXPECT_EQ(rc.top, kPlace.top);
    EXPECT_EQ(rc.right, kPlace.right);
    EXPECT_EQ(rc.bottom, kPlace.bottom);

    // SC_CLOSE closes through WM_CLOSE; the low four bits of the command are the system's.
    usertest::Log().clear();
    SendMessageA(hwnd, WM_SYSCOMMAND, SC_CLOSE | 2, 0);
    EXPECT_EQ(usertest::LoggedOf({ WM_CLOSE, WM_DESTROY }), (std::vector<UINT> { WM_CLOSE, WM_DESTROY }));
    EXPECT_FALSE(IsWindow(hwnd));
}

TEST_F(CaptionTest, DoubleClickOnTheCaptionTogglesMaximiseWhenAllowed)
{
    // Frames get double-clicks whatever their class style says.
    const auto doubleClickCaption = [](HWND hwnd) {
        RECT rc;
        GetWindowRect(hwnd, &rc);
        const POINT caption { (rc.left + rc.right) / 2, rc.top + GetSystemMetrics(SM_CYCAPTION) / 2 + 2 };
        ASSERT_EQ(SendMessageA(hwnd, WM_NCHITTEST, 0, MAKELPARAM(caption.x, caption.y)), HTCAPTION);
        testkit::Click(testkit::MouseButton::Left, caption);
        testkit::Click(testkit::MouseButton::Left, caption);
        testkit::PumpMessages();
    };
    const HWND sizable = usertest::CreateRecorder(WS_OVERLAPPEDWINDOW | WS_VISIBLE, kPlace);
    doubleClickCaption(sizable);
    EXPECT_TRUE(IsZoomed(sizable));
    doubleClickCaption(sizable);
    EXPECT_FALSE(IsZoomed(sizable));

    const HWND fixed = usertest::CreateRecorder(WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, kPlace);
    doubleClickCaption(fixed);
    EXPECT_FALSE(IsZoomed(fixed));
}

TEST_F(CaptionTest, SetIconKeepsBothSizesAndReturnsThePreviousOne)
{
    const HWND hwnd = Create(WS_OVERLAPPEDWINDOW);
    const HICON first = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCE(IDI_TOOL));
    // Not shared: a second handle of the same picture.
    const auto second = static_cast<HICON>(LoadImageA(
        GetModuleHandleA(nullptr), MAKEINTRESOURCE(IDI_TOOL), IMAGE_ICON, 16, 16, LR_DEFAULTCOLOR));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(first, second);
    auto set = [&](WPARAM which, HICON icon) {
        return reinterpret_cast<HICON>(SendMessageA(hwnd, WM_SETICON, which, reinterpret_cast<LPARAM>(icon)));
    };
    auto get
        = [&](WPARAM which) { return reinterpret_cast<HICON>(SendMessageA(hwnd, WM_GETICON, which, 0)); };
    EXPECT_EQ(get(ICON_BIG), nullptr);
    EXPECT_EQ(set(ICON_BIG, first), nullptr);
    EXPECT_EQ(set(ICON_SMALL, second), nullptr);
    EXPECT_EQ(set(ICON_BIG, second), first);
    EXPECT_EQ(get(ICON_BIG), second);
    EXPECT_EQ(get(ICON_SMALL), second);
    EXPECT_EQ(set(ICON_SMALL, nullptr), second);
    EXPECT_EQ(get(ICON_SMALL), nullptr);
    // Neither size: nothing changes.
    EXPECT_EQ(set(7, first), nullptr);
    EXPECT_EQ(get(ICON_BIG), second);
    DestroyWindow(hwnd);
    DestroyIcon(second);
}

TEST_F(CaptionTest, OverlappedFrameShowsIconTitleAndThreeButtons)
{
    const HWND hwnd = Create(WS_OVERLAPPEDWINDOW);
    const HICON icon = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCE(IDI_TOOL));
    SendMessageA(hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    SetActiveWindow(hwnd);
    testkit::PumpMessages();
    // overlapped_frame.png was made by this test and checked by eye: the icon at the caption's
    // left, the title right of it, minimise and maximise touching and close apart, all raised.
    const auto golden = std::filesystem::path(USER_GOLDEN_DIR) / "overlapped_frame.png";
    const auto result
        = testkit::CompareWithGolden(hwnd, golden.string(), std::filesystem::current_path().string(), 0);
    EXPECT_TRUE(result.matches) << result.problem << ' ' << result.differingPixels << " pixels differ, see "
                                << result.actualPath;
}

} // namespace
