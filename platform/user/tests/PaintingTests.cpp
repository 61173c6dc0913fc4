// Painting on the desktop: clipping of overlapping windows and children, update regions with
// BeginPaint, exposure when windows hide, scrolling pixels, the classic frame.
#include <testkit/Recorder.h>

#include <platform/GdiSurface.h>
#include <platform/SystemSettings.h>
#include <pravane/gdi/Guards.h>
#include <pravane/gdi/Rects.h>
#include <pravane/user/Guards.h>
#include <testkit/Pump.h>
#include <win32/Gdi.h>

#include <gtest/gtest.h>

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGreen = RGB(0, 255, 0);

COLORREF ScreenPixel(int x, int y)
{
    return gdi::ColorRefFromPixel(gdi::Desktop().At(x, y));
}

// Paints its whole client area in the colour kept in GWLP_USERDATA; counts paints and erases.
int g_paints = 0;
int g_erases = 0;
LRESULT CALLBACK SolidProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_PAINT) {
        ++g_paints;
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hwnd, &ps);
        RECT rc;
        GetClientRect(hwnd, &rc);
        HBRUSH brush = CreateSolidBrush(static_cast<COLORREF>(GetWindowLongPtrA(hwnd, GWLP_USERDATA)));
        FillRect(hdc, &rc, brush);
        DeleteObject(brush);
        EndPaint(hwnd, &ps);
        return 0;
    }
    if (msg == WM_ERASEBKGND)
        ++g_erases;
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

HWND CreateSolid(DWORD style, RECT rc, COLORREF color, HWND parent = nullptr)
{
    static const bool registered = [] {
        WNDCLASSA wc {};
        wc.lpfnWndProc = SolidProc;
        wc.lpszClassName = "UserTestSolid";
        return RegisterClassA(&wc) != 0;
    }();
    EXPECT_TRUE(registered);
    HWND hwnd = CreateWindowExA(0, "UserTestSolid", "", style & ~WS_VISIBLE, rc.left, rc.top, gdi::Width(rc),
        gdi::Height(rc), parent, nullptr, nullptr, nullptr);
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, static_cast<LONG_PTR>(color));
    if (style & WS_VISIBLE)
        ShowWindow(hwnd, SW_SHOWNA);
    return hwnd;
}

class Painting : public testing::Test {
protected:
    void SetUp() override
    {
        usertest::ResetWindows();
        g_paints = g_erases = 0;
    }
    void TearDown() override { usertest::ResetWindows(); }
};

TEST_F(Painting, OverlappingWindowsClipEachOther)
{
    HWND below = CreateSolid(WS_POPUP | WS_VISIBLE, { 100, 100, 200, 200 }, kRed);
    HWND above = CreateSolid(WS_POPUP | WS_VISIBLE, { 150, 150, 250, 250 }, kBlue);
    testkit::PumpMessages();
    EXPECT_EQ(ScreenPixel(120, 120), kRed);
    EXPECT_EQ(ScreenPixel(175, 175), kBlue);
    EXPECT_EQ(ScreenPixel(300, 300), GetSysColor(COLOR_BACKGROUND));

    // Drawing through GetDC on the lower window leaves the upper one alone.
    HDC hdc = GetDC(below);
    RECT all { 0, 0, 100, 100 };
    FillRect(hdc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    ReleaseDC(below, hdc);
    EXPECT_EQ(ScreenPixel(120, 120), RGB(255, 255, 255));
    EXPECT_EQ(ScreenPixel(175, 175), kBlue);

    // Hiding the upper window exposes the lower one, which repaints only what was covered.
    ShowWindow(above, SW_HIDE);
    RECT update;
    ASSERT_TRUE(GetUpdateRect(below, &update, FALSE));
    EXPECT_EQ(update.left, 50);
    EXPECT_EQ(update.top, 50);
    testkit::PumpMessages();
    EXPECT_EQ(ScreenPixel(175, 175), kRed);
    EXPECT_EQ(ScreenPixel(120, 120), RGB(255, 255, 255)); // outside the update region
    EXPECT_EQ(ScreenPixel(230, 230), GetSysColor(COLOR_BACKGROUND));
}

TEST_F(Painting, ChildrenAreClippedOnlyWithClipChildren)
{
    struct Case {
        DWORD parentStyle;
        COLORREF childPixelAfterParentDraws;
    };
    const Case cases[]
        = { { WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, kGreen }, { WS_POPUP | WS_VISIBLE, kRed } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parentStyle);
        HWND parent = CreateSolid(c.parentStyle, { 100, 100, 300, 300 }, kBlue);
        CreateSolid(WS_CHILD | WS_VISIBLE, { 10, 10, 60, 60 }, kGreen, parent);
        testkit::PumpMessages();
        EXPECT_EQ(ScreenPixel(120, 120), kGreen);
        HDC hdc = GetDC(parent);
        HBRUSH red = CreateSolidBrush(kRed);
        RECT all { 0, 0, 200, 200 };
        FillRect(hdc, &all, red);
        DeleteObject(red);
        ReleaseDC(parent, hdc);
        EXPECT_EQ(ScreenPixel(120, 120), c.childPixelAfterParentDraws);
        EXPECT_EQ(ScreenPixel(200, 200), kRed);
        DestroyWindow(parent);
        testkit::PumpMessages();
    }
}

