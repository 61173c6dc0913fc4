// Pixel-level drawing rules: ROP2 codes, ternary ROPs, figure edges and pen widths,
// monochrome/colour conversion, saved DC states and stale handles.
#include "GdiTestUtil.h"

#include "CoverageBlend.h"

#include <platform/GdiSurface.h>

#include <pravane/gdi/Rects.h>

#include <climits>
#include <functional>
#include <vector>

namespace {

// With pen 0xCC and destination 0xAA in every byte, code n leaves (n − 1) × 0x11: the
// classic truth-table layout of the sixteen binary raster operations.
TEST_F(MemoryDCTest, EveryRop2OnPixels)
{
    gdi::GdiObject<HPEN> pen(CreatePen(PS_SOLID, 1, RGB(0xCC, 0xCC, 0xCC)));
    gdi::ScopedSelect select(m_dc, pen);
    for (int code = R2_BLACK; code <= R2_WHITE; ++code) {
        SCOPED_TRACE(testing::Message() << "R2 code " << code);
        Clear(0xAAAAAA);
        EXPECT_NE(SetROP2(m_dc, code), 0);
        MoveToEx(m_dc, 4, 4, nullptr);
        LineTo(m_dc, 8, 4); // pixels 4..7, the end point excluded
        const uint32_t want = 0x111111u * static_cast<uint32_t>(code - 1);
        EXPECT_EQ(Px(4, 4), want);
        EXPECT_EQ(Px(7, 4), want);
        EXPECT_EQ(Px(8, 4), 0xAAAAAAu);
    }
}

// With pattern 0xF0, source 0xCC and destination 0xAA in every byte, any ternary ROP leaves its
// own truth-table byte.
TEST_F(MemoryDCTest, TernaryRopsOnPixels)
{
    const DWORD rops[] = { SRCCOPY, SRCPAINT, SRCAND, SRCINVERT, SRCERASE, NOTSRCCOPY, NOTSRCERASE, MERGECOPY,
        MERGEPAINT, PATCOPY, PATPAINT, PATINVERT, DSTINVERT, BLACKNESS, WHITENESS, 0x00B8074A, 0x00E20746,
        0x001D0000, 0x00690000 };
    gdi::GdiObject<HDC> src(CreateCompatibleDC(m_dc));
    gdi::GdiObject<HBITMAP> srcBitmap(CreateCompatibleBitmap(m_dc, 8, 8));
    gdi::ScopedSelect selectSource(src.Get(), srcBitmap);
    RECT all { 0, 0, 8, 8 };
    gdi::GdiObject<HBRUSH> srcFill(CreateSolidBrush(RGB(0xCC, 0xCC, 0xCC)));
    FillRect(src.Get(), &all, srcFill.Get());
    gdi::GdiObject<HBRUSH> pattern(CreateSolidBrush(RGB(0xF0, 0xF0, 0xF0)));
    gdi::ScopedSelect selectPattern(m_dc, pattern);
    for (DWORD rop : rops) {
        SCOPED_TRACE(testing::Message() << std::hex << "ROP " << rop);
        Clear(0xAAAAAA);
        ASSERT_TRUE(BitBlt(m_dc, 2, 2, 8, 8, src.Get(), 0, 0, rop));
        const uint32_t want = ((rop >> 16) & 0xFF) * 0x010101u;
        EXPECT_EQ(Px(2, 2), want);
        EXPECT_EQ(Px(9, 9), want);
        EXPECT_EQ(Px(10, 10), 0xAAAAAAu);
    }
}

// PatBlt with a solid brush (pattern 0xF0, destination 0xAA in every byte): each of the sixteen
// ROPs without a source leaves its truth-table byte inside the box and nothing outside, also
// through a clip of two rectangles. ROPs that read a source are refused.
TEST_F(MemoryDCTest, PatBltWithASolidBrushFollowsEveryTruthTable)
{
    EXPECT_FALSE(PatBlt(m_dc, 0, 0, 4, 4, SRCCOPY));
    gdi::GdiObject<HBRUSH> pattern(CreateSolidBrush(RGB(0xF0, 0xF0, 0xF0)));
    gdi::ScopedSelect selectPattern(m_dc, pattern);
    gdi::GdiObject<HRGN> clip(CreateRectRgn(0, 0, 6, kSize));
    gdi::GdiObject<HRGN> right(CreateRectRgn(10, 0, kSize, kSize));
    ASSERT_EQ(CombineRgn(clip.Get(), clip.Get(), right.Get(), RGN_OR), COMPLEXREGION);
    int tables = 0;
    for (DWORD table = 0; table < 256; ++table) {
        if ((table & 0x33) != ((table >> 2) & 0x33))
            continue; // the source matters
        ++tables;
        SCOPED_TRACE(testing::Message() << std::hex << "ROP table " << table);
        const uint32_t want = table * 0x010101u;
        Clear(0xAAAAAA);
        SelectClipRgn(m_dc, nullptr);
        ASSERT_TRUE(PatBlt(m_dc, 2, 2, 4, 4, table << 16));
        EXPECT_EQ(Px(2, 2), want);
        EXPECT_EQ(Px(5, 5), want);
        EXPECT_EQ(Px(6, 5), 0xAAAAAAu);
        EXPECT_EQ(Px(5, 6), 0xAAAAAAu);
        Clear(0xAAAAAA);
        SelectClipRgn(m_dc, clip.Get());
        ASSERT_TRUE(PatBlt(m_dc, 4, 8, 10, 2, table << 16));
        EXPECT_EQ(Px(5, 9), want);
        EXPECT_EQ(Px(7, 9), 0xAAAAAAu); // between the clip's rectangles
        EXPECT_EQ(Px(13, 8), want);
        EXPECT_EQ(Px(14, 8), 0xAAAAAAu);
        EXPECT_EQ(Px(5, 10), 0xAAAAAAu);
    }
    SelectClipRgn(m_dc, nullptr);
    EXPECT_EQ(tables, 16);
}

// Coverage (text's glyphs) blends each channel to (d × (255 − a) + ink × a) / 255 rounded to
// the nearest, takes the ink where a is 255 and leaves a pixel whole where a is 0: every level on
// every channel value, then rows of every length from 1 to 13, with runs of empty and full
// coverage among the edges, as glyph rows come.
TEST(CoverageBlend, EveryLevelOnRowsOfEveryLength)
{
    constexpr uint32_t kInk = 0x2080F0;
    const auto blended = [](uint32_t d, unsigned a) {
        if (a == 0)
            return d;
        uint32_t out = 0;
        for (int shift = 0; shift < 24; shift += 8) {
            const unsigned dc = (d >> shift) & 0xFF, ink = (kInk >> shift) & 0xFF;
            out |= ((dc * (255 - a) + ink * a + 127) / 255) << shift;
        }
        return out;
    };
    std::vector<uint8_t> cover(256);
    for (unsigned a = 0; a < 256; ++a)
        cover[a] = static_cast<uint8_t>(a);
    for (uint32_t v = 0; v < 256; ++v) {
        std::vector<uint32_t> row(256, 0xA5000000u | v * 0x010101u);
        gdi::BlendCoverage(row.data(), cover.data(), 256, kInk, false);
        for (unsigned a = 0; a < 256; ++a)
            ASSERT_EQ(row[a], blended(0xA5000000u | v * 0x010101u, a)) << "value " << v << ", level " << a;
    }
    for (LONG length = 1; length <= 13; ++length) {
        for (int phase = 0; phase < 7; ++phase) {
            std::vector<uint32_t> row(length + 2);
            std::vector<uint8_t> levels(length);
            for (LONG x = 0; x < length + 2; ++x)
                row[x] = 0x01000000u | static_cast<uint32_t>((x * 0x1F3B7 + phase * 0x2D9E1) & 0xFFFFFF);
            for (LONG x = 0; x < length; ++x) {
                const int k = (x + phase) % 7;
                levels[x] = static_cast<uint8_t>(k < 2 ? k * 255 : (x * 37 + phase * 11) & 0xFF);
            }
            const std::vector<uint32_t> before = row;
            gdi::BlendCoverage(row.data() + 1, levels.data(), length, kInk, false);
            SCOPED_TRACE(testing::Message() << "length " << length << ", phase " << phase);
            EXPECT_EQ(row.front(), before.front());
            EXPECT_EQ(row.back(), before.back());
            for (LONG x = 0; x < length; ++x)
                EXPECT_EQ(row[x + 1], blended(before[x + 1], levels[x])) << "at " << x;
        }
    }
}

TEST_F(MemoryDCTest, MaskBltChoosesForegroundOrBackgroundRop)
{
    gdi::GdiObject<HDC> src(CreateCompatibleDC(m_dc));
    gdi::GdiObject<HBITMAP> srcBitmap(CreateCompatibleBitmap(m_dc, 4, 1));
    gdi::ScopedSelect select(src.Get(), srcBitmap);
    PatBlt(src.Get(), 0, 0, 4, 1, WHITENESS);
    const WORD maskRow[1] = { 0xC0 }; // 1 1 0 0
    gdi::GdiObject<HBITMAP> mask(CreateBitmap(4, 1, 1, 1, maskRow));
    // Source where the mask is set, destination kept elsewhere.
    EXPECT_TRUE(MaskBlt(m_dc, 0, 0, 4, 1, src.Get(), 0, 0, mask.Get(), 0, 0, MAKEROP4(SRCCOPY, 0x00AA0029)));
    EXPECT_EQ(Px(1, 0), 0xFFFFFFu);
    EXPECT_EQ(Px(2, 0), 0x808080u);
    gdi::GdiObject<HBITMAP> colour(CreateCompatibleBitmap(m_dc, 4, 1));
    // Masks are monochrome.
    EXPECT_FALSE(MaskBlt(m_dc, 0, 0, 4, 1, src.Get(), 0, 0, colour.Get(), 0, 0, SRCCOPY));
}

TEST_F(MemoryDCTest, StretchBltScalesAndMirrors)
{
    for (int x = 0; x < 4; ++x)
        m_bits[x] = 0x10 * (x + 1);
    // Negative widths run the source right to left; doubling repeats every pixel.
    EXPECT_TRUE(StretchBlt(m_dc, 0, 4, 4, 1, m_dc, 4, 0, -4, 1, SRCCOPY));
    EXPECT_TRUE(StretchBlt(m_dc, 0, 6, 8, 2, m_dc, 0, 0, 4, 1, SRCCOPY));
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(Px(x, 4), 0x10u * (4 - x));
        EXPECT_EQ(Px(2 * x, 7), 0x10u * (x + 1));
        EXPECT_EQ(Px(2 * x + 1, 6), 0x10u * (x + 1));
    }
    // Shrinking in BLACKONWHITE keeps black pixels that would drop out.
    PatBlt(m_dc, 0, 10, 2, 1, WHITENESS);
    m_bits[kSize * 10] = 0; // black, white: the centre sample is the white one
    SetStretchBltMode(m_dc, BLACKONWHITE);
    StretchBlt(m_dc, 0, 12, 1, 1, m_dc, 0, 10, 2, 1, SRCCOPY);
    EXPECT_EQ(Px(0, 12), 0u);
    SetStretchBltMode(m_dc, COLORONCOLOR);
    StretchBlt(m_dc, 0, 12, 1, 1, m_dc, 0, 10, 2, 1, SRCCOPY);
    EXPECT_EQ(Px(0, 12), 0xFFFFFFu);
}

