// Display DCs on the desktop surface, the device kinds, and drawing with hostile coordinates.
#include "GdiTestUtil.h"

#include <platform/GdiRegion.h>
#include <platform/GdiSurface.h>
#include <platform/ScreenDepth.h>
#include <win32/GdiEnhMetafiles.h>

#include <climits>
#include <cstdio>
#include <string>

namespace {

// Draws through the DC but checks the desktop surface directly, so an error in mapping DC
// coordinates to desktop pixels cannot cancel itself out on reading back.
TEST(Display, DCsDrawAtTheirOriginInsideTheirVisibleRegion)
{
    gdi::Surface& desktop = gdi::Desktop();
    ASSERT_EQ(desktop.Width(), gdi::Screen().width);
    desktop.Fill(desktop.Bounds(), 0x808080);
    // A window at (100, 50) whose right part is covered: visible (100,50)-(140,90) on the desktop.
    HDC dc = nullptr;
    {
        const gdi::Region visible(RECT { 100, 50, 140, 90 });
        dc = gdi::CreateDisplayDC({ 100, 50 }, &visible);
    } // the DC keeps its own copy
    ASSERT_NE(dc, nullptr);
    // The 60x60 fill would reach (160,110) on the desktop, but the visible region cuts it at
    // (140,90). Right and bottom edges are exclusive, so (139,89) is the last black pixel and x =
    // 140 stays grey.
    EXPECT_EQ(PatBlt(dc, 0, 0, 60, 60, BLACKNESS), TRUE);
    EXPECT_EQ(desktop.At(100, 50), 0u);
    EXPECT_EQ(desktop.At(139, 89), 0u);
    EXPECT_EQ(desktop.At(140, 60), 0x808080u);
    EXPECT_EQ(desktop.At(99, 60), 0x808080u);
    RECT box;
    EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
    // The clip box comes back in DC coordinates: 140 on the desktop less the origin's 100 is 40.
    EXPECT_EQ(box.right, 40);

    // The window moves: same DC, new origin and visible region.
    ASSERT_TRUE(gdi::SetDisplayDCOrigin(dc, { 200, 200 }, nullptr));
    // Logical (1,1) plus the new origin gives (201,201), which lies outside the first visible
    // region, so the pixel also shows that the old region no longer applies.
    SetPixel(dc, 1, 1, RGB(255, 0, 0));
    EXPECT_EQ(desktop.At(201, 201), 0xFF0000u);

    // Scrolling moves desktop pixels within the clip rectangle only.
    const RECT clip { 0, 0, 300, 300 };
    // The red pixel at x = 201 moves 5 to the right, to 206.
    gdi::ScrollDesktop({ 200, 200, 210, 210 }, 5, 0, &clip);
    EXPECT_EQ(desktop.At(206, 201), 0xFF0000u);

    const std::string path = std::string(GDI_OUTPUT_DIR) + "/desktop-part.png";
    EXPECT_TRUE(gdi::WritePng(desktop, { 90, 40, 150, 100 }, path));
    gdi::Surface back;
    ASSERT_TRUE(gdi::ReadPng(path, back));
    EXPECT_EQ(back.Width(), 60);
    // The picture starts at desktop (90,40), so its (10,10) is desktop (100,50), the first pixel
    // blackened above.
    EXPECT_EQ(back.At(10, 10), 0u);
    EXPECT_FALSE(gdi::WritePng(desktop, { 5000, 5000, 5010, 5010 }, path)); // nothing left after clipping
    std::remove(path.c_str());
    EXPECT_TRUE(DeleteDC(dc));
}

TEST(Display, DeviceAndRecordingKinds)
{
    gdi::DeviceCaps caps;
    caps.technology = DT_PLOTTER;
    caps.width = 400;
    caps.height = 300;
    caps.dpiX = caps.dpiY = 50;
    HDC plotter = gdi::CreateDeviceDC(caps);
    ASSERT_NE(plotter, nullptr);
    EXPECT_EQ(GetDeviceCaps(plotter, TECHNOLOGY), DT_PLOTTER);
    // Millimetres from pixels and resolution: 400 / 50 dpi * 25.4 = 203.2, reported as 203.
    EXPECT_EQ(GetDeviceCaps(plotter, HORZSIZE), 203);
    EXPECT_TRUE(Ellipse(plotter, 10, 10, 100, 100));
    // The middle of the ellipse's top edge, x = (10 + 100) / 2, drawn by the default black pen.
    EXPECT_EQ(GetPixel(plotter, 55, 10), RGB(0, 0, 0));

    for (bool enhanced : { false, true }) {
        HDC meta = gdi::CreateMetafileKindDC(enhanced);
        EXPECT_EQ(GetObjectType(meta), static_cast<DWORD>(enhanced ? OBJ_ENHMETADC : OBJ_METADC));
        EXPECT_EQ(GetDeviceCaps(meta, TECHNOLOGY), DT_METAFILE);
        EXPECT_TRUE(Rectangle(meta, 0, 0, 10, 10)); // recorded
        // A metafile DC stores records and has no pixels to read back.
        EXPECT_EQ(GetPixel(meta, 1, 1), CLR_INVALID);
        if (enhanced) {
            // Closing the recording also ends its DC, so neither branch calls DeleteDC on it.
            HENHMETAFILE hemf = CloseEnhMetaFile(meta);
            ASSERT_TRUE(hemf);
            EXPECT_EQ(GetEnhMetaFileBits(hemf, 0, nullptr), 108u + 24 + 20); // header, rectangle, end
            DeleteEnhMetaFile(hemf);
        } else {
            HMETAFILE hmf = CloseMetaFile(meta);
            ASSERT_TRUE(hmf);
            DeleteMetaFile(hmf);
        }
    }
    DeleteDC(plotter);
}

TEST(Display, TheScreensReportedDepthIsSettableAndDrawingStaysTrueColour)
{
    // The depth is shared state that outlasts the test. The checks here are EXPECTs, so a failure
    // still reaches the call at the end that restores 32.
    EXPECT_EQ(gdi::ScreenBitsPerPixel(), 32);
    for (const int bits : { 8, 4 }) {
        gdi::SetScreenBitsPerPixel(bits);
        HDC screen = gdi::CreateDisplayDC({ 0, 0 }, nullptr);
        HDC memory = CreateCompatibleDC(nullptr);
        EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL), bits);
        EXPECT_EQ(GetDeviceCaps(memory, BITSPIXEL), bits);
        EXPECT_EQ(GetDeviceCaps(memory, NUMCOLORS), 1 << bits);
        HBITMAP bitmap = CreateCompatibleBitmap(screen, 4, 4);
        HGDIOBJ old = SelectObject(memory, bitmap);
        SetPixel(memory, 1, 1, RGB(12, 34, 56));
        // The exact colour survives although the reported depth has only 256 or 16 colours.
        EXPECT_EQ(GetPixel(memory, 1, 1), RGB(12, 34, 56));
        SelectObject(memory, old);
        DeleteObject(bitmap);
        DeleteDC(memory);
        DeleteDC(screen);
    }
    gdi::SetScreenBitsPerPixel(0); // ignored
    // Still 4 from the last pass of the loop.
    EXPECT_EQ(gdi::ScreenBitsPerPixel(), 4);
    gdi::SetScreenBitsPerPixel(32);
}