TEST_F(Painting, BeginPaintClipsToTheUpdateRegionAndErasesOnRequest)
{
    HWND hwnd = CreateSolid(WS_POPUP | WS_VISIBLE, { 100, 100, 200, 200 }, kRed);
    testkit::PumpMessages();
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, static_cast<LONG_PTR>(kBlue));
    g_paints = g_erases = 0;
    RECT part { 10, 10, 20, 20 };
    InvalidateRect(hwnd, &part, FALSE);
    RECT more { 30, 30, 40, 40 };
    InvalidateRect(hwnd, &more, FALSE);
    ValidateRect(hwnd, &more);
    UpdateWindow(hwnd); // paints at once, through the procedure
    EXPECT_EQ(g_paints, 1);
    EXPECT_EQ(g_erases, 0);
    EXPECT_EQ(ScreenPixel(115, 115), kBlue);
    EXPECT_EQ(ScreenPixel(135, 135), kRed); // validated again before painting
    EXPECT_EQ(ScreenPixel(125, 125), kRed);
    EXPECT_FALSE(GetUpdateRect(hwnd, nullptr, FALSE));

    InvalidateRect(hwnd, nullptr, TRUE);
    testkit::PumpMessages();
    EXPECT_EQ(g_erases, 1);
    EXPECT_EQ(ScreenPixel(125, 125), kBlue);
    // An invalid region given as a GDI region.
    HRGN rgn = CreateRectRgn(0, 0, 5, 5);
    InvalidateRgn(hwnd, rgn, FALSE);
    HRGN got = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetUpdateRgn(hwnd, got, FALSE), SIMPLEREGION);
    EXPECT_TRUE(EqualRgn(rgn, got));
    DeleteObject(rgn);
    DeleteObject(got);
}

TEST_F(Painting, ScrollWindowMovesPixelsAndInvalidatesTheRest)
{
    HWND hwnd = CreateSolid(WS_POPUP | WS_VISIBLE, { 100, 100, 200, 200 }, kRed);
    testkit::PumpMessages();
    HDC hdc = GetDC(hwnd);
    HBRUSH blue = CreateSolidBrush(kBlue);
    RECT band { 0, 50, 100, 60 };
    FillRect(hdc, &band, blue);
    DeleteObject(blue);
    ReleaseDC(hwnd, hdc);

    HRGN update = CreateRectRgn(0, 0, 0, 0);
    RECT box;
    EXPECT_EQ(ScrollWindowEx(hwnd, 0, -20, nullptr, nullptr, update, &box, SW_INVALIDATE), SIMPLEREGION);
    EXPECT_EQ(ScreenPixel(150, 135), kBlue); // the band moved up by 20
    EXPECT_EQ(ScreenPixel(150, 155), kRed);
    EXPECT_EQ(box.top, 80);
    EXPECT_EQ(box.bottom, 100);
    RECT pending;
    ASSERT_TRUE(GetUpdateRect(hwnd, &pending, FALSE));
    EXPECT_EQ(pending.top, 80);
    DeleteObject(update);

    // Pixels under another window are not scrolled into view: their area is invalidated too.
    HWND cover = CreateSolid(WS_POPUP | WS_VISIBLE, { 100, 100, 200, 120 }, kGreen);
    testkit::PumpMessages();
    ScrollWindowEx(hwnd, 0, 20, nullptr, nullptr, nullptr, &box, SW_INVALIDATE);
    // Rows 20..40 are visible, but their source lay under the cover: they are invalid too.
    EXPECT_EQ(box.top, 0);
    EXPECT_EQ(box.bottom, 40);
    EXPECT_EQ(ScreenPixel(150, 110), kGreen);
    DestroyWindow(cover);
}

