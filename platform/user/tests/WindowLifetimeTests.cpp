// Creation and destruction: message order, failure paths, parent notification, handle reuse.
#include <testkit/Recorder.h>

#include <win32/Modules.h>

#include <gtest/gtest.h>

#include <pravane/gdi/Rects.h>

namespace {

using usertest::CreateRecorder;
using usertest::LoggedIds;
using usertest::LoggedOf;

class WindowLifetime : public testing::Test {
protected:
    void SetUp() override { usertest::ResetWindows(); }
    void TearDown() override { usertest::ResetWindows(); }
};

TEST_F(WindowLifetime, ChildCreationSequence)
{
    HWND parent = CreateRecorder(WS_OVERLAPPEDWINDOW, { 10, 10, 210, 160 });
    usertest::Log().clear();
    HWND child = CreateRecorder(WS_CHILD | WS_VISIBLE, { 5, 6, 55, 46 }, parent, 7);
    ASSERT_TRUE(child);
    const std::vector<UINT> want { WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW };
    EXPECT_EQ(
        LoggedOf({ WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW }, child), want);
    EXPECT_EQ(LoggedOf({ WM_PARENTNOTIFY }, parent), std::vector<UINT> { WM_PARENTNOTIFY });
    EXPECT_EQ(GetDlgCtrlID(child), 7);
    EXPECT_EQ(GetDlgItem(parent, 7), child);
    EXPECT_EQ(GetParent(child), parent);
}

TEST_F(WindowLifetime, TopLevelShowActivatesAndFocuses)
{
    HWND top = CreateRecorder(WS_OVERLAPPEDWINDOW | WS_VISIBLE, { 10, 10, 210, 160 });
    EXPECT_EQ(GetActiveWindow(), top);
    EXPECT_EQ(GetFocus(), top);
    EXPECT_EQ(LoggedOf({ WM_CREATE, WM_SHOWWINDOW, WM_NCACTIVATE, WM_ACTIVATE, WM_SETFOCUS }, top),
        (std::vector<UINT> { WM_CREATE, WM_SHOWWINDOW, WM_NCACTIVATE, WM_ACTIVATE, WM_SETFOCUS }));
    // The overlapped window got its frame: caption and thick border around the client area.
    RECT rcWindow, rcClient;
    GetWindowRect(top, &rcWindow);
    GetClientRect(top, &rcClient);
    EXPECT_EQ(gdi::Width(rcWindow), 200);
    EXPECT_EQ(rcClient.right, 200 - 2 * GetSystemMetrics(SM_CXFRAME));
    EXPECT_EQ(rcClient.bottom, 150 - 2 * GetSystemMetrics(SM_CYFRAME) - GetSystemMetrics(SM_CYCAPTION));
}

TEST_F(WindowLifetime, DestroySendsDestroyTopDownAndNcDestroyBottomUp)
{
    HWND parent = CreateRecorder(WS_POPUP, { 0, 0, 100, 100 });
    HWND child = CreateRecorder(WS_CHILD, { 0, 0, 50, 50 }, parent, 1, WS_EX_NOPARENTNOTIFY);
    HWND grandchild = CreateRecorder(WS_CHILD, { 0, 0, 10, 10 }, child, 2, WS_EX_NOPARENTNOTIFY);
    usertest::Log().clear();
    ASSERT_TRUE(DestroyWindow(parent));
    std::vector<std::pair<HWND, UINT>> seen;
    for (const auto& r : usertest::Log())
        if (r.msg == WM_DESTROY || r.msg == WM_NCDESTROY)
            seen.emplace_back(r.hwnd, r.msg);
    const std::vector<std::pair<HWND, UINT>> want { { parent, WM_DESTROY }, { child, WM_DESTROY },
        { grandchild, WM_DESTROY }, { grandchild, WM_NCDESTROY }, { child, WM_NCDESTROY },
        { parent, WM_NCDESTROY } };
    EXPECT_EQ(seen, want);
    for (HWND h : { parent, child, grandchild })
        EXPECT_FALSE(IsWindow(h));
    // A stale handle fails cleanly everywhere.
    EXPECT_FALSE(DestroyWindow(child));
    EXPECT_EQ(SendMessageA(child, WM_USER, 0, 0), 0);
    EXPECT_FALSE(PostMessageA(child, WM_USER, 0, 0));
}

LRESULT CALLBACK RefuseCreate(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    usertest::Log().push_back({ hwnd, msg, wParam, lParam });
    if (msg == WM_CREATE)
        return -1;
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

TEST_F(WindowLifetime, CreateRefusedDestroysTheWindow)
{
    WNDCLASSA wc {};
    wc.lpfnWndProc = RefuseCreate;
    wc.lpszClassName = "UserTestRefuse";
    RegisterClassA(&wc);
    EXPECT_EQ(
        CreateWindowExA(0, "UserTestRefuse", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr),
        nullptr);
    EXPECT_EQ(LoggedOf({ WM_CREATE, WM_DESTROY, WM_NCDESTROY }),
        (std::vector<UINT> { WM_CREATE, WM_DESTROY, WM_NCDESTROY }));
}

TEST_F(WindowLifetime, BadArgumentsFail)
{
    EXPECT_EQ(CreateWindowExA(0, "NoSuchClass", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
        nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANNOT_FIND_WND_CLASS));
    EXPECT_EQ(CreateRecorder(WS_CHILD, { 0, 0, 1, 1 }), nullptr); // a child needs a parent
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_TLW_WITH_WSCHILD));
    WNDCLASSA wc {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = usertest::RecorderClass();
    EXPECT_EQ(RegisterClassA(&wc), 0); // already registered, names ignore case
    EXPECT_FALSE(DestroyWindow(GetDesktopWindow()));
}

TEST_F(WindowLifetime, WindowsNameTheirThreadAndProcess)
{
    HWND hwnd = CreateRecorder(WS_POPUP, { 0, 0, 10, 10 });
    DWORD process = 0;
    EXPECT_EQ(GetWindowThreadProcessId(hwnd, &process), GetCurrentThreadId());
    EXPECT_EQ(process, GetCurrentProcessId());
    DestroyWindow(hwnd);
    EXPECT_EQ(GetWindowThreadProcessId(hwnd, &process), 0u);
}

TEST_F(WindowLifetime, OwnedWindowsGoFirst)
{
    HWND owner = CreateRecorder(WS_POPUP, { 0, 0, 100, 100 });
    HWND owned = CreateRecorder(WS_POPUP, { 0, 0, 50, 50 }, owner);
    EXPECT_EQ(GetWindow(owned, GW_OWNER), owner);
    EXPECT_EQ(GetParent(owned), owner);
    usertest::Log().clear();
    DestroyWindow(owner);
    EXPECT_FALSE(IsWindow(owned));
    ASSERT_FALSE(usertest::Log().empty());
    EXPECT_EQ(usertest::Log().front().hwnd, owned);
}

} // namespace