// Coordinates far outside any surface cost no more than the visible part.
TEST_F(MemoryDCTest, HostileCoordinatesStayCheap)
{
    HPEN wide = CreatePen(PS_SOLID, 1000000, RGB(0, 0, 0));
    const struct {
        const char* name;
        bool (*draw)(HDC);
    } cases[] = {
        { "line",
            [](HDC dc) {
                // Each axis spans 2^32 - 1, more than a 32-bit int can hold.
                MoveToEx(dc, INT_MIN, INT_MIN, nullptr);
                return LineTo(dc, INT_MAX, INT_MAX) != 0;
            } },
        { "dotted line",
            [](HDC dc) {
                HPEN dot = CreatePen(PS_DOT, 0, 0);
                HGDIOBJ old = SelectObject(dc, dot);
                // Four billion pixels of dots, of which only those crossing the surface matter.
                MoveToEx(dc, -2000000000, 5, nullptr);
                const bool ok = LineTo(dc, 2000000000, 5) != 0;
                SelectObject(dc, old);
                DeleteObject(dot);
                return ok;
            } },
        { "ellipse", [](HDC dc) { return Ellipse(dc, INT_MIN, INT_MIN, INT_MAX, INT_MAX) != 0; } },
        { "polygon",
            [](HDC dc) {
                const POINT p[] = { { INT_MIN, 0 }, { INT_MAX, INT_MIN }, { 5, INT_MAX } };
                return Polygon(dc, p, 3) != 0;
            } },
        { "round rect",
            [](HDC dc) { return RoundRect(dc, -1000000000, -5, 1000000000, 2000000000, INT_MAX, 9) != 0; } },
        { "pie",
            [](HDC dc) {
                return Pie(dc, -1000000000, -1000000000, 1000000000, 1000000000, 1, 0, 0, 1) != 0;
            } },
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.name);
        EXPECT_TRUE(t.draw(m_dc));
    }
    HGDIOBJ old = SelectObject(m_dc, wide);
    // The line starts where the dotted case left the current position, (2000000000, 5). The pen
    // reaches 500000 to either side, so the whole surface must turn black.
    EXPECT_TRUE(LineTo(m_dc, 10, 10));
    EXPECT_EQ(Count(0), kSize * kSize);
    SelectObject(m_dc, old);
    DeleteObject(wide);
    HRGN huge = CreateEllipticRgn(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    EXPECT_NE(huge, nullptr);
    DeleteObject(huge);
}

} // namespace
