// PolyTextOutA: glyphs filled where the text is measured, mirrored by the flags and by a
// mirrored mapping, placed by the alignment, coloured by the options, recorded into a metafile.
#include "GlyphTestDC.h"

#include <pravane/gdi/Rects.h>

#include <cstdlib>
#include <string>

namespace {

constexpr char kText[] = "Glyph";
constexpr int kLength = 5;

SIZE Extent(HDC dc, LOGFONTA font, BOOL mirrorX = FALSE, BOOL mirrorY = FALSE)
{
    SIZE size {};
    EXPECT_TRUE(
        GetPolyTextExtentPoint32(dc, kText, kLength, &size, &font, mirrorX, mirrorY, nullptr, nullptr));
    return size;
}

// How many ink pixels of `a` have no ink at their reflection about column `axis` (between
// pixels axis - 1 and axis) in `b`, and the other way round.
int MirrorMismatches(const GlyphDC& a, const GlyphDC& b, int axis)
{
    int mismatches = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) {
            const int mirrored = 2 * axis - 1 - x;
            const bool other = mirrored >= 0 && mirrored < b.Width() && b.Ink(mirrored, y);
            mismatches += a.Ink(x, y) != other;
        }
    return mismatches;
}

TEST(PolyTextOut, FillsTheGlyphsWithinTheMeasuredBox)
{
    GlyphDC canvas(200, 80);
    LOGFONTA font = TestFont(-40);
    DPolyTextOpt options = BlackText();
    ASSERT_TRUE(PolyTextOutA(
        canvas.dc(), 20, 10, kText, kLength, &font, &options, 1, FALSE, FALSE, nullptr, nullptr));
    const SIZE extent = Extent(canvas.dc(), font);
    const std::optional<RECT> ink = canvas.InkBounds();
    ASSERT_TRUE(ink);
    EXPECT_GE(ink->left, 20);
    EXPECT_LE(ink->right, 20 + extent.cx + 1);
    EXPECT_GT(gdi::Width(*ink), extent.cx * 3 / 4);
    EXPECT_GE(ink->top, 10);
    EXPECT_LE(ink->bottom, 10 + extent.cy + 1);
    EXPECT_GT(canvas.InkCount(), extent.cx * extent.cy / 10); // filled, not outlined
    EXPECT_EQ(canvas.Pixel(ink->left + 1, 79), 0xFFFFFFu);
}

TEST(PolyTextOut, MirroredTextIsTheReflectionOfTheText)
{
    constexpr int kAxis = 100;
    GlyphDC plain(200, 60);
    LOGFONTA font = TestFont(-40);
    DPolyTextOpt options = BlackText();
    ASSERT_TRUE(PolyTextOutA(
        plain.dc(), kAxis, 5, kText, kLength, &font, &options, 1, FALSE, FALSE, nullptr, nullptr));
    const int ink = plain.InkCount();
    ASSERT_GT(ink, 100);

    // By the flag, and by a target whose window extent is negative: logical x runs right to left.
    for (bool byMapping : { false, true }) {
        SCOPED_TRACE(byMapping ? "negative window extent" : "mirrorX");
        GlyphDC mirrored(200, 60);
        int x = kAxis;
        if (byMapping) {
            SetMapMode(mirrored.dc(), MM_ANISOTROPIC);
            SetWindowExtEx(mirrored.dc(), -1, 1, nullptr);
            SetViewportExtEx(mirrored.dc(), 1, 1, nullptr);
            SetViewportOrgEx(mirrored.dc(), 2 * kAxis, 0, nullptr);
        }
        ASSERT_TRUE(PolyTextOutA(
            mirrored.dc(), x, 5, kText, kLength, &font, &options, 1, !byMapping, FALSE, nullptr, nullptr));
        // Rounding may move an edge by a pixel; the shapes are the same. (About the wrong axis,
        // nearly every ink pixel mismatches.)
        EXPECT_LT(MirrorMismatches(plain, mirrored, kAxis), ink / 8);
        const std::optional<RECT> box = mirrored.InkBounds();
        ASSERT_TRUE(box);
        EXPECT_LE(box->right, kAxis + 1);
    }
}

struct AlignCase {
    const char* name;
    UINT align;
    BOOL mirrorX;
    // Where the text's box starts, in units of the signed extent from (x, y).
    double startX, startY;
    bool baseline;
};

