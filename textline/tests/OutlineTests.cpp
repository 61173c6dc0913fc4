// Character outlines in outline units, their subdivision for a device, point transforms, and the
// line's measurement through them.
#include "CharOutline.h"
#include "OutlineGeometry.h"
#include "OutlineRecord.h"

#include <zqtext32/TLine.h>

#include <pravane/gdi/Rects.h>
#include <pravane/kernel/ByteWriter.h>
#include <pravane/kernel/Guards.h>
#include <win32/Gdi.h>
#include <win32/Memory.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {

using textline::OutlineData;

LOGFONTA FontOf(const char* face)
{
    LOGFONTA lf {};
    std::strcpy(lf.lfFaceName, face);
    return lf;
}

// The capital I of Liberation Sans (the face "Arial" resolves to), in font units as FreeType
// reads them: font box (-1114, -621)..(2666, 2007), the glyph the rectangle x 189..380,
// y 0..1409, drawn from (189, 0) up. Outline units: x = (x - 189) * 10000 / 3780 + 50,
// y = (2007 - y) * 10000 / 2628. The font at 1000 pixels rounds to whole pixels, so allow a few
// units.
TEST(CharOutline, CapitalIMatchesTheFontData)
{
    LOGFONTA lf = FontOf("Arial");
    kernel::GlobalMemory record(textline::GetCharOutline('I', &lf));
    EXPECT_EQ(lf.lfHeight, -1000); // left in the line's font
    const std::optional<OutlineData> outline = textline::LoadOutline(record.Get());
    ASSERT_TRUE(outline);
    ASSERT_EQ(outline->contourCounts.size(), 1u);
    ASSERT_EQ(outline->points.size(), 5u); // four corners and the start again
    EXPECT_EQ(outline->firstPointOffset, 28);
    const POINT want[5] = { { 50, 7637 }, { 50, 2275 }, { 555, 2275 }, { 555, 7637 }, { 50, 7637 } };
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(outline->points[i].x, want[i].x, 8);
        EXPECT_NEAR(outline->points[i].y, want[i].y, 8);
    }
    EXPECT_NEAR(outline->blackTop, 2275, 8);
    EXPECT_NEAR(outline->blackHeight, 5361, 8);
    EXPECT_NEAR(outline->advance, 505 + 100, 8);

    EXPECT_EQ(textline::GetCharOutline(' ', &lf), nullptr);
}

// One native polygon: start (0, 0), a line to (100, 0), a quadratic record with two control
// points and an end, in a font box of 0..1000 both ways (y up): coordinates scale by 10.
std::vector<std::byte> NativePolygon()
{
    const auto fixed = [](int v) { return static_cast<uint32_t>(v) << 16; };
    kernel::ByteWriter out;
    out.WriteU32LE(16 + 12 + 28); // header, a one-point line, a three-point spline
    out.WriteU32LE(TT_POLYGON_TYPE);
    out.WriteU32LE(fixed(0));
    out.WriteU32LE(fixed(1000));
    out.WriteU16LE(TT_PRIM_LINE);
    out.WriteU16LE(1);
    out.WriteU32LE(fixed(100));
    out.WriteU32LE(fixed(1000));
    out.WriteU16LE(TT_PRIM_QSPLINE);
    out.WriteU16LE(3);
    for (int v : { 101, 900, 0, 901, 0, 1000 })
        out.WriteU32LE(fixed(v));
    std::vector<std::byte> bytes;
    for (uint8_t b : out.Bytes())
        bytes.push_back(static_cast<std::byte>(b));
    return bytes;
}

TEST(CharOutline, QuadraticRecordsSplitAtRoundedMidpoints)
{
    const RECT box { 0, 1000, 1000, 0 };
    const std::optional<OutlineData> outline = textline::ConvertNativeOutline(NativePolygon(), box, 0);
    ASSERT_TRUE(outline);
    const LONG flag = static_cast<LONG>(0x80000000u);
    // Every coordinate is a hair over ten times the font's (FIXED values are divided by 65535),
    // y runs down from the box's top, x starts at 50. The controls (1060, 999) and (50, 989)
    // meet at their rounded midpoint (555, 994).
    const std::vector<POINT> want = {
        { 50, 0 }, { 1050, 0 }, // start and line
        { 1050 | flag, 0 }, { 1060 | flag, 999 }, { 555, 994 }, // first piece
        { 555 | flag, 994 }, { 50 | flag, 989 }, { 50, 0 }, // second piece, ending at the start
        { 50, 0 }, // the start again
    };
    ASSERT_EQ(outline->points.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(outline->points[i].x, want[i].x);
        EXPECT_EQ(outline->points[i].y, want[i].y);
    }

    // Records that run past their bytes are refused.
    std::vector<std::byte> cut = NativePolygon();
    cut.resize(cut.size() - 4);
    EXPECT_FALSE(textline::ConvertNativeOutline(cut, box, 0));
}