// A destination of 2^29 × 2^29 pixels over a 32 × 32 bitmap: only the part that can be seen is
// resampled, and it shows the source's pixels where they fall, inside the clip only.
TEST_F(MemoryDCTest, HugeStretchedDestinationsDrawTheirVisiblePart)
{
    constexpr int kHalf = 1 << 28; // the source's middle falls on device (16, 16)
    constexpr uint32_t kQuadrants[4] = { 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00 }; // tl, tr, bl, br
    BITMAPINFO bmi {};
    bmi.bmiHeader = { sizeof(BITMAPINFOHEADER), 2, -2, 1, 32, BI_RGB, 0, 0, 0, 0, 0 };
    gdi::GdiObject<HDC> src(CreateCompatibleDC(m_dc));
    gdi::GdiObject<HBITMAP> srcBitmap(CreateCompatibleBitmap(m_dc, 2, 2));
    gdi::ScopedSelect selectSource(src.Get(), srcBitmap);
    ASSERT_EQ(SetDIBitsToDevice(src.Get(), 0, 0, 2, 2, 0, 0, 0, 2, kQuadrants, &bmi, DIB_RGB_COLORS), 2);
    ASSERT_NE(IntersectClipRect(m_dc, 8, 8, 24, 24), ERROR);
    for (const bool fromDib : { true, false }) {
        SCOPED_TRACE(fromDib ? "StretchDIBits" : "StretchBlt");
        Clear(0x808080);
        if (fromDib) {
            EXPECT_GT(StretchDIBits(m_dc, 16 - kHalf, 16 - kHalf, 2 * kHalf, 2 * kHalf, 0, 0, 2, 2,
                          kQuadrants, &bmi, DIB_RGB_COLORS, SRCCOPY),
                0);
        } else {
            EXPECT_TRUE(StretchBlt(
                m_dc, 16 - kHalf, 16 - kHalf, 2 * kHalf, 2 * kHalf, src.Get(), 0, 0, 2, 2, SRCCOPY));
        }
        EXPECT_EQ(Count(kQuadrants[0], { 8, 8, 16, 16 }), 64);
        EXPECT_EQ(Count(kQuadrants[1], { 16, 8, 24, 16 }), 64);
        EXPECT_EQ(Count(kQuadrants[2], { 8, 16, 16, 24 }), 64);
        EXPECT_EQ(Count(kQuadrants[3], { 16, 16, 24, 24 }), 64);
        EXPECT_EQ(Count(0x808080), kSize * kSize - 16 * 16); // the clip kept the rest
    }
}