TEST(PolyTextOut, AlignmentPlacesTheTextAndItsMirror)
{
    constexpr POINT kAt { 150, 60 };
    const AlignCase cases[] = {
        { "left top", TA_LEFT | TA_TOP, FALSE, 0, 0, false },
        { "right", TA_RIGHT, FALSE, -1, 0, false },
        { "centre", TA_CENTER, FALSE, -0.5, 0, false },
        { "bottom", TA_BOTTOM, FALSE, 0, -1, false },
        { "baseline", TA_BASELINE, FALSE, 0, 0, true },
        { "mirrored left", TA_LEFT, TRUE, 0, 0, false },
        { "mirrored right", TA_RIGHT, TRUE, -1, 0, false },
        { "mirrored centre", TA_CENTER | TA_BOTTOM, TRUE, -0.5, -1, false },
    };
    LOGFONTA font = TestFont(-30);
    for (const AlignCase& t : cases) {
        SCOPED_TRACE(t.name);
        GlyphDC canvas(300, 120);
        DPolyTextOpt options = BlackText(t.align);
        ASSERT_TRUE(PolyTextOutA(canvas.dc(), kAt.x, kAt.y, kText, kLength, &font, &options, 1, t.mirrorX,
            FALSE, nullptr, nullptr));
        const SIZE extent = Extent(canvas.dc(), font, t.mirrorX);
        // The text spans from its start by the signed extent.
        const LONG x0 = kAt.x + static_cast<LONG>(t.startX * extent.cx);
        LONG y0 = kAt.y + static_cast<LONG>(t.startY * extent.cy);
        if (t.baseline) {
            TEXTMETRICA tm {};
            gdi::GdiObject<HFONT> made(CreateFontIndirectA(&font));
            gdi::ScopedSelect selected(canvas.dc(), made);
            GetTextMetricsA(canvas.dc(), &tm);
            y0 -= tm.tmAscent;
        }
        const LONG left = std::min(x0, x0 + extent.cx), right = std::max(x0, x0 + extent.cx);
        const std::optional<RECT> ink = canvas.InkBounds();
        ASSERT_TRUE(ink);
        EXPECT_GE(ink->left, left - 2);
        EXPECT_LE(ink->right, right + 2);
        EXPECT_GT(gdi::Width(*ink), std::abs(extent.cx) * 3 / 4);
        EXPECT_GE(ink->top, y0 - 2);
        EXPECT_LE(ink->bottom, y0 + extent.cy + 2);
    }
}

TEST(PolyTextOut, UpdateCurrentPositionMovesToTheEnd)
{
    GlyphDC canvas(200, 60);
    LOGFONTA font = TestFont(-20);
    const SIZE extent = Extent(canvas.dc(), font);
    constexpr struct {
        UINT align;
        int moved; // in units of the extent
    } kCases[] = { { TA_UPDATECP, 1 }, { TA_UPDATECP | TA_RIGHT, 0 }, { TA_UPDATECP | TA_CENTER, 0 } };
    for (const auto& t : kCases) {
        SCOPED_TRACE(t.align);
        MoveToEx(canvas.dc(), 30, 7, nullptr);
        DPolyTextOpt options = BlackText(t.align);
        ASSERT_TRUE(PolyTextOutA(
            canvas.dc(), 0, 0, kText, kLength, &font, &options, 1, FALSE, FALSE, nullptr, nullptr));
        POINT now {};
        GetCurrentPositionEx(canvas.dc(), &now);
        EXPECT_EQ(now.x, 30 + t.moved * extent.cx);
        EXPECT_EQ(now.y, 7);
    }
}

TEST(PolyTextOut, OptionsColourTheFillOutlineAndBox)
{
    GlyphDC canvas(200, 80);
    LOGFONTA font = TestFont(-50);
    DPolyTextOpt options { 2, RGB(0, 0, 255), RGB(255, 0, 0), RGB(0, 255, 0), TA_LEFT };
    ASSERT_TRUE(PolyTextOutA(canvas.dc(), 10, 5, "H", 1, &font, &options, 1, FALSE, FALSE, nullptr, nullptr));
    const SIZE extent = [&] {
        SIZE s {};
        GetPolyTextExtentPoint32(canvas.dc(), "H", 1, &s, &font, FALSE, FALSE, nullptr, nullptr);
        return s;
    }();
    int fill = 0, outline = 0;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 200; ++x) {
            fill += canvas.Pixel(x, y) == 0xFF0000;
            outline += canvas.Pixel(x, y) == 0x0000FF;
        }
    EXPECT_GT(fill, 50);
    EXPECT_GT(outline, 50);
    // The box covers the cell from (x, y) up to the extent, and nothing past it.
    EXPECT_EQ(canvas.Pixel(10, 5), 0x00FF00u);
    EXPECT_EQ(canvas.Pixel(10 + extent.cx - 1, 5 + extent.cy - 1), 0x00FF00u);
    EXPECT_EQ(canvas.Pixel(10 + extent.cx, 5), 0xFFFFFFu);
    EXPECT_EQ(canvas.Pixel(10, 5 + extent.cy), 0xFFFFFFu);
    EXPECT_EQ(canvas.Pixel(9, 5), 0xFFFFFFu);
}

