// Drawing helpers on real device contexts: hatched fills (with a golden picture of every
// pattern), bevel borders, box outlines, mapping set-up and read-back, clipping and regions.
#include <jv32/Drawing.h>

#include "RectPrinting.h"

#include <pravane/gdi/Guards.h>
#include <testkit/Pictures.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kInk = RGB(0, 0, 160);

// A memory context over a white 32-bit DIB.
class MemoryDC {
public:
    MemoryDC(int width, int height)
    {
        BITMAPINFO info {};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        // A negative height makes the bitmap top-down, with row 0 at the top.
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        m_bitmap.Reset(CreateDIBSection(m_dc.Get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
        // Selected only once the bitmap exists. As the last member, m_page is destroyed first,
        // before the bitmap and the context it was given.
        m_page.emplace(m_dc.Get(), m_bitmap);
        // A new DIB section starts zeroed, which reads as black, so it has to be whitened before
        // ink is counted.
        PatBlt(m_dc.Get(), 0, 0, width, height, WHITENESS);
    }
    MemoryDC(const MemoryDC&) = delete;
    MemoryDC& operator=(const MemoryDC&) = delete;
    HDC Get() const { return m_dc.Get(); }
    // Counts exact colour matches, with right and bottom excluded. GetPixel takes logical
    // coordinates, so a test that changes the mapping must restore MM_TEXT and the origin before
    // counting device pixels.
    int Inked(RECT area, COLORREF color) const
    {
        int count = 0;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                count += GetPixel(m_dc.Get(), x, y) == color;
        return count;
    }

private:
    gdi::GdiObject<HDC> m_dc { CreateCompatibleDC(nullptr) };
    gdi::GdiObject<HBITMAP> m_bitmap;
    std::optional<gdi::ScopedSelect> m_page;
};

// The pattern sits in the low word and the gap in the high word: Style(2, 3) is 0x30002.
int Style(int pattern, int gap)
{
    return pattern | gap << 16;
}

TEST(Hatching, EveryPatternMatchesTheGoldenPicture)
{
    WNDCLASSA wc {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "Jv32HatchingSample";
    RegisterClassA(&wc);
    constexpr int kCell = 60;
    constexpr int kPitch = 70;
    HWND window = CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP | WS_VISIBLE, 20, 20, 7 * kPitch + 10,
        2 * kPitch + 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(window);
    HDC dc = GetDC(window);
    RECT all { 0, 0, 7 * kPitch + 10, 2 * kPitch + 10 };
    // The class has no background brush, so nothing else gives the area between the cells a known
    // colour.
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    for (int row = 0; row < 2; ++row)
        for (int pattern = 1; pattern <= 7; ++pattern) {
            // Seven columns by two rows: cells of 60 at a pitch of 70 leave 10 between them and
            // around the edge. The upper row uses a gap of 3, the lower a gap of 0.
            int left = 10 + (pattern - 1) * kPitch;
            int top = 10 + row * kPitch;
            COLORREF color = row == 0 ? kInk : RGB(200, 40, 0);
            EXPECT_EQ(FillRectSemiTransparent(
                          dc, left, top, left + kCell, top + kCell, color, Style(pattern, row == 0 ? 3 : 0)),
                1);
        }
    ReleaseDC(window, dc);
    testkit::PictureComparison result
        = testkit::CompareWithGolden(window, std::string(JV32_GOLDEN_DIR) + "/hatching.png", JV32_OUTPUT_DIR);
    EXPECT_TRUE(result.matches) << result.problem << " " << result.differingPixels
                                << " pixels differ; actual at " << result.actualPath;
    DestroyWindow(window);
}

TEST(Hatching, StylesWithoutPatternDrawNothing)
{
    MemoryDC dc(40, 40);
    // Patterns run from 1 to 7. These are 0 and 8 without a gap, then 0 and 9 with a gap of 1, so
    // a gap alone must not cause drawing.
    for (int style : { 0, 8, 0x10000, Style(9, 1) }) {
        SCOPED_TRACE(style);
        EXPECT_EQ(FillRectSemiTransparent(dc.Get(), 0, 0, 40, 40, kInk, style), 0);
    }
    EXPECT_EQ(dc.Inked({ 0, 0, 40, 40 }, kInk), 0);
}

TEST(Hatching, HorizontalLinesKeepTheirGapAndStayInside)
{
    MemoryDC dc(40, 40);
    ASSERT_EQ(FillRectSemiTransparent(dc.Get(), 30, 25, 5, 5, kInk, Style(2, 3)), 1); // sides in any order
    for (int y = 0; y < 40; ++y) {
        // A gap of 3 repeats every 5 rows from the top edge: lines at 5, 10, 15 and 20, each 25
        // pixels long. Row 25 is the excluded bottom edge.
        bool line = y >= 5 && y < 25 && (y - 5) % 5 == 0;
        EXPECT_EQ(dc.Inked({ 0, y, 40, y + 1 }, kInk), line ? 25 : 0) << "row " << y;
    }
    // The context comes back as it was: mapping, pen and clipping.
    EXPECT_EQ(GetMapMode(dc.Get()), MM_TEXT);
    RECT clip {};
    GetClipBox(dc.Get(), &clip);
    EXPECT_EQ(clip, (RECT { 0, 0, 40, 40 }));
}

TEST(Hatching, MapsLogicalRectangleToDevicePixels)
{
    MemoryDC dc(40, 40);
    // The mode has to be set before the extents, which MM_TEXT would ignore. The mapping shrinks
    // by five and turns y upwards: logical y 100 lands on 40 - 20 = 20.
    SetMapMode(dc.Get(), MM_ANISOTROPIC);
    SetWindowExtEx(dc.Get(), 100, 100, nullptr);
    SetViewportExtEx(dc.Get(), 20, -20, nullptr);
    SetViewportOrgEx(dc.Get(), 0, 40, nullptr);
    ASSERT_EQ(FillRectSemiTransparent(dc.Get(), 0, 0, 100, 100, kInk, Style(1, 0)), 1);
    EXPECT_EQ(GetMapMode(dc.Get()), MM_ANISOTROPIC);
    POINT origin {};
    GetViewportOrgEx(dc.Get(), &origin);
    EXPECT_EQ(origin.y, 40);
    // Count in device pixels: logical (0, 0)-(100, 100) is device (0, 40)-(20, 20).
    SetMapMode(dc.Get(), MM_TEXT);
    // SetMapMode leaves the viewport origin alone; without this reset the counts would read 40
    // rows too far down.
    SetViewportOrgEx(dc.Get(), 0, 0, nullptr);
    EXPECT_EQ(
        dc.Inked({ 0, 20, 20, 40 }, kInk), 9 * 20); // x = 18, 16, ... 2: the first line is on the right edge
    EXPECT_EQ(dc.Inked({ 0, 0, 40, 20 }, kInk), 0);
    EXPECT_EQ(dc.Inked({ 20, 0, 40, 40 }, kInk), 0);
}

// The sides are 4294967294 apart, more than a 32-bit int holds, and stepping through each line
// from the far edge would take billions of steps. No time is measured, so such a walk would show
// only as a test that hardly ends.
TEST(Hatching, HugeRectangleCostsOnlyItsVisiblePart)
{
    MemoryDC dc(30, 30);
    for (int pattern = 1; pattern <= 7; ++pattern) {
        SCOPED_TRACE(pattern);
        // Wipes the previous pattern, whose ink would otherwise satisfy the check below.
        PatBlt(dc.Get(), 0, 0, 30, 30, WHITENESS);
        ASSERT_EQ(FillRectSemiTransparent(
                      dc.Get(), INT_MIN + 1, INT_MIN + 1, INT_MAX, INT_MAX, kInk, Style(pattern, 0)),
            1);
        // Where the lines fall depends on the distant edges, so only the presence of ink is
        // checked.
        EXPECT_GT(dc.Inked({ 0, 0, 30, 30 }, kInk), 0);
    }
}

TEST(DrawingHelpers, BorderBoxAndDeviceTechnology)
{
    MemoryDC dc(40, 40);
    RECT rc { 10, 10, 30, 30 };
    // The bands lie outside the rectangle: the samples at 8 and 31 are just beyond its edges at 10
    // and 30. The first colour goes left and top, the second right and bottom.
    DrawBorder(dc.Get(), &rc, 3, RGB(255, 0, 0), RGB(0, 255, 0));
    EXPECT_EQ(GetPixel(dc.Get(), 8, 20), RGB(255, 0, 0)); // left band
    EXPECT_EQ(GetPixel(dc.Get(), 20, 8), RGB(255, 0, 0)); // top band
    EXPECT_EQ(GetPixel(dc.Get(), 31, 20), RGB(0, 255, 0)); // right band
    EXPECT_EQ(GetPixel(dc.Get(), 20, 31), RGB(0, 255, 0)); // bottom band
    EXPECT_EQ(GetPixel(dc.Get(), 20, 20), kWhite); // the inside stays
    EXPECT_EQ(GetPixel(dc.Get(), 5, 20), kWhite); // nothing beyond the width

    MemoryDC box(40, 40);
    EXPECT_TRUE(KZ_DrawBox(box.Get(), { 5, 5, 15, 12 }));
    // 34 pixels make a closed ring one pixel thick around 11 by 8, so column 15 and row 12 are
    // drawn too; a ring kept within the 10 by 7 rectangle would have 30.
    EXPECT_EQ(box.Inked({ 0, 0, 40, 40 }, RGB(0, 0, 0)), 2 * 10 + 2 * 7);

    EXPECT_EQ(IsMetafileDC(dc.Get()), 0);
    EXPECT_EQ(GetDeviceTechnology(dc.Get()), DT_RASDISPLAY);
}

TEST(DrawingHelpers, DialogControlBevels)
{
    WNDCLASSA wc {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "Jv32BevelSample";
    RegisterClassA(&wc);
    HWND dialog = CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP | WS_VISIBLE, 300, 300, 100, 80, nullptr,
        nullptr, nullptr, nullptr);
    // For a child window the menu argument carries the control id, here the 5 that both bevel
    // functions look up.
    HWND control = CreateWindowExA(0, wc.lpszClassName, "", WS_CHILD | WS_VISIBLE, 20, 20, 40, 20, dialog,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(5)), nullptr, nullptr);
    ASSERT_TRUE(control);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    const COLORREF highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
    // Despite its name it paints around the control, which covers (20, 20)-(60, 40): with a width
    // of 2, the samples at x 18 and 61 are the outermost columns.
    DrawInsideDlgBorder(dialog, 5, 2);
    HDC dc = GetDC(dialog);
    EXPECT_EQ(GetPixel(dc, 18, 30), shadow); // left of the control: sunken
    EXPECT_EQ(GetPixel(dc, 61, 30), highlight); // right of it
    ReleaseDC(dialog, dc);
    // Paints over the same bands with the two colours exchanged, so no clearing is needed in
    // between.
    DrawOutsideDlgBorder(dialog, 5, 2);
    dc = GetDC(dialog);
    EXPECT_EQ(GetPixel(dc, 18, 30), highlight); // raised
    EXPECT_EQ(GetPixel(dc, 30, 41), shadow);
    ReleaseDC(dialog, dc);
    DestroyWindow(dialog);
}

TEST(DrawingHelpers, DrawingMapHalvesLargeWindows)
{
    MemoryDC dc(10, 10);
    struct Case {
        RECT window, viewport;
        SIZE windowExt, viewportExt;
    };
    // Window and viewport are halved together until the window extent is small enough. 60000 takes
    // one halving; 70000 takes two, as 35000 is still too large. Integer halving drops remainders,
    // so the viewport height goes 10, 5, 2.
    const Case kCases[] = {
        { { 0, 0, 1000, 500 }, { 0, 0, 100, 50 }, { 1000, 500 }, { 100, 50 } },
        { { 0, 0, 60000, 100 }, { 0, 0, 600, 10 }, { 30000, 50 }, { 300, 5 } },
        { { 0, 0, 70000, 100 }, { 0, 0, 600, 10 }, { 17500, 25 }, { 150, 2 } },
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.window);
        RECT window = c.window;
        RECT viewport = c.viewport;
        ASSERT_EQ(SetDrawingMap(dc.Get(), MM_ANISOTROPIC, &viewport, &window), 1);
        int mode = 0;
        RECT gotViewport {};
        RECT gotWindow {};
        // Reads the extents back from the context, so the halved values are compared and not the
        // rectangles passed in.
        ASSERT_EQ(GetDCSetings(dc.Get(), &mode, &gotViewport, &gotWindow), 1);
        EXPECT_EQ(mode, MM_ANISOTROPIC);
        EXPECT_EQ(gotWindow, (RECT { 0, 0, c.windowExt.cx, c.windowExt.cy }));
        EXPECT_EQ(gotViewport, (RECT { 0, 0, c.viewportExt.cx, c.viewportExt.cy }));
    }
    EXPECT_EQ(GetDCSetings(dc.Get(), nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(GetDCSetings(nullptr, nullptr, nullptr, nullptr), 0);
}

TEST(DrawingHelpers, ClipRectAndInflatedRegion)
{
    MemoryDC dc(40, 40);
    SetMapMode(dc.Get(), MM_ANISOTROPIC);
    SetWindowExtEx(dc.Get(), 40, 40, nullptr);
    SetViewportExtEx(dc.Get(), -40, 40, nullptr); // mirrored horizontally
    SetViewportOrgEx(dc.Get(), 40, 0, nullptr);
    // Mirrored, device x is 40 - x, so logical 5 to 15 becomes 25 to 35 with left and right
    // exchanged.
    EXPECT_NE(InterClipRect(dc.Get(), 5, 5, 15, 15, nullptr, nullptr), NULLREGION);
    // The clip region is kept in device units, so it survives the change of mapping, and
    // GetClipBox then reports it in pixels.
    SetMapMode(dc.Get(), MM_TEXT);
    SetViewportOrgEx(dc.Get(), 0, 0, nullptr);
    RECT clip {};
    GetClipBox(dc.Get(), &clip);
    EXPECT_EQ(clip, (RECT { 25, 5, 35, 15 }));

    HRGN region = CreateRectRgn(10, 10, 20, 20);
    // Changes the region in place, by 2 on the left and right and 3 at the top and bottom; the
    // handle stays the test's to delete.
    EXPECT_NE(InflateRgn(region, 2, 3), ERROR);
    RECT box {};
    GetRgnBox(region, &box);
    EXPECT_EQ(box, (RECT { 8, 7, 22, 23 }));
    // The bounding box alone would not show a missing corner, so the corner pixel is tested too.
    EXPECT_TRUE(PtInRegion(region, 8, 7));
    EXPECT_TRUE(PtInRegion(region, 15, 15));
    DeleteObject(region);
}

} // namespace