// Blits whose boxes reach the 32-bit limits, as outside input gives them (a metafile's
// STRETCHDIBITS with its source origin near INT_MIN, drawn mirrored): the source area is
// mirrored, offset and sampled without overflowing, and nothing lands outside the destination.
TEST_F(MemoryDCTest, BlitsWithExtentsAtTheLimitsStayInTheirBox)
{
    constexpr LONG kMin = INT32_MIN, kMax = INT32_MAX;
    const uint32_t quadrants[4] = { 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00 };
    BITMAPINFO bottomUp {};
    bottomUp.bmiHeader = { sizeof(BITMAPINFOHEADER), 2, 2, 1, 32, BI_RGB, 0, 0, 0, 0, 0 };
    BITMAPINFO topDown = bottomUp;
    topDown.bmiHeader.biHeight = -2;
    gdi::GdiObject<HDC> src(CreateCompatibleDC(m_dc));
    gdi::GdiObject<HBITMAP> srcBitmap(CreateCompatibleBitmap(m_dc, 8, 8));
    gdi::ScopedSelect selectSource(src.Get(), srcBitmap);
    PatBlt(src.Get(), 0, 0, 8, 8, WHITENESS);
    const WORD maskRows[8] = { 0xFF00, 0xFF00, 0xFF00, 0xFF00, 0xFF00, 0xFF00, 0xFF00, 0xFF00 };
    gdi::GdiObject<HBITMAP> mask(CreateBitmap(8, 8, 1, 1, maskRows));
    const auto stretchDib = [&](int x, int y, int w, int h, int xs, int ys, int ws, int hs,
                                const BITMAPINFO& bmi) {
        return StretchDIBits(m_dc, x, y, w, h, xs, ys, ws, hs, quadrants, &bmi, DIB_RGB_COLORS, SRCCOPY) != 0;
    };
    const struct {
        const char* name;
        RECT box; // the most the call may change
        std::function<bool()> blit;
    } cases[] = {
        { "a bottom-up picture's source row near INT_MIN, drawn upwards", { 2, 2, 30, 22 },
            [&] { return stretchDib(2, 22, 28, -20, 0, kMin + 2, 2, 2, bottomUp); } },
        { "a source row near INT_MAX, drawn upwards", { 2, 2, 30, 22 },
            [&] { return stretchDib(2, 22, 28, -20, 0, kMax - 1, 2, 2, topDown); } },
        { "a source width of INT_MIN, drawn leftwards", { 2, 2, 30, 22 },
            [&] { return stretchDib(30, 2, -28, 20, kMax, 0, kMin, 2, topDown); } },
        { "a source column near INT_MIN, drawn leftwards", { 2, 2, 30, 22 },
            [&] { return stretchDib(30, 2, -28, 20, kMin + 1, 0, 2, 2, topDown); } },
        { "a device source width of INT_MIN, drawn leftwards", { 0, 0, 8, 8 },
            [&] { return StretchBlt(m_dc, 8, 0, -8, 8, src.Get(), kMax, 0, kMin, 8, SRCCOPY) != FALSE; } },
        { "a device source near INT_MAX, drawn upwards", { 0, 0, 8, 8 },
            [&] { return StretchBlt(m_dc, 0, 8, 8, -8, src.Get(), 0, kMax - 1, 8, 8, SRCCOPY) != FALSE; } },
        { "a mask origin near INT_MAX", { 0, 0, 8, 8 },
            [&] {
                return MaskBlt(m_dc, 0, 0, 8, 8, src.Get(), 0, 0, mask.Get(), kMax - 2, kMax - 2,
                           MAKEROP4(SRCCOPY, 0x00AA0029))
                    != FALSE;
            } },
        { "a source origin near INT_MIN given to the device", { 0, 0, 8, 8 },
            [&] {
                return SetDIBitsToDevice(
                           m_dc, 0, 0, 8, 8, kMax - 1, kMin + 1, 0, 2, quadrants, &bottomUp, DIB_RGB_COLORS)
                    >= 0;
            } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Clear(0x808080);
        EXPECT_TRUE(c.blit());
        const RECT box = gdi::Intersect(c.box, { 0, 0, kSize, kSize });
        EXPECT_EQ(Count(0x808080), kSize * kSize - gdi::Width(box) * gdi::Height(box) + Count(0x808080, box));
    }
}

TEST_F(MemoryDCTest, SystemColourBrushArguments)
{
    RECT rc { 0, 0, 2, 2 };
    const auto syscolorBrush
        = [](int index) { return reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(index + 1)); };
    EXPECT_FALSE(FillRect(m_dc, &rc, syscolorBrush(5))); // no colours until the window manager gives them
    gdi::SetSysColorProvider([](int index) { return RGB(index, 0, 0); });
    EXPECT_TRUE(FillRect(m_dc, &rc, syscolorBrush(5)));
    EXPECT_EQ(Px(1, 1), 0x050000u);
    EXPECT_FALSE(FillRect(m_dc, &rc, syscolorBrush(31)));
    gdi::SetSysColorProvider(nullptr);
}

