// Pie output beside the screen: cached preview bitmaps, the focus rectangle and selection arrow,
// printer and metafile output, and screens whose pixels are not square.
#include "PieFixture.h"

#include "pie/PieCanvas.h"

#include <pravane/gdi/Guards.h>
#include <testkit/PixelCanvas.h>
#include <testkit/UnevenScreen.h>
#include <win32/Gdi.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using pietest::EngineOver;
using pietest::Pies;
using pietest::Sectors;

// Pixels come row by row, so (x, y) is at y * cx + x. The bitmap must not be selected into another
// DC meanwhile, as GDI allows one at a time; it is deselected before the DC goes, since guards end
// in reverse order.
std::vector<COLORREF> PixelsOf(HBITMAP bitmap, int cx, int cy)
{
    const gdi::GdiObject<HDC> memory(CreateCompatibleDC(nullptr));
    const gdi::ScopedSelect selected(memory.Get(), bitmap);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < cy; ++y)
        for (int x = 0; x < cx; ++x)
            pixels.push_back(GetPixel(memory.Get(), x, y));
    return pixels;
}

// Pure black pixels in the square of `side` that ends at (x, y).
int BlackBefore(HDC hdc, int x, int y, int side)
{
    int black = 0;
    for (int dy = 0; dy < side; ++dy)
        for (int dx = 0; dx < side; ++dx)
            black += GetPixel(hdc, x - dx, y - dy) == 0 ? 1 : 0;
    return black;
}

// Pixels of column x that are not white, from the top down to `height`.
int DotsDown(HDC hdc, int x, int height)
{
    int dots = 0;
    for (int y = 0; y < height; ++y)
        dots += GetPixel(hdc, x, y) != 0xFFFFFF ? 1 : 0;
    return dots;
}

TEST(PieOutput, ACachedPreviewIsDrawnAgainOnlyWhenItsPieChanged)
{
    auto engine = EngineOver(4, 1, [](int s, int) { return s; });
    PIESTRUCT& pie = *Pies(*engine)[0];
    const RECT rect { 10, 10, 110, 90 };
    HBITMAP first = engine->PieDrawMem(pie, rect);
    ASSERT_TRUE(first);
    EXPECT_EQ(pie.hBitmap, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(first))) << "kept by the pie";
    EXPECT_EQ(engine->PieDrawMem(pie, rect), first) << "unchanged: the same bitmap";
    // The rectangle ends at (110, 90) and the bitmap adds the same margin of 10 beyond it, hence
    // 120 x 100. The pixels are copied out because the bitmap may not survive the next drawing.
    const std::vector<COLORREF> before = PixelsOf(first, 120, 100);
    EXPECT_EQ(before[2 * 120 + 2], 0xC0C0C0u) << "grey around the rectangle";
    EXPECT_EQ(before[88 * 120 + 108], 0xFFFFFFu) << "white inside it";

    // A change to the pie alone does not reach the cache: bit 0 of the state asks for a new
    // drawing, and drawing clears it. Code that alters a pie must set the bit or the old picture
    // stays.
    pie.nRotation += 90;
    EXPECT_EQ(PixelsOf(engine->PieDrawMem(pie, rect), 120, 100), before) << "not marked: not drawn";
    pie.bState |= 1;
    HBITMAP second = engine->PieDrawMem(pie, rect);
    ASSERT_TRUE(second);
    EXPECT_NE(PixelsOf(second, 120, 100), before);
    EXPECT_EQ(pie.bState & 1, 0);
}

TEST(PieOutput, PreviewsOfTheFocusPieShowItsFocusAndSelectedSector)
{
    auto engine = EngineOver(4, 1, [](int s, int) { return s; });
    PIESTRUCT& pie = *Pies(*engine)[0];
    pie.bFocus = 1;
    Sectors(pie)[1]->bSelected = 1;
    HBITMAP bitmap = engine->PieDrawMem(pie, { 0, 0, 200, 160 });
    ASSERT_TRUE(bitmap);
    const gdi::GdiObject<HDC> memory(CreateCompatibleDC(nullptr));
    {
        const gdi::ScopedSelect selected(memory.Get(), bitmap);
        // The focus line is dotted, so the last column of the 200 wide bitmap is tested for more
        // than 40 dots out of 160, not for a solid line.
        EXPECT_GT(DotsDown(memory.Get(), 199, 160), 40) << "the focus rectangle along the right edge";
    }

    testkit::PixelCanvas screen(200, 160);
    EXPECT_EQ(engine->PMemOut(screen.dc(), pie, bitmap, 200, 160), 1);
    const POINT mark = pie.ptMark;
    // The squares compared below reach 11 pixels up and left of the mark, so it has to lie far
    // enough inside the surface.
    ASSERT_GT(mark.x, 20);
    ASSERT_GT(mark.y, 20);
    {
        const gdi::ScopedSelect selected(memory.Get(), bitmap);
        // The bitmap already has black of its own near the mark. The screen must show over 10
        // pixels more, because the arrow is added on output and is not part of the cached drawing.
        EXPECT_GT(
            BlackBefore(screen.dc(), mark.x, mark.y, 12), BlackBefore(memory.Get(), mark.x, mark.y, 12) + 10)
            << "the arrow at the selected sector";
    }

    // A bitmap that cannot be used is replaced by a new drawing that the pie keeps.
    DeleteObject(bitmap);
    // The screen is emptied so that the dots found below come from the second output and not from
    // the first.
    screen.Clear();
    EXPECT_EQ(engine->PMemOut(screen.dc(), pie, bitmap, 200, 160), 1);
    EXPECT_NE(pie.hBitmap, 0u);
    EXPECT_GT(DotsDown(screen.dc(), 199, 160), 40) << "drawn again, focus and all";
}