TEST(OutlineGeometry, TransformKeepsTheCurveFlag)
{
    const LONG flag = static_cast<LONG>(0x80000000u);
    POINT points[2] = { { 10 | flag, 20 }, { 30, 40 } };
    textline::TransformPoints(points, points, 2, textline::kIdentity);
    EXPECT_EQ(points[0].x, 10 | flag);
    EXPECT_EQ(points[0].y, 20);
    // A turn by a quarter, then a shift: (x, y) -> (-y + 100, x).
    const textline::Matrix turn = { 0, 1, 0, -1, 0, 0, 0, 0, 1 };
    const textline::Matrix shift = { 1, 0, 0, 0, 1, 0, 100, 0, 1 };
    textline::TransformPoints(points, points, 2, textline::MultiplyMatrix(turn, shift));
    EXPECT_EQ(points[0].x, 80 | flag);
    EXPECT_EQ(points[0].y, 10);
    EXPECT_EQ(points[1].x, 60);
    EXPECT_EQ(points[1].y, 30);
    // A zero weight gives no undefined conversion: the result is held to the int range.
    textline::TransformPoints(points, points, 1, textline::Matrix { 1, 0, 0, 0, 1, 0, 0, 0, 0 });
}

// A square with one quadratic side: (0,0) (1000,0) curve via (1500,500) to (1000,1000) (0,1000).
OutlineData SquareWithCurve()
{
    const LONG flag = static_cast<LONG>(0x80000000u);
    OutlineData outline;
    outline.points = { { 0, 0 }, { 1000, 0 }, { 1000 | flag, 0 }, { 1500 | flag, 500 }, { 1000, 1000 },
        { 0, 1000 }, { 0, 0 } };
    outline.contourCounts = { 7 };
    outline.firstPointOffset = outline.PlainOffset();
    return outline;
}

TEST(OutlineGeometry, MetafilesSplitEdgesInFifteenAndCurvesInSixteen)
{
    HDC metafile = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(metafile, nullptr);
    const RECT rc { 0, 0, 1000, 1000 };
    const OutlineData flat = textline::FlattenOutline(metafile, SquareWithCurve(), rc, rc);
    DeleteEnhMetaFile(CloseEnhMetaFile(metafile));
    // Start, 14 + end on the first edge, 15 on the curve, its end, 14 + end, 14 + end.
    ASSERT_EQ(flat.contourCounts.size(), 1u);
    EXPECT_EQ(flat.contourCounts[0], 1 + 15 + 15 + 1 + 15 + 15);
    EXPECT_EQ(flat.points.size(), 62u);
    for (const POINT& pt : flat.points)
        EXPECT_FALSE(textline::IsOffCurve(pt));
    // The first curve point: t = 1/16 of (1000,0) (1500,500) (1000,1000).
    EXPECT_EQ(flat.points[16].x, 1059); // (225*1000 + 30*1500 + 1000) / 256 = 1058.6
    EXPECT_EQ(flat.points[16].y, 63); // (30*500 + 1000) / 256 = 62.5
    EXPECT_EQ(flat.points[31].x, 1000);
    EXPECT_EQ(flat.points[31].y, 1000);
}

TEST(OutlineGeometry, ScreenStepsFollowTheLengthInMillimetres)
{
    HDC screen = GetDC(nullptr);
    ASSERT_NE(screen, nullptr);
    const int pixelsPerMm10 = GetDeviceCaps(screen, HORZRES) * 10 / GetDeviceCaps(screen, HORZSIZE);
    const RECT rc { 0, 0, 1000, 1000 };
    // Half a millimetre is one step; 40 mm and more are forty.
    EXPECT_EQ(textline::OutlineStepCount({ 0, 0 }, { pixelsPerMm10 / 20, 0 }, rc, rc, false, screen), 1);
    EXPECT_EQ(
        textline::OutlineStepCount({ 0, 0 }, { 0, pixelsPerMm10 * 3 / 10 + 1 }, rc, rc, false, screen), 3);
    EXPECT_EQ(
        textline::OutlineStepCount({ 0, 0 }, { 1000, 1000 }, rc, { 0, 0, 4000, 4000 }, false, screen), 40);
    // On a printer the count is in pixels.
    EXPECT_EQ(textline::OutlineStepCount({ 0, 0 }, { 7, 3 }, rc, rc, true, screen), 7);
    const OutlineData flat = textline::FlattenOutline(screen, SquareWithCurve(), rc, { 0, 0, 3, 3 });
    ReleaseDC(nullptr, screen);
    // Three pixels: every edge one step, the curve one inner point.
    EXPECT_EQ(flat.points.size(), 6u);
}

TEST(TLineMeasure, SpacesHaveHalfTheEmAndNoBounds)
{
    DTLine spaces("  ");
    ASSERT_EQ(spaces.m_aAdvance.size(), 2u);
    EXPECT_EQ(spaces.m_aAdvance[0], 5000u);
    EXPECT_EQ(spaces.m_rcEm.top, 10000);
    EXPECT_EQ(spaces.m_rcEm.bottom, 0);
    EXPECT_EQ(gdi::Height(spaces.m_rcEm), -10000);

    DTLine line("I I");
    ASSERT_EQ(line.m_aAdvance.size(), 3u);
    EXPECT_NEAR(line.m_aAdvance[0], 605, 8);
    EXPECT_EQ(line.m_aAdvance[1], 5000u);
    EXPECT_NEAR(line.m_rcEm.top, 2275, 8);
    EXPECT_NEAR(line.m_rcEm.bottom, 7637, 8);
    EXPECT_NEAR(line.m_rcEm.right, 605, 8);
    EXPECT_EQ(line.m_rcEm.left, 0);
}

} // namespace