TEST_F(MemoryDCTest, InversionIsSelfInverse)
{
    RECT rc { 3, 3, 20, 12 };
    for (int pass = 0; pass < 2; ++pass) {
        DrawFocusRect(m_dc, &rc);
        InvertRect(m_dc, &rc);
    }
    EXPECT_EQ(Count(0x808080), kSize * kSize);
}

struct FigureCase {
    const char* name;
    int penStyle;
    int penWidth;
    RECT inside; // painted by the pen (probe the corners)
    RECT filled; // painted by the brush
    POINT outside[2]; // untouched
};

// Rectangle(2, 2, 12, 12) with a black pen and a white brush on grey.
constexpr FigureCase kFigures[] = {
    { "cosmetic pen", PS_SOLID, 0, { 2, 2, 11, 11 }, { 3, 3, 10, 10 }, { { 12, 5 }, { 5, 12 } } },
    { "inside frame 3", PS_INSIDEFRAME, 3, { 2, 2, 11, 11 }, { 5, 5, 8, 8 }, { { 12, 5 }, { 1, 1 } } },
    { "centred width 3", PS_SOLID, 3, { 1, 1, 12, 12 }, { 4, 4, 9, 9 }, { { 13, 5 }, { 0, 0 } } },
};

TEST_F(MemoryDCTest, RectangleEdgesAndPenWidths)
{
    for (const FigureCase& t : kFigures) {
        SCOPED_TRACE(t.name);
        Clear(0x808080);
        gdi::GdiObject<HPEN> pen(CreatePen(t.penStyle, t.penWidth, RGB(0, 0, 0)));
        gdi::ScopedSelect selectPen(m_dc, pen);
        gdi::ScopedSelect selectBrush(m_dc, GetStockObject(WHITE_BRUSH));
        ASSERT_TRUE(Rectangle(m_dc, 2, 2, 12, 12));
        for (POINT p : { POINT { t.inside.left, t.inside.top }, POINT { t.inside.right, t.inside.bottom } })
            EXPECT_EQ(Px(p.x, p.y), 0u) << p.x << ',' << p.y;
        const RECT fillProbe { t.filled.left, t.filled.top, t.filled.right + 1, t.filled.bottom + 1 };
        EXPECT_EQ(Count(0xFFFFFF, fillProbe), (gdi::Width(fillProbe)) * (gdi::Height(fillProbe)));
        EXPECT_EQ(Count(0xFFFFFF), (gdi::Width(fillProbe)) * (gdi::Height(fillProbe)));
        for (POINT p : t.outside)
            EXPECT_EQ(Px(p.x, p.y), 0x808080u) << p.x << ',' << p.y;
    }
}

