// Screenshots and golden-picture comparison: a match, a match within tolerance, and mismatches
// that leave the actual picture beside the build output.
#include <testkit/Pictures.h>
#include <testkit/Pump.h>

#include <platform/GdiSurface.h>
#include <win32/Gdi.h>
#include <win32/User.h>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// A 40×30 window: white, with a blue square at (10, 5)–(30, 25).
LRESULT CALLBACK SampleProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hwnd, &ps);
        RECT all { 0, 0, 40, 30 };
        FillRect(hdc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
        // FillRect leaves out the right and bottom edges, so the square covers x 10 to 29 and y 5
        // to 24, 400 pixels in all.
        RECT square { 10, 5, 30, 25 };
        FillRect(hdc, &square, blue);
        // Only the brush made here is deleted; the white one is a stock object, which the
        // procedure doesn't own.
        DeleteObject(blue);
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

class Pictures : public testing::Test {
protected:
    void SetUp() override
    {
        WNDCLASSA wc {};
        wc.lpfnWndProc = SampleProc;
        wc.lpszClassName = "TestkitSample";
        // Nothing unregisters the class, so a later test in the same process finds the name taken;
        // the result is ignored because the first registration still serves.
        RegisterClassA(&wc);
        // A popup without a border has a client area of the full 40×30. The desktop test relies on
        // the position (50, 60).
        m_hwnd = CreateWindowExA(0, "TestkitSample", "", WS_POPUP | WS_VISIBLE, 50, 60, 40, 30, nullptr,
            nullptr, nullptr, nullptr);
        // Delivers the pending WM_PAINT, so the picture is drawn before a test reads or alters its
        // pixels.
        testkit::PumpMessages();
    }
    void TearDown() override
    {
        DestroyWindow(m_hwnd);
        testkit::PumpMessages();
    }
    HWND m_hwnd = nullptr;
    const std::string m_golden = std::string(TESTKIT_GOLDEN_DIR) + "/sample_square.png";
};

TEST_F(Pictures, WindowMatchesItsGolden)
{
    // sample_square.png was written by SaveScreenshot from this window and checked by eye.
    const auto result = testkit::CompareWithGolden(m_hwnd, m_golden, TESTKIT_OUTPUT_DIR);
    EXPECT_TRUE(result.matches) << result.problem << " " << result.differingPixels << " pixels differ, see "
                                << result.actualPath;
}

TEST_F(Pictures, ToleranceAllowsSmallDifferences)
{
    HDC hdc = GetDC(m_hwnd);
    SetPixel(hdc, 0, 0, RGB(250, 252, 255)); // off white by 5
    ReleaseDC(m_hwnd, hdc);
    // The channels are off by 5, 3 and 0 and the largest counts, so a tolerance of 4 fails and 5
    // passes.
    EXPECT_FALSE(testkit::CompareWithGolden(m_hwnd, m_golden, TESTKIT_OUTPUT_DIR, 4).matches);
    const auto within = testkit::CompareWithGolden(m_hwnd, m_golden, TESTKIT_OUTPUT_DIR, 5);
    EXPECT_TRUE(within.matches);
    EXPECT_EQ(within.largestDifference, 5);
    // With no colour tolerance the pixel does differ, but the last argument allows one such pixel.
    EXPECT_TRUE(testkit::CompareWithGolden(m_hwnd, m_golden, TESTKIT_OUTPUT_DIR, 0, 1).matches);
}

TEST_F(Pictures, MismatchWritesTheActualPicture)
{
    const std::string missing = std::string(TESTKIT_GOLDEN_DIR) + "/no_such_golden.png";
    const std::filesystem::path actual = std::filesystem::path(TESTKIT_OUTPUT_DIR) / "no_such_golden.png";
    // Clears what an earlier run left, so the file read below must come from this comparison.
    std::filesystem::remove(actual);
    const auto result = testkit::CompareWithGolden(m_hwnd, missing, TESTKIT_OUTPUT_DIR);
    EXPECT_FALSE(result.matches);
    EXPECT_FALSE(result.problem.empty());
    EXPECT_EQ(result.actualPath, actual.string());
    gdi::Surface written;
    ASSERT_TRUE(gdi::ReadPng(actual.string(), written));
    EXPECT_EQ(written.Width(), 40);
    EXPECT_EQ(written.Height(), 30);
    // (15, 10) lies inside the blue square, which shows that the file holds the window's picture
    // and not just its size.
    EXPECT_EQ(gdi::ColorRefFromPixel(written.At(15, 10)), RGB(0, 0, 255));
}

TEST_F(Pictures, ScreenshotOfTheDesktop)
{
    const std::filesystem::path path = std::filesystem::path(TESTKIT_OUTPUT_DIR) / "desktop.png";
    // A null window asks for the whole screen.
    ASSERT_TRUE(testkit::SaveScreenshot(nullptr, path.string()));
    gdi::Surface written;
    ASSERT_TRUE(gdi::ReadPng(path.string(), written));
    EXPECT_EQ(written.Width(), GetSystemMetrics(SM_CXSCREEN));
    // Screen point (60, 70) less the window's origin (50, 60) is (10, 10), in the first column of
    // the blue square.
    EXPECT_EQ(gdi::ColorRefFromPixel(written.At(60, 70)), RGB(0, 0, 255));
    // A made-up handle that names no window must make the call fail.
    EXPECT_FALSE(testkit::SaveScreenshot(reinterpret_cast<HWND>(0x10fffff0), path.string()));
}

} // namespace
