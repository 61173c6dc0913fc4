// Metafiles replayed through envelopes: the plain picture through a rectangle, mirroring,
// bending, the object numbering around left-out regions, recolouring, stopping and cancelling,
// and damaged records.
#include "MetafileTestBytes.h"

#include <metagfx32/Metafiles.h>

#include <envelope/DShapeSpline.h>
#include <pravane/gdi/Guards.h>
#include <pravane/gdi/Rects.h>
#include <testkit/PixelCanvas.h>

#include <gtest/gtest.h>

#include <functional>

namespace {

using metatest::Record;

// A metafile recorded in a window of (0, 0) to (100, 100).
HMETAFILE Recorded(const std::function<void(HDC)>& draw)
{
    const HDC dc = CreateMetaFileA(nullptr);
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowOrgEx(dc, 0, 0, nullptr);
    SetWindowExtEx(dc, 100, 100, nullptr);
    draw(dc);
    return CloseMetaFile(dc);
}

// Black outlines and a red fill: a rectangle, a polygon and a line.
HMETAFILE Figures()
{
    return Recorded([](HDC dc) {
        gdi::GdiObject<HBRUSH> red(CreateSolidBrush(RGB(255, 0, 0)));
        gdi::GdiObject<HPEN> black(CreatePen(PS_SOLID, 1, RGB(0, 0, 0)));
        gdi::ScopedSelect brush(dc, red.Get());
        gdi::ScopedSelect pen(dc, black.Get());
        Rectangle(dc, 10, 10, 60, 40);
        const POINT triangle[3] = { { 70, 10 }, { 95, 50 }, { 60, 50 } };
        Polygon(dc, triangle, 3);
        MoveToEx(dc, 5, 80, nullptr);
        LineTo(dc, 95, 90);
    });
}

// Pixels of `a` that no pixel within `radius` of the same place in `b` (mirrored when asked)
// matches: the warp truncates each coordinate, so edges may move by one, and a slanted line's
// end by a little more.
int Mismatches(
    const testkit::PixelCanvas& a, const testkit::PixelCanvas& b, bool mirrorX = false, int radius = 1)
{
    int count = 0;
    for (int y = 0; y < a.Height(); ++y) {
        for (int x = 0; x < a.Width(); ++x) {
            const int bx = mirrorX ? a.Width() - 1 - x : x;
            bool found = false;
            for (int dy = -radius; dy <= radius && !found; ++dy) {
                for (int dx = -radius; dx <= radius && !found; ++dx) {
                    const int nx = bx + dx, ny = y + dy;
                    found = nx >= 0 && ny >= 0 && nx < b.Width() && ny < b.Height()
                        && b.Pixel(nx, ny) == a.Pixel(x, y);
                }
            }
            count += found ? 0 : 1;
        }
    }
    return count;
}

void PlayPlain(const testkit::PixelCanvas& canvas, HMETAFILE wmf)
{
    SetMapMode(canvas.dc(), MM_ANISOTROPIC);
    SetViewportExtEx(canvas.dc(), canvas.Width(), canvas.Height(), nullptr);
    PlayMetaFile(canvas.dc(), wmf);
    SetMapMode(canvas.dc(), MM_TEXT);
}

TEST(EnvelopeReplay, ARectangleEnvelopeGivesThePlainPicture)
{
    const HMETAFILE wmf = Figures();
    testkit::PixelCanvas plain(100, 100), warped(100, 100), boxed(100, 100);
    PlayPlain(plain, wmf);
    EXPECT_NE(DrawMetafile(warped.dc(), wmf, 0, 0, 100, 100, nullptr, 0, FALSE, nullptr), 0);
    EXPECT_LE(Mismatches(warped, plain), 2);
    EXPECT_LE(Mismatches(plain, warped), 2);
    EXPECT_EQ(warped.Pixel(30, 25), 0xFF0000u);

    // An envelope that is a rectangle elsewhere is fitted to the target first.
    DShapeSpline rectangle(500, 500, 900, 700);
    EXPECT_NE(DrawMetafile(boxed.dc(), wmf, 0, 0, 100, 100, &rectangle, 0, FALSE, nullptr), 0);
    EXPECT_LE(Mismatches(boxed, plain), 2);
    DeleteMetaFile(wmf);
}

TEST(EnvelopeReplay, APensWidthIsScaledWithThePicture)
{
    // A pen 60 units wide in a picture 1,000 units wide: 6 pixels in a target 100 pixels wide.
    const HDC dc = CreateMetaFileA(nullptr);
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowOrgEx(dc, 0, 0, nullptr);
    SetWindowExtEx(dc, 1000, 1000, nullptr);
    {
        gdi::GdiObject<HPEN> wide(CreatePen(PS_SOLID, 60, RGB(0, 0, 255)));
        gdi::ScopedSelect pen(dc, wide.Get());
        MoveToEx(dc, 100, 500, nullptr);
        LineTo(dc, 900, 500);
    }
    const HMETAFILE wmf = CloseMetaFile(dc);
    testkit::PixelCanvas plain(100, 100), warped(100, 100);
    PlayPlain(plain, wmf);
    EXPECT_NE(DrawMetafile(warped.dc(), wmf, 0, 0, 100, 100, nullptr, 0, FALSE, nullptr), 0);
    auto inkedRows = [](const testkit::PixelCanvas& canvas) {
        int rows = 0;
        for (int y = 0; y < canvas.Height(); ++y)
            rows += canvas.Pixel(50, y) == 0x0000FFu ? 1 : 0;
        return rows;
    };
    EXPECT_GE(inkedRows(plain), 5);
    EXPECT_LE(inkedRows(plain), 7);
    EXPECT_EQ(inkedRows(warped), inkedRows(plain));
    DeleteMetaFile(wmf);
}

TEST(EnvelopeReplay, ANegativeWidthMirrors)
{
    const HMETAFILE wmf = Recorded([](HDC dc) {
        gdi::GdiObject<HBRUSH> red(CreateSolidBrush(RGB(255, 0, 0)));
        gdi::ScopedSelect brush(dc, red.Get());
        Rectangle(dc, 10, 10, 60, 40);
        const POINT step[6] = { { 70, 10 }, { 90, 10 }, { 90, 70 }, { 20, 70 }, { 20, 50 }, { 70, 50 } };
        Polygon(dc, step, 6);
    });
    testkit::PixelCanvas upright(100, 100), mirrored(100, 100);
    DrawMetafile(upright.dc(), wmf, 0, 0, 100, 100, nullptr, 0, FALSE, nullptr);
    EXPECT_NE(DrawMetafile(mirrored.dc(), wmf, 100, 0, -100, 100, nullptr, 0, FALSE, nullptr), 0);
    // Truncation toward zero moves warped edges left in the upright picture and right in the
    // mirrored one, so an edge and its mirror image may lie two units apart.
    EXPECT_EQ(Mismatches(mirrored, upright, true, 2), 0);
    EXPECT_EQ(mirrored.Pixel(100 - 1 - 30, 25), 0xFF0000u); // the rectangle is filled, not inside out
    DeleteMetaFile(wmf);
}

TEST(EnvelopeReplay, AnArchBendsTheLines)
{
    const HMETAFILE wmf = Recorded([](HDC dc) {
        MoveToEx(dc, 0, 20, nullptr);
        LineTo(dc, 100, 20);
    });
    POINT arch[12] = { { 0, 0 }, { 33, -30 }, { 66, -30 }, { 100, 0 }, { 100, 33 }, { 100, 66 }, { 100, 100 },
        { 66, 100 }, { 33, 100 }, { 0, 100 }, { 0, 66 }, { 0, 33 } };
    DShapeSpline envelope(arch);
    testkit::PixelCanvas canvas(200, 200);
    EXPECT_NE(DrawMetafile(canvas.dc(), wmf, 0, 50, 200, 100, &envelope, 0, FALSE, nullptr), 0);
    // The arch is fitted to the target, its crown on the target's top and its shoulders
    // lower: a line's ends on the straight sides stay where the plain mapping puts them.
    EXPECT_NEAR(canvas.InkBox().top, 50 + 40, 1);

    // A polyline along the window's top follows the arch point by point.
    const HMETAFILE curve = Recorded([](HDC dc) {
        POINT line[11];
        for (int i = 0; i <= 10; ++i)
            line[i] = { i * 10, 0 };
        Polyline(dc, line, 11);
    });
    canvas.Clear();
    DrawMetafile(canvas.dc(), curve, 0, 50, 200, 100, &envelope, 0, FALSE, nullptr);
    auto firstInk = [&](int x) {
        for (int y = 0; y < canvas.Height(); ++y) {
            if (canvas.Pixel(x, y) != 0xFFFFFF)
                return y;
        }
        return -1;
    };
    EXPECT_NEAR(firstInk(100), 50, 1); // the crown
    EXPECT_GT(firstInk(1), 70); // the shoulders
    DeleteMetaFile(curve);
    DeleteMetaFile(wmf);
}

TEST(EnvelopeReplay, LeftOutRegionsKeepTheObjectNumbers)
{
    // Slot 0: a region, left out; slot 1: a blue brush. The region is deleted and a green
    // brush takes slot 0 again; the rectangle must be green.
    const metatest::Bytes bytes = metatest::WmfBytes(
        {
            { META_SETWINDOWORG, { 0, 0 } },
            { META_SETWINDOWEXT, { 100, 100 } },
            { META_CREATEREGION, { 0, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 10, 10, 20, 20 } },
            { META_CREATEBRUSHINDIRECT, { BS_SOLID, 0, 0xFF, 0 } }, // blue: 0x00FF0000 as lo, hi
            { META_SELECTCLIPREGION, { 0 } },
            { META_DELETEOBJECT, { 0 } },
            { META_CREATEBRUSHINDIRECT, { BS_SOLID, int16_t(0xFF00), 0, 0 } }, // green
            { META_SELECTOBJECT, { 0 } },
            { META_RECTANGLE, { 90, 90, 10, 10 } },
            { META_SELECTOBJECT, { 1 } },
            { META_RECTANGLE, { 30, 30, 20, 20 } },
        },
        3);
    const HMETAFILE wmf = metatest::WmfOf(bytes);
    ASSERT_NE(wmf, nullptr);
    testkit::PixelCanvas canvas(100, 100);
    EXPECT_NE(DrawMetafile(canvas.dc(), wmf, 0, 0, 100, 100, nullptr, 0, FALSE, nullptr), 0);
    EXPECT_EQ(canvas.Pixel(70, 70), 0x00FF00u); // green, and not clipped by the region
    EXPECT_EQ(canvas.Pixel(25, 25), 0x0000FFu);
    DeleteMetaFile(wmf);
}

TEST(EnvelopeReplay, RecolouringOptions)
{
    const HMETAFILE wmf = Figures();
    struct Case {
        const char* what;
        DWORD flags;
        BOOL outline;
        bool withOptions;
        uint32_t fill, edge;
        int edgeX;
    };
    // Red is (2·255 + 0 + 0) / 8 = 63 in gray.
    const Case cases[] = {
        { "gray", DMF_GRAY, FALSE, true, 0x3F3F3F, 0, 10 },
        { "mono", DMF_MONO, FALSE, true, 0xFFFFFF, 0, 10 },
        { "fixed fill", DMF_FILLCOLOR, FALSE, true, 0x00FF00, 0, 10 },
        { "outline", 0, TRUE, true, 0xFFFFFF, 0, 10 },
        { "outline without options", 0, TRUE, false, 0xFF0000, 0, 10 },
        // A fixed pen widens the window by its width, moving the picture by a unit.
        { "fixed pen", DMF_PEN, FALSE, true, 0xFF0000, 0x0000FF, 11 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DrawMetafileOptions options { c.flags, 1, RGB(0, 0, 255), RGB(0, 255, 0), 0 };
        testkit::PixelCanvas canvas(100, 100);
        EXPECT_NE(DrawMetafile(canvas.dc(), wmf, 0, 0, 100, 100, nullptr,
                      c.withOptions ? reinterpret_cast<long>(&options) : 0, c.outline, nullptr),
            0);
        EXPECT_EQ(canvas.Pixel(30, 25), c.fill);
        EXPECT_EQ(canvas.Pixel(c.edgeX, 25), c.edge);
    }
    DeleteMetaFile(wmf);
}

int CALLBACK CancelAtOnce(HDC, int)
{
    return 0;
}

TEST(EnvelopeReplay, CancellingUnwindsPendingSaves)
{
    // Ten records bring the first call; it cancels while a save is pending, so the restore still
    // plays and nothing after it is drawn.
    std::vector<Record> records
        = { { META_SETWINDOWORG, { 0, 0 } }, { META_SETWINDOWEXT, { 100, 100 } }, { META_SAVEDC, {} } };
    for (int i = 0; i < 7; ++i)
        records.push_back({ META_SETBKMODE, { TRANSPARENT } });
    records.push_back({ META_RECTANGLE, { 50, 50, 0, 0 } });
    records.push_back({ META_RESTOREDC, { -1 } });
    records.push_back({ META_RECTANGLE, { 100, 100, 50, 50 } });
    const HMETAFILE wmf = metatest::WmfOf(metatest::WmfBytes(records));
    testkit::PixelCanvas canvas(100, 100);
    const int savedLevel = SaveDC(canvas.dc());
    SetBkMode(canvas.dc(), OPAQUE);
    EXPECT_EQ(DrawMetafile(canvas.dc(), wmf, 0, 0, 100, 100, nullptr, 0, FALSE, CancelAtOnce), 0);
    EXPECT_EQ(canvas.InkBox().right, 0); // nothing drawn
    EXPECT_EQ(GetBkMode(canvas.dc()), OPAQUE);
    EXPECT_EQ(SaveDC(canvas.dc()), savedLevel + 1); // every save made was restored
    DeleteMetaFile(wmf);
}

TEST(EnvelopeReplay, WindowlessAndViewportMetafilesAreNotDrawn)
{
    testkit::PixelCanvas canvas(100, 100);
    const HMETAFILE windowless
        = metatest::WmfOf(metatest::WmfBytes({ { META_RECTANGLE, { 50, 50, 0, 0 } } }));
    EXPECT_EQ(DrawMetafile(canvas.dc(), windowless, 0, 0, 100, 100, nullptr, 0, FALSE, nullptr), 0);
    EXPECT_EQ(DrawMetafile(canvas.dc(), nullptr, 0, 0, 100, 100, nullptr, 0, FALSE, nullptr), 0);
    const HMETAFILE viewport = metatest::WmfOf(metatest::WmfBytes({ { META_SETWINDOWORG, { 0, 0 } },
        { META_SETWINDOWEXT, { 100, 100 } }, { META_RECTANGLE, { 50, 50, 0, 0 } },
        { META_SETVIEWPORTORG, { 0, 0 } }, { META_RECTANGLE, { 100, 100, 50, 50 } } }));
    EXPECT_EQ(DrawMetafile(canvas.dc(), viewport, 0, 0, 100, 100, nullptr, 0, FALSE, nullptr), 0);
    EXPECT_NE(canvas.Pixel(0, 0), 0xFFFFFFu); // what came before the viewport stays
    EXPECT_EQ(canvas.Pixel(75, 75), 0xFFFFFFu);
    DeleteMetaFile(windowless);
    DeleteMetaFile(viewport);
}

TEST(EnvelopeReplay, RecordsWhoseCountsOverrunThemArePassedOver)
{
    // Each record claims more than it holds; none may be read or warped past its end.
    const HMETAFILE wmf = metatest::WmfOf(metatest::WmfBytes({
        { META_SETWINDOWORG, { 0, 0 } },
        { META_SETWINDOWEXT, { 100, 100 } },
        { META_POLYLINE, { 30000, 1, 1, 50, 50 } },
        { META_POLYPOLYGON, { 2, 3, 30000, 0, 0, 10, 10, 20, 0 } },
        { META_POLYPOLYGON, { 30000 } },
        { META_TEXTOUT, { 400, 0x4141 } },
        { META_EXTTEXTOUT, { 0, 0, 300, ETO_CLIPPED, 0 } },
        { META_CREATEPALETTE, { 0x300, 5000, 0 } },
        { META_BITBLT, { 0 } },
        { META_SETPIXEL, { 0 } },
        { META_RECTANGLE, { 50, 50 } },
    }));
    ASSERT_NE(wmf, nullptr);
    testkit::PixelCanvas canvas(100, 100);
    DrawMetafileOptions options { DMF_GRAY | DMF_TEXTPOLY, 0, 0, 0, 0 };
    EXPECT_NE(DrawMetafile(canvas.dc(), wmf, 0, 0, 100, 100, nullptr, reinterpret_cast<long>(&options), FALSE,
                  nullptr),
        0);
    EXPECT_EQ(canvas.InkBox().right, 0);
    DeleteMetaFile(wmf);
}

TEST(EnvelopeReplay, TextAsGlyphPolygonsFollowsTheTarget)
{
    const HMETAFILE wmf = Recorded([](HDC dc) {
        gdi::GdiObject<HFONT> font(
            CreateFontA(-30, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Liberation Sans"));
        gdi::ScopedSelect select(dc, font.Get());
        TextOutA(dc, 10, 10, "Hi", 2);
    });
    DrawMetafileOptions options { DMF_TEXTPOLY, 0, 0, 0, 0 };
    testkit::PixelCanvas canvas(200, 200);
    EXPECT_NE(DrawMetafile(canvas.dc(), wmf, 0, 0, 200, 200, nullptr, reinterpret_cast<long>(&options), FALSE,
                  nullptr),
        0);
    const RECT ink = canvas.InkBox();
    // Twice the size: the glyphs start near (20, 20) and are about 40 high.
    EXPECT_NEAR(ink.left, 22, 6);
    EXPECT_GT(gdi::Height(ink), 30);
    DeleteMetaFile(wmf);
}

} // namespace