TEST_F(MemoryDCTest, NullPenFiguresAreOnePixelSmaller)
{
    SelectObject(m_dc, GetStockObject(NULL_PEN));
    SelectObject(m_dc, GetStockObject(BLACK_BRUSH));
    Rectangle(m_dc, 2, 2, 12, 12);
    EXPECT_EQ(Count(0), 9 * 9);
    EXPECT_EQ(Px(10, 10), 0u);
    EXPECT_EQ(Px(11, 11), 0x808080u);
    // Boxes given with their corners swapped draw the same.
    Clear(0x808080);
    Rectangle(m_dc, 12, 12, 2, 2);
    EXPECT_EQ(Count(0), 9 * 9);
}

TEST_F(MemoryDCTest, EllipseAndPolygonStayInsideTheirBoxes)
{
    SelectObject(m_dc, GetStockObject(BLACK_BRUSH));
    Ellipse(m_dc, 0, 0, 20, 10);
    EXPECT_EQ(Count(0x808080, { 0, 10, kSize, kSize }), kSize * (kSize - 10));
    EXPECT_EQ(Count(0x808080, { 20, 0, kSize, kSize }), (kSize - 20) * kSize);
    EXPECT_EQ(Px(10, 5), 0u);
    EXPECT_EQ(Px(0, 0), 0x808080u);

    // A pentagram: its centre is inside with WINDING, a hole with ALTERNATE.
    const POINT star[] = { { 16, 2 }, { 25, 29 }, { 2, 12 }, { 30, 12 }, { 7, 29 } };
    SelectObject(m_dc, GetStockObject(NULL_PEN));
    for (int mode : { ALTERNATE, WINDING }) {
        Clear(0x808080);
        SetPolyFillMode(m_dc, mode);
        Polygon(m_dc, star, 5);
        EXPECT_EQ(Px(16, 16), mode == WINDING ? 0u : 0x808080u);
        EXPECT_EQ(Px(16, 6), 0u);
    }
}