TEST(PieOutput, TheSelectionArrowNeedsFocusAPieFaceAndASelection)
{
    struct Case {
        int focus;
        int tiltV;
        int selected;
        int needSelection;
        bool arrow;
    };
    // The first row meets all conditions and the second shows that a selection is needed only when
    // asked for. The others each take one thing away: focus, the face (tilted by 90 degrees it is
    // seen edge-on) and the required selection.
    constexpr Case kCases[] = { { 1, 0, 1, 1, true }, { 1, 0, 0, 0, true }, { 0, 0, 1, 1, false },
        { 1, 90, 1, 1, false }, { 1, 0, 0, 1, false } };
    for (const Case& t : kCases) {
        auto engine = EngineOver(3, 1, [](int s, int) { return s; });
        PIESTRUCT& pie = *Pies(*engine)[0];
        pie.bFocus = t.focus;
        pie.nTiltV = t.tiltV;
        Sectors(pie)[0]->bSelected = t.selected;
        // Nothing has drawn this pie, so the mark is set by hand; the arrow is placed from it
        // alone.
        pie.ptMark = { 60, 60 };
        testkit::PixelCanvas canvas(100, 100);
        PieChart::PHighlight(canvas.dc(), pie, 200, 160, t.needSelection);
        EXPECT_EQ(BlackBefore(canvas.dc(), 60, 60, 40) > 10, t.arrow)
            << t.focus << " " << t.tiltV << " " << t.selected << " " << t.needSelection;
    }
}

TEST(PieOutput, PrintersAndMetafilesGetFramedPiesAndTheListStaysAsItWas)
{
    auto engine = EngineOver(4, 2, [](int s, int) { return s; });
    testkit::PixelCanvas screen(400, 300);
    // Drawing to the screen first gives the pies their windows and the engine its chart area, the
    // state that later output must leave alone.
    engine->DrawGraph(screen.dc(), 0, 0, 400, 300);
    PIESTRUCT& first = *Pies(*engine)[0];
    first.bFocus = 1;
    Sectors(first)[1]->bSelected = 1;
    const RECT window = first.rcPie;

    // A page: the square is lowered to twice as wide as high around its centre.
    HDC printer = CreateDCA("PRINTER", "Stand-in", nullptr, nullptr);
    ASSERT_TRUE(printer);
    const RECT page { 0, 0, 1200, 1200 };
    FillRect(printer, &page, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    // The square of 1000 around y = 600 becomes 500 high, from 350 to 850. Nothing may be printed
    // above that, and the count below stops at 345 to leave a few pixels for the frame.
    engine->PieOutMF(printer, { 100, 100, 1100, 1100 });
    int inkAbove = 0;
    int black = 0;
    int screenFrame = 0;
    for (int y = 0; y < 1200; y += 2)
        for (int x = 0; x < 1200; x += 2) {
            const COLORREF c = GetPixel(printer, x, y);
            inkAbove += y < 345 && c != 0xFFFFFF ? 1 : 0;
            black += c == 0 ? 1 : 0;
            // COLORREF keeps blue in its high byte, so this is a blue with some red. Not one such
            // pixel may reach the page, although the first pie has the focus.
            screenFrame += c == 0xFF0055 ? 1 : 0;
        }
    DeleteDC(printer);
    EXPECT_EQ(inkAbove, 0);
    EXPECT_GT(black, 200) << "the windows framed in black";
    EXPECT_EQ(screenFrame, 0);
    EXPECT_EQ(first.bFocus, 1);
    EXPECT_EQ(Sectors(first)[1]->bSelected, 1);
    EXPECT_EQ(first.rcPie.left, window.left);
    EXPECT_EQ(first.rcPie.bottom, window.bottom);
    EXPECT_EQ(first.bState & 1, 1) << "the preview is drawn again";

    for (bool enhanced : { false, true }) {
        HDC recorder
            = enhanced ? CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr) : CreateMetaFileA(nullptr);
        engine->PieOutMF(recorder, { 0, 0, 4000, 3000 });
        testkit::PixelCanvas played(400, 300);
        // A Windows metafile plays through the mapping of the target DC, so 4000 x 3000 recorded
        // units are scaled to 400 x 300 pixels here.
        SetMapMode(played.dc(), MM_ANISOTROPIC);
        SetWindowExtEx(played.dc(), 4000, 3000, nullptr);
        SetViewportExtEx(played.dc(), 400, 300, nullptr);
        if (enhanced) {
            HENHMETAFILE metafile = CloseEnhMetaFile(recorder);
            const RECT all { 0, 0, 400, 300 };
            // An enhanced metafile is fitted to a rectangle in logical units. Under the mapping
            // above, 400 units would be only 40 pixels, so the DC returns to pixels first.
            SetMapMode(played.dc(), MM_TEXT);
            PlayEnhMetaFile(played.dc(), metafile, &all);
            DeleteEnhMetaFile(metafile);
        } else {
            HMETAFILE metafile = CloseMetaFile(recorder);
            PlayMetaFile(played.dc(), metafile);
            DeleteMetaFile(metafile);
        }
        int sectorInk = 0;
        // Pure red and pure blue trade places between the two byte orders, so their sum is the
        // same in either.
        for (uint32_t pixel : played.Pixels())
            sectorInk += pixel == 0x0000FF || pixel == 0xFF0000 ? 1 : 0;
        EXPECT_GT(sectorInk, 100) << enhanced;
        EXPECT_EQ(engine->m_Data.rcChart.right, 400) << "the last screen area is kept";
    }
}

