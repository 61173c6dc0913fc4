// The splash window: its class and place, what closes it, and what it draws.
#include <zqsplash/Splash.h>

#include <pravane/gdi/Rects.h>
#include <testkit/Pictures.h>
#include <testkit/Recorder.h>
#include <win32/Modules.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

using zqsplash::CreateSplashWindow;

// Creates the splash window and checks it from outside: place and styles through window queries,
// closing through the messages it reacts to, drawing through a screenshot. A destroyed splash
// posts a quit to the thread's message queue, which outlives the window, so the queue has to be
// emptied between tests. DrainQuit does that, and also delivers the waiting messages and reports
// the quit.
class SplashWindow : public testing::Test {
protected:
    void SetUp() override { usertest::ResetWindows(); }
    void TearDown() override
    {
        usertest::ResetWindows();
        // Has to follow the reset: a splash destroyed there can post a quit, which the next test's
        // DrainQuit would otherwise take for its own.
        DrainQuit();
    }

    // The quit a destroyed splash posts; none when the window is still up.
    static std::optional<WPARAM> DrainQuit()
    {
        MSG msg {};
        // PeekMessageA hands WM_QUIT over like other messages, where GetMessageA would return 0.
        // Dispatching the rest lets a posted close reach the window, whose quit is then found on a
        // later turn.
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT)
                return msg.wParam;
            DispatchMessageA(&msg);
        }
        return std::nullopt;
    }
};

TEST_F(SplashWindow, IsACentredBorderlessTopmostWindowAtThePicturesSize)
{
    HWND hwnd = CreateSplashWindow(GetModuleHandleA(nullptr));
    ASSERT_NE(hwnd, nullptr);
    EXPECT_EQ(FindWindowA(zqsplash::kSplashClass, nullptr), hwnd);
    // WS_CAPTION includes WS_BORDER and WS_DLGFRAME, so equality with WS_POPUP alone rules out a
    // title bar and both frame styles.
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)) & (WS_POPUP | WS_CAPTION | WS_BORDER),
        static_cast<DWORD>(WS_POPUP));
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(hwnd, GWL_EXSTYLE)) & (WS_EX_TOOLWINDOW | WS_EX_TOPMOST),
        static_cast<DWORD>(WS_EX_TOOLWINDOW | WS_EX_TOPMOST));
    WNDCLASSA wc {};
    ASSERT_TRUE(GetClassInfoA(GetModuleHandleA(nullptr), zqsplash::kSplashClass, &wc));
    EXPECT_EQ(wc.hCursor, LoadCursorA(nullptr, IDC_WAIT));
    EXPECT_EQ(wc.style, 0u);

    RECT rc {};
    GetWindowRect(hwnd, &rc);
    const int frameX = GetSystemMetrics(SM_CXDLGFRAME);
    const int frameY = GetSystemMetrics(SM_CYDLGFRAME);
    EXPECT_EQ(gdi::Width(rc), 360 + 2 * frameX); // the picture's size
    EXPECT_EQ(gdi::Height(rc), 200 + 2 * frameY);
    // With a 3-pixel frame on a screen 1024 wide, the window is 366 wide and starts at (1024 -
    // 366) / 2 = 329.
    EXPECT_EQ(rc.left, (GetSystemMetrics(SM_CXSCREEN) - (360 + 2 * frameX)) / 2);
    EXPECT_EQ(rc.top, (GetSystemMetrics(SM_CYSCREEN) - (200 + 2 * frameY)) / 2);
}

TEST_F(SplashWindow, TheProgramCarriesItsIconAtBothSizes)
{
    for (const int size : { 32, 16 }) {
        HICON icon = static_cast<HICON>(LoadImageA(
            GetModuleHandleA(nullptr), MAKEINTRESOURCE(1), IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
        ASSERT_NE(icon, nullptr) << size;
        ICONINFO info {};
        // GetIconInfo makes new copies of both bitmaps, which the caller deletes apart from the
        // icon.
        ASSERT_TRUE(GetIconInfo(icon, &info));
        BITMAP bm {};
        GetObjectA(info.hbmColor, sizeof bm, &bm);
        EXPECT_EQ(bm.bmWidth, size);
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
        DestroyIcon(icon);
    }
}

TEST_F(SplashWindow, OnlyTheClosingMessageEndsIt)
{
    HWND hwnd = CreateSplashWindow(GetModuleHandleA(nullptr));
    ASSERT_NE(hwnd, nullptr);
    SendMessageA(hwnd, WM_CLOSE, 0, 0);
    PostMessageA(hwnd, WM_CLOSE, 0, 0);
    SendMessageA(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
    // Asks whether there was a quit, not for its code: one with code 0 would fail here too. The
    // drain also delivers the posted WM_CLOSE.
    EXPECT_FALSE(DrainQuit());
    EXPECT_TRUE(IsWindow(hwnd));

    PostMessageA(hwnd, zqsplash::WM_SPLASH_CLOSE, 0, 0);
    // An empty optional does not equal 0, so this needs a quit posted with exit code 0.
    EXPECT_EQ(DrainQuit(), 0u);
    EXPECT_FALSE(IsWindow(hwnd));
}

TEST_F(SplashWindow, WhiteLeavesWhatLiesBeneathAndTheCardIsDrawn)
{
    // A black window beneath shows through the splash's white corners.
    WNDCLASSA wc {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    wc.lpszClassName = "SplashTestBeneath";
    RegisterClassA(&wc);
    HWND beneath = CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP | WS_VISIBLE, 0, 0,
        GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr, nullptr, nullptr);
    UpdateWindow(beneath);
    HWND hwnd = CreateSplashWindow(GetModuleHandleA(nullptr));
    ASSERT_NE(hwnd, nullptr);
    ShowWindow(hwnd, SW_SHOW);
    UpdateWindow(hwnd);

    const std::string path = (std::filesystem::temp_directory_path() / "splash-test-XXXXXX.png").string();
    std::string unique = path;
    // The 4 is the length of ".png", which mkstemps keeps while it replaces the six X before it.
    ASSERT_GE(mkstemps(unique.data(), 4), 0);
    ASSERT_TRUE(testkit::SaveScreenshot(hwnd, unique));
    const std::optional<testkit::Picture> picture = testkit::ReadPicture(unique);
    std::filesystem::remove(unique);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->At(0, 0), 0x000000u); // a white corner of the picture
    EXPECT_EQ(picture->At(359, 199), 0x000000u);
    const uint32_t middle = picture->At(180, 100);
    EXPECT_NE(middle, 0x000000u);
    EXPECT_NE(middle, 0xFFFFFFu);
    DestroyWindow(beneath);
}

TEST_F(SplashWindow, WithoutItsPictureNoWindowIsMade)
{
    // A module without bitmap 101: the platform's own library.
    HMODULE other = GetModuleHandleA("platform_user");
    // GetModuleHandleA finds only modules already loaded into the process.
    if (!other)
        GTEST_SKIP() << "no other module to ask";
    EXPECT_EQ(CreateSplashWindow(other), nullptr);
}

} // namespace