// Figures cut by a rectangular clip take a faster path than under other clips (with R2_COPYPEN,
// pieces painted straight onto the pixels): both must paint the same pixels, whatever the ROP2,
// pen width and dashes, brush and fill mode.
TEST_F(MemoryDCTest, FiguresPaintAlikeUnderRectangularAndComplexClips)
{
    const RECT area { 2, 2, 30, 28 };
    gdi::GdiObject<HRGN> rectangle(CreateRectRgnIndirect(&area));
    gdi::GdiObject<HRGN> holed(CreateRectRgnIndirect(&area));
    gdi::GdiObject<HRGN> corner(CreateRectRgn(29, 27, 30, 28)); // a pixel nothing draws on
    CombineRgn(holed.Get(), holed.Get(), corner.Get(), RGN_DIFF);
    gdi::GdiObject<HBRUSH> brush(CreateHatchBrush(HS_DIAGCROSS, RGB(0, 0, 200)));
    gdi::ScopedSelect selectBrush(m_dc, brush);
    gdi::GdiObject<HBRUSH> solid(CreateSolidBrush(RGB(0, 150, 60)));
    const POINT triangle[] = { { 10, 10 }, { 35, 14 }, { 12, 26 } };
    const POINT star[] = { { 16, 2 }, { 25, 29 }, { 2, 12 }, { 30, 12 }, { 7, 29 } };
    const POINT twoSquares[]
        = { { 3, 3 }, { 9, 3 }, { 9, 9 }, { 3, 9 }, { 6, 6 }, { 12, 6 }, { 12, 12 }, { 6, 12 } };
    const INT squareCounts[] = { 4, 4 };
    const POINT zigzag[] = { { -3, 20 }, { 5, 4 }, { 9, 27 }, { 9, 27 }, { 20, 3 }, { 34, 18 } };
    for (const int rop : { R2_XORPEN, R2_COPYPEN }) {
        struct PenCase {
            int width;
            bool dashed; // a user style of dashes 5 and gaps 3
        };
        for (const PenCase p :
            { PenCase { 0, false }, { 1, false }, { 3, false }, { 4, false }, { 3, true }, { 4, true } }) {
            const int width = p.width;
            const LOGBRUSH colour { BS_SOLID, RGB(200, 30, 0), 0 };
            const DWORD dashes[] = { 5, 3 };
            gdi::GdiObject<HPEN> pen(p.dashed
                    ? ExtCreatePen(PS_GEOMETRIC | PS_USERSTYLE | PS_ENDCAP_FLAT, width, &colour, 2, dashes)
                    : CreatePen(PS_SOLID, width, RGB(200, 30, 0)));
            gdi::ScopedSelect selectPen(m_dc, pen);
            const auto draw = [&](HRGN clip) {
                Clear(0x808080);
                SelectClipRgn(m_dc, clip);
                SetROP2(m_dc, rop);
                Ellipse(m_dc, -4, 1, 22, 18);
                Ellipse(m_dc, 14, 0, 24, 9);
                Polygon(m_dc, triangle, 3);
                MoveToEx(m_dc, -5, 25, nullptr);
                LineTo(m_dc, 40, 0);
                Polyline(m_dc, zigzag, 6);
                for (const int mode : { ALTERNATE, WINDING }) {
                    SetPolyFillMode(m_dc, mode);
                    gdi::ScopedSelect selectSolid(m_dc, solid);
                    Polygon(m_dc, star, 5);
                    PolyPolygon(m_dc, twoSquares, squareCounts, 2);
                }
                {
                    gdi::ScopedSelect noBrush(m_dc, GetStockObject(NULL_BRUSH));
                    Polygon(m_dc, star, 5);
                }
                SetROP2(m_dc, R2_COPYPEN);
                SetPolyFillMode(m_dc, ALTERNATE);
                SelectClipRgn(m_dc, nullptr);
                return std::vector<uint32_t>(m_bits, m_bits + kSize * kSize);
            };
            EXPECT_EQ(draw(rectangle.Get()), draw(holed.Get()))
                << "ROP2 " << rop << ", pen width " << width << (p.dashed ? ", dashed" : "");
        }
    }
}

TEST_F(MemoryDCTest, DashedPenPaintsGapsInOpaqueMode)
{
    HPEN pen = CreatePen(PS_DOT, 1, RGB(255, 0, 0));
    SelectObject(m_dc, pen);
    SetBkColor(m_dc, RGB(0, 0, 255));
    SetBkMode(m_dc, OPAQUE);
    MoveToEx(m_dc, 0, 1, nullptr);
    LineTo(m_dc, 12, 1);
    EXPECT_EQ(Px(0, 1), 0xFF0000u);
    EXPECT_EQ(Px(3, 1), 0x0000FFu);
    EXPECT_EQ(Px(6, 1), 0xFF0000u);
    SetBkMode(m_dc, TRANSPARENT);
    MoveToEx(m_dc, 0, 3, nullptr);
    LineTo(m_dc, 12, 3);
    EXPECT_EQ(Px(3, 3), 0x808080u);
    SelectObject(m_dc, GetStockObject(BLACK_PEN));
    DeleteObject(pen);
}