TEST(PolyTextOut, UnderlineAndStrikeOutSpanTheText)
{
    GlyphDC plain(200, 60), lined(200, 60);
    LOGFONTA font = TestFont(-30);
    DPolyTextOpt options = BlackText();
    ASSERT_TRUE(
        PolyTextOutA(plain.dc(), 10, 5, "o o", 3, &font, &options, 1, FALSE, FALSE, nullptr, nullptr));
    font.lfUnderline = TRUE;
    font.lfStrikeOut = TRUE;
    ASSERT_TRUE(
        PolyTextOutA(lined.dc(), 10, 5, "o o", 3, &font, &options, 1, FALSE, FALSE, nullptr, nullptr));
    const SIZE extent = Extent(lined.dc(), TestFont(-30));
    // Between the two letters only the lines have ink: two runs down the column.
    const int gap = 10 + extent.cx / 2;
    int runs = 0;
    for (int y = 1; y < 60; ++y)
        runs += lined.Ink(gap, y) && !lined.Ink(gap, y - 1);
    EXPECT_EQ(runs, 2);
    EXPECT_FALSE(plain.Ink(gap, 30));
}

TEST(PolyTextOut, TextUnderFourPixelsOnADisplayIsDrawnAsBlocks)
{
    GlyphDC canvas(60, 20);
    ASSERT_EQ(GetDeviceCaps(canvas.dc(), TECHNOLOGY), DT_RASDISPLAY);
    LOGFONTA font = TestFont(-3);
    DPolyTextOpt options = BlackText();
    ASSERT_TRUE(
        PolyTextOutA(canvas.dc(), 5, 5, "Hi H", 4, &font, &options, 1, FALSE, FALSE, nullptr, nullptr));
    SIZE extent {};
    ASSERT_TRUE(
        GetPolyTextExtentPoint32(canvas.dc(), "Hi H", 4, &extent, &font, FALSE, FALSE, nullptr, nullptr));
    const std::optional<RECT> ink = canvas.InkBounds();
    ASSERT_TRUE(ink);
    EXPECT_GE(ink->left, 5);
    EXPECT_LE(ink->right, 5 + extent.cx + 2);
    EXPECT_GE(ink->top, 5);
    EXPECT_LE(ink->bottom, 5 + extent.cy + 1);
    // A solid block where the first "H" stands.
    EXPECT_TRUE(canvas.Ink(5, ink->bottom - 1));
}

TEST(PolyTextOut, RecordedThenPlayedGivesTheSamePixels)
{
    LOGFONTA font = TestFont(-36);
    DPolyTextOpt options = BlackText();
    SIZE unit { 1, 1 };
    GlyphDC direct(200, 60);
    ASSERT_TRUE(
        PolyTextOutA(direct.dc(), 12, 8, kText, kLength, &font, &options, 2, FALSE, FALSE, &unit, &unit));

    HDC recorder = CreateMetaFileA(nullptr);
    ASSERT_NE(recorder, nullptr);
    ASSERT_TRUE(
        PolyTextOutA(recorder, 12, 8, kText, kLength, &font, &options, 2, FALSE, FALSE, &unit, &unit));
    HMETAFILE picture = CloseMetaFile(recorder);
    ASSERT_NE(picture, nullptr);
    GlyphDC played(200, 60);
    EXPECT_TRUE(PlayMetaFile(played.dc(), picture));
    DeleteMetaFile(picture);

    ASSERT_GT(direct.InkCount(), 100);
    int differences = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 200; ++x)
            differences += direct.Pixel(x, y) != played.Pixel(x, y);
    EXPECT_EQ(differences, 0);
}

TEST(PolyTextOut, EarlyAnswers)
{
    GlyphDC canvas(40, 40);
    LOGFONTA font = TestFont(-20);
    LOGFONTA noHeight = TestFont(0);
    EXPECT_TRUE(PolyTextOutA(canvas.dc(), 0, 0, "", 0, &font, nullptr, 1, FALSE, FALSE, nullptr, nullptr));
    EXPECT_TRUE(
        PolyTextOutA(canvas.dc(), 0, 0, "abc", 3, &noHeight, nullptr, 1, FALSE, FALSE, nullptr, nullptr));
    EXPECT_FALSE(PolyTextOutA(nullptr, 0, 0, "abc", 3, &font, nullptr, 1, FALSE, FALSE, nullptr, nullptr));
    EXPECT_FALSE(
        PolyTextOutA(canvas.dc(), 0, 0, nullptr, 3, &font, nullptr, 1, FALSE, FALSE, nullptr, nullptr));
    EXPECT_FALSE(
        PolyTextOutA(canvas.dc(), 0, 0, "abc", 3, nullptr, nullptr, 1, FALSE, FALSE, nullptr, nullptr));
    // Wholly below the clip box: nothing drawn, and a failure.
    EXPECT_FALSE(
        PolyTextOutA(canvas.dc(), 0, 100, "abc", 3, &font, nullptr, 1, FALSE, FALSE, nullptr, nullptr));
    EXPECT_EQ(canvas.InkCount(), 0);
}

} // namespace