// A window covered across its middle scrolls in three bands. Each band is copied before the band
// it reads from is overwritten, so every row lands with its own pixels.
TEST_F(Painting, ScrollWindowCopiesBandsAgainstTheMove)
{
    HWND hwnd = CreateSolid(WS_POPUP | WS_VISIBLE, { 100, 100, 200, 200 }, kRed);
    testkit::PumpMessages();
    const auto stripe = [](int row) { return RGB(0, 10 * (row / 5), 0); }; // 5 rows a colour
    {
        const user::WindowDC dc(hwnd);
        for (int top = 0; top < 100; top += 5) {
            const gdi::GdiObject<HBRUSH> brush(CreateSolidBrush(stripe(top)));
            const RECT rows { 0, top, 100, top + 5 };
            FillRect(dc.Get(), &rows, brush.Get());
        }
    }
    // Client rows 30..40 lie under the cover: rows 0..30 and 40..100 stay visible.
    CreateSolid(WS_POPUP | WS_VISIBLE, { 90, 130, 210, 140 }, kGreen);
    testkit::PumpMessages();

    ScrollWindowEx(hwnd, 0, 15, nullptr, nullptr, nullptr, nullptr, 0);
    for (int row : { 20, 29, 40, 44, 55, 99 }) {
        SCOPED_TRACE(row);
        EXPECT_EQ(ScreenPixel(150, 100 + row), stripe(row - 15));
    }
}

TEST_F(Painting, FrameShowsActivation)
{
    HWND first = CreateSolid(WS_OVERLAPPEDWINDOW | WS_VISIBLE, { 100, 100, 300, 200 }, kRed);
    ShowWindow(first, SW_SHOW);
    testkit::PumpMessages();
    const int captionY = 100 + GetSystemMetrics(SM_CYFRAME) + 3;
    EXPECT_EQ(ScreenPixel(160, captionY), GetSysColor(COLOR_ACTIVECAPTION));
    HWND second = CreateSolid(WS_OVERLAPPEDWINDOW | WS_VISIBLE, { 400, 100, 600, 200 }, kRed);
    ShowWindow(second, SW_SHOW);
    testkit::PumpMessages();
    EXPECT_EQ(ScreenPixel(160, captionY), GetSysColor(COLOR_INACTIVECAPTION));
    EXPECT_EQ(ScreenPixel(460, captionY), GetSysColor(COLOR_ACTIVECAPTION));
    // The client area sits inside the frame.
    POINT origin { 0, 0 };
    ClientToScreen(first, &origin);
    EXPECT_EQ(ScreenPixel(origin.x, origin.y), kRed);
    EXPECT_NE(ScreenPixel(origin.x - 1, origin.y - 1), kRed);
}

TEST_F(Painting, SystemColoursReachBrushesAndClassBackgrounds)
{
    HWND hwnd = CreateSolid(WS_POPUP | WS_VISIBLE, { 100, 100, 140, 140 }, kRed);
    testkit::PumpMessages();
    HDC hdc = GetDC(hwnd);
    RECT left { 0, 0, 20, 40 };
    RECT right { 20, 0, 40, 40 };
    FillRect(hdc, &left, reinterpret_cast<HBRUSH>(static_cast<ULONG_PTR>(COLOR_BTNFACE + 1)));
    ASSERT_TRUE(user::SetSysColorValue(COLOR_BTNFACE, RGB(1, 2, 3)));
    FillRect(hdc, &right, GetSysColorBrush(COLOR_BTNFACE));
    ReleaseDC(hwnd, hdc);
    user::ResetSystemSettings();
    EXPECT_EQ(ScreenPixel(110, 110), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(ScreenPixel(130, 110), RGB(1, 2, 3));
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(192, 192, 192));
}

} // namespace