TEST_F(MemoryDCTest, HatchAndPatternBrushesFollowTheBrushOrigin)
{
    HBRUSH hatch = CreateHatchBrush(HS_VERTICAL, RGB(0, 0, 0));
    RECT rc { 0, 0, 16, 1 };
    SetBkMode(m_dc, TRANSPARENT);
    FillRect(m_dc, &rc, hatch);
    EXPECT_EQ(Px(7, 0), 0u);
    EXPECT_EQ(Px(6, 0), 0x808080u);
    SetBrushOrgEx(m_dc, 3, 0, nullptr);
    Clear(0x808080);
    FillRect(m_dc, &rc, hatch);
    EXPECT_EQ(Px(10, 0), 0u);
    EXPECT_EQ(Px(7, 0), 0x808080u);
    DeleteObject(hatch);

    // A monochrome pattern paints 0 bits in the text colour and 1 bits in the background colour.
    const WORD rows[8] = { 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA };
    HBITMAP mono = CreateBitmap(8, 8, 1, 1, rows);
    HBRUSH pattern = CreatePatternBrush(mono);
    DeleteObject(mono); // the brush keeps its own copy
    SetBrushOrgEx(m_dc, 0, 0, nullptr);
    SetTextColor(m_dc, RGB(255, 0, 0));
    SetBkColor(m_dc, RGB(0, 255, 0));
    FillRect(m_dc, &rc, pattern);
    EXPECT_EQ(Px(0, 0), 0xFF0000u);
    EXPECT_EQ(Px(1, 0), 0x00FF00u);
    DeleteObject(pattern);
}

TEST_F(MemoryDCTest, MonochromeAndColourConversions)
{
    gdi::GdiObject<HDC> monoOwner(CreateCompatibleDC(m_dc));
    const HDC mono = monoOwner.Get();
    gdi::GdiObject<HBITMAP> bits(CreateBitmap(4, 1, 1, 1, nullptr));
    gdi::ScopedSelect select(mono, bits);
    PatBlt(mono, 0, 0, 2, 1, WHITENESS); // white, white, black, black
    PatBlt(mono, 2, 0, 2, 1, BLACKNESS);
    // Mono to colour: 1 bits take the background colour, 0 bits the text colour.
    SetTextColor(m_dc, RGB(255, 0, 0));
    SetBkColor(m_dc, RGB(0, 0, 255));
    BitBlt(m_dc, 0, 0, 4, 1, mono, 0, 0, SRCCOPY);
    EXPECT_EQ(Px(0, 0), 0x0000FFu);
    EXPECT_EQ(Px(3, 0), 0xFF0000u);
    // Colour to mono: the source background colour becomes white, every other colour black.
    SetBkColor(m_dc, RGB(0, 0, 255));
    BitBlt(mono, 0, 0, 4, 1, m_dc, 0, 0, SRCCOPY);
    EXPECT_EQ(GetPixel(mono, 0, 0), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(mono, 3, 0), RGB(0, 0, 0));
}

TEST_F(MemoryDCTest, SaveAndRestoreWithRelativeLevels)
{
    EXPECT_EQ(SaveDC(m_dc), 1);
    SetTextColor(m_dc, RGB(1, 0, 0));
    SetMapMode(m_dc, MM_LOMETRIC);
    EXPECT_EQ(SaveDC(m_dc), 2);
    SetTextColor(m_dc, RGB(2, 0, 0));
    IntersectClipRect(m_dc, 0, 0, 1, 1);
    EXPECT_EQ(SaveDC(m_dc), 3);
    SetTextColor(m_dc, RGB(3, 0, 0));

    EXPECT_TRUE(RestoreDC(m_dc, -1));
    EXPECT_EQ(GetTextColor(m_dc), RGB(2, 0, 0));
    EXPECT_FALSE(RestoreDC(m_dc, 3)); // that level is gone
    EXPECT_TRUE(RestoreDC(m_dc, -2));
    EXPECT_EQ(GetTextColor(m_dc), RGB(0, 0, 0));
    EXPECT_EQ(GetMapMode(m_dc), MM_TEXT);
    RECT box;
    EXPECT_EQ(GetClipBox(m_dc, &box), SIMPLEREGION);
    EXPECT_EQ(box.right, kSize);
    EXPECT_FALSE(RestoreDC(m_dc, -1));
}