TEST(PieOutput, ScreensOfOblongPixelsKeepPiesRound)
{
    struct Case {
        int dpiX;
        int dpiY;
        int arcStep; // of a pie window 100 pixels high and far wider
        int radius; // PieSize of 2500 in a 200 x 100 window
    };
    // The arc step follows dpiY / dpiX: 2 becomes 1 at 96 x 48 and 4 at 48 x 96. The radius is
    // relative to the shorter physical side: at 96 x 48 the 100 rows measure 2.08 inches instead
    // of 1.04, so 1250 gives the same size as 2500 did.
    constexpr Case kCases[] = { { 96, 96, 2, 2500 }, { 96, 48, 1, 1250 }, { 48, 96, 4, 2500 } };
    for (const Case& t : kCases) {
        SCOPED_TRACE(testing::Message() << t.dpiX << "x" << t.dpiY);
        testkit::UnevenScreen screen(2000, 400, t.dpiX, t.dpiY);
        ASSERT_TRUE(screen.dc());
        auto engine = EngineOver(3, 1, [](int s, int) { return s; });
        engine->DrawGraph(screen.dc(), 0, 0, 2000, 134);
        EXPECT_EQ(engine->m_nArcStep, t.arcStep);

        PIESTRUCT pie {};
        pie.nRadius = 2500;
        pie.nThickness = 500;
        PieChart::PieSize(screen.dc(), pie, 200, 100);
        EXPECT_EQ(pie.nRadius, t.radius);
        EXPECT_EQ(pie.nThickness, t.radius / 5);

        // The engine's pie mapping is the layer's isotropic one on this device.
        HDC dc = screen.dc();
        // One window is wide and one is tall, so that each axis in turn limits the scale. With
        // square pixels, (-2500, 5000) in the wide one lies 25 pixels left of and 50 above the
        // centre, at (175, 0).
        for (const SIZE window : { SIZE { 400, 100 }, SIZE { 100, 400 } }) {
            SetMapMode(dc, MM_ISOTROPIC);
            // In isotropic mode the window extent has to be set before the viewport extent, which
            // GDI then shrinks to equal scales. The negative height makes y grow upwards.
            SetWindowExtEx(dc, 10000, 10000, nullptr);
            SetViewportExtEx(dc, window.cx, -window.cy, nullptr);
            SetViewportOrgEx(dc, window.cx / 2, window.cy / 2, nullptr);
            jvchart::PieCanvas mapping(
                dc, false, { 0, 0, window.cx, window.cy }, { 0, 0, window.cx, window.cy });
            mapping.SetPieWindow({ 0, 0, window.cx, window.cy });
            for (const POINT pie : { POINT { 10000, 0 }, POINT { 0, 10000 }, POINT { -2500, 5000 } }) {
                POINT device = pie;
                LPtoDP(dc, &device, 1);
                const POINT ours = mapping.PieOut(pie);
                EXPECT_NEAR(ours.x, device.x, 1) << window.cx << "x" << window.cy;
                EXPECT_NEAR(ours.y, device.y, 1) << window.cx << "x" << window.cy;
            }
            SetMapMode(dc, MM_TEXT);
            // MM_TEXT resets the scale but not the origin, which would otherwise shift whatever is
            // drawn next.
            SetViewportOrgEx(dc, 0, 0, nullptr);
        }
    }
}

} // namespace