TEST_F(MemoryDCTest, StaleAndSelectedHandles)
{
    HPEN pen = CreatePen(PS_SOLID, 1, 0);
    HGDIOBJ old = SelectObject(m_dc, pen);
    EXPECT_EQ(GetObjectType(pen), static_cast<DWORD>(OBJ_PEN));
    // Deleting a selected pen succeeds; the pen lives until the DC lets go of it.
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_EQ(GetCurrentObject(m_dc, OBJ_PEN), pen);
    EXPECT_TRUE(LineTo(m_dc, 3, 3));
    SelectObject(m_dc, old);
    EXPECT_EQ(GetObjectType(pen), 0u);
    EXPECT_EQ(SelectObject(m_dc, pen), nullptr);
    EXPECT_FALSE(DeleteObject(pen));

    // A bitmap selected into a DC is not deleted.
    EXPECT_FALSE(DeleteObject(m_bitmap));
    EXPECT_EQ(GetObjectType(m_dc), static_cast<DWORD>(OBJ_MEMDC));
    EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_PEN))); // stock objects stay
    EXPECT_EQ(GetObjectType(GetStockObject(BLACK_PEN)), static_cast<DWORD>(OBJ_PEN));

    HDC gone = CreateCompatibleDC(nullptr);
    EXPECT_TRUE(DeleteDC(gone));
    EXPECT_EQ(GetDeviceCaps(gone, TECHNOLOGY), 0);
    EXPECT_FALSE(Rectangle(gone, 0, 0, 2, 2));
    EXPECT_FALSE(DeleteDC(gone));
}

TEST(Objects, GetObjectRecordsAndSizes)
{
    HPEN pen = CreatePen(PS_DASH, 3, RGB(1, 2, 3));
    HBRUSH hatch = CreateHatchBrush(HS_CROSS, RGB(4, 5, 6));
    HBITMAP bitmap = CreateBitmap(9, 4, 1, 1, nullptr);
    LOGPEN lp {};
    EXPECT_EQ(GetObjectA(pen, 0, nullptr), 16);
    EXPECT_EQ(GetObjectA(pen, sizeof(lp), &lp), 16);
    EXPECT_EQ(lp.lopnStyle, static_cast<UINT>(PS_DASH));
    EXPECT_EQ(lp.lopnWidth.x, 3);
    EXPECT_EQ(lp.lopnColor, RGB(1, 2, 3));
    LOGBRUSH lb {};
    EXPECT_EQ(GetObjectA(hatch, sizeof(lb), &lb), static_cast<int>(sizeof(lb)));
    EXPECT_EQ(lb.lbStyle, static_cast<UINT>(BS_HATCHED));
    EXPECT_EQ(lb.lbHatch, static_cast<ULONG_PTR>(HS_CROSS));
    BITMAP bm {};
    EXPECT_EQ(GetObjectA(bitmap, sizeof(bm), &bm), static_cast<int>(sizeof(bm)));
    EXPECT_EQ(bm.bmWidthBytes, 2); // monochrome rows are whole 16-bit words
    WORD entries = 0;
    EXPECT_EQ(GetObjectA(GetStockObject(DEFAULT_PALETTE), sizeof(entries), &entries), 2);
    EXPECT_EQ(entries, 20);
    EXPECT_EQ(GetObjectA(reinterpret_cast<HGDIOBJ>(0x12345678), sizeof(lp), &lp), 0);
    for (HGDIOBJ h : { static_cast<HGDIOBJ>(pen), static_cast<HGDIOBJ>(hatch), static_cast<HGDIOBJ>(bitmap) })
        EXPECT_TRUE(DeleteObject(h));
}

TEST(DeviceKinds, CapabilitiesAndObjectTypes)
{
    HDC screen = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    EXPECT_EQ(GetObjectType(screen), static_cast<DWORD>(OBJ_DC));
    EXPECT_EQ(GetDeviceCaps(screen, TECHNOLOGY), DT_RASDISPLAY);
    EXPECT_EQ(GetDeviceCaps(screen, HORZRES), 1024);
    EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSY), 96);
    EXPECT_EQ(GetDeviceCaps(screen, HORZSIZE), 271);
    EXPECT_EQ(GetDeviceCaps(screen, ASPECTX), GetDeviceCaps(screen, ASPECTY));
    EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL), 32);
    EXPECT_EQ(GetDeviceCaps(screen, NUMCOLORS), -1);
    EXPECT_TRUE(GetDeviceCaps(screen, RASTERCAPS) & RC_STRETCHDIB);
    HDC memory = CreateCompatibleDC(screen);
    EXPECT_EQ(GetDeviceCaps(memory, TECHNOLOGY), DT_RASDISPLAY);
    // A new memory DC holds the 1×1 monochrome bitmap.
    BITMAP bm {};
    ASSERT_EQ(
        GetObjectA(GetCurrentObject(memory, OBJ_BITMAP), sizeof(bm), &bm), static_cast<int>(sizeof(bm)));
    EXPECT_EQ(bm.bmWidth, 1);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    HDC printer = CreateDCA("WINSPOOL", "Printer", nullptr, nullptr);
    EXPECT_EQ(GetDeviceCaps(printer, TECHNOLOGY), DT_RASPRINTER);
    EXPECT_EQ(GetDeviceCaps(printer, LOGPIXELSX), 150);
    for (HDC hdc : { screen, memory, printer })
        EXPECT_TRUE(DeleteDC(hdc));
}

} // namespace
