// Geometry and units: aspect fitting, placing a double, containment, polygons, the Bezier,
// point mapping, the turning-point detector and unit conversion.
#include <jv32/Geometry.h>

#include "RectPrinting.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

namespace {

TEST(Geometry, SetRectAspect)
{
    struct Case {
        RECT in;
        int cx, cy;
        unsigned flags;
        int result;
        RECT want;
    };
    const Case kCases[] = {
        { { 0, 0, 100, 50 }, 1, 1, 0, 1, { 0, -25, 100, 75 } },
        { { 0, 0, 100, 50 }, 1, 1, 0x20, 1, { 25, 0, 75, 50 } },
        { { 0, 0, 100, 50 }, 1, 1, 0x08, 1, { 0, 0, 100, 100 } },
        { { 0, 0, 100, 50 }, 1, 1, 0x10, 1, { 0, -50, 100, 50 } },
        { { 0, 0, 100, 50 }, 4, 4, 0, 1, { 0, -25, 100, 75 } }, // reduced by the divisor
        { { 100, 50, 0, 0 }, 1, 1, 0, 1, { 100, 75, 0, -25 } }, // right-to-left grows alike
        { { 0, 0, 50, 100 }, 1, 1, 0, 1, { -25, 0, 75, 100 } },
        { { 0, 0, 50, 100 }, 1, 1, 0x02, 1, { 0, 0, 100, 100 } },
        { { 0, 0, 50, 100 }, 1, 1, 0x04, 1, { -50, 0, 50, 100 } },
        { { 0, 0, 100, 49 }, 2, 1, 0, 0, { 0, 0, 100, 49 } }, // one unit off: left alone
        { { 0, 0, 100, 50 }, 0, 1, 0, 0, { 0, 0, 100, 50 } },
        { { 0, 0, 100, 50 }, 2, 1, 0, 0, { 0, 0, 100, 50 } },
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.in << ' ' << c.cx << ':' << c.cy << " flags " << c.flags);
        RECT rc = c.in;
        EXPECT_EQ(SetRectAspect(&rc, c.cx, c.cy, c.flags), c.result);
        EXPECT_EQ(rc, c.want);
    }
}

TEST(Geometry, SetRectFloatAspect)
{
    struct Case {
        RECT in;
        double ratio;
        unsigned flags;
        int result;
        RECT want;
    };
    const Case kCases[] = {
        { { 0, 0, 100, 50 }, 1.0, 0, 1, { 0, -25, 100, 75 } },
        { { 0, 0, 100, 50 }, 1.0, 0x20, 1, { 25, 0, 75, 50 } },
        { { 0, 0, 100, 49 }, 2.0, 0, 1, { 0, -1, 100, 50 } }, // half a unit rounds away from zero
        { { 0, 0, 100, 49 }, 2.0, 0x08, 1, { 0, 0, 100, 50 } },
        { { 0, 0, 100, 50 }, 0.0, 0, 0, { 0, 0, 100, 50 } }, // an infinite change is refused
        { { 0, 0, INT_MAX, 1 }, 1e-9, 0, 0, { 0, 0, INT_MAX, 1 } },
        { { 0, 0, 100, 50 }, NAN, 0, 0, { 0, 0, 100, 50 } },
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.in << " ratio " << c.ratio << " flags " << c.flags);
        RECT rc = c.in;
        EXPECT_EQ(SetRectFloatAspect(&rc, c.ratio, c.flags), c.result);
        EXPECT_EQ(rc, c.want);
    }
}

TEST(Geometry, DoubleRectTriesFourDiagonalPlaces)
{
    const RECT source { 100, 100, 180, 140 };
    struct Case {
        bool withBounds;
        RECT bounds;
        RECT want;
    };
    const Case kCases[] = {
        { false, {}, { 90, 105, 170, 145 } }, // down-left
        { true, { 0, 0, 1000, 1000 }, { 90, 105, 170, 145 } },
        { true, { 95, 0, 1000, 1000 }, { 110, 95, 190, 135 } }, // up-right
        { true, { 105, 100, 1000, 1000 }, { 110, 105, 190, 145 } }, // down-right
        { true, { 100, 100, 185, 142 }, { 110, 105, 185, 142 } }, // none fits: cut
        { true, { 0, 0, 170, 145 }, { 110, 105, 170, 145 } }, // right and bottom excluded
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << "bounds " << c.bounds);
        RECT src = source;
        RECT bounds = c.bounds;
        RECT out {};
        EXPECT_EQ(DoubleRect(&out, &src, c.withBounds ? &bounds : nullptr), 1);
        EXPECT_EQ(out, c.want);
    }
}

TEST(Geometry, RectanglesAndSizing)
{
    EXPECT_TRUE(IsPointInRect({ 10, 20, 0, 0 }, { 10, 20 })); // sides right-to-left, edges included
    EXPECT_TRUE(IsPointInRect({ 10, 20, 0, 0 }, { 0, 0 }));
    EXPECT_FALSE(IsPointInRect({ 10, 20, 0, 0 }, { 11, 5 }));

    RECT a { 0, 0, 10, 10 };
    RECT touching { 10, 0, 20, 10 };
    RECT overlapping { 19, 19, 9, 9 };
    EXPECT_FALSE(IsRectIntersect(&a, &touching));
    EXPECT_TRUE(IsRectIntersect(&a, &overlapping));

    POINT inside[] = { { 0, 0 }, { 5, 5 } };
    POINT mixed[] = { { 5, 5 }, { 50, 5 } };
    EXPECT_TRUE(IsAllPointsInRect(&a, inside, 2));
    EXPECT_FALSE(IsAllPointsInRect(&a, mixed, 2));
    EXPECT_TRUE(IsAllPointsInRect(&a, mixed, 0));
    EXPECT_TRUE(IsAnyPointsInRect(&a, mixed, 2));
    EXPECT_FALSE(IsAnyPointsInRect(&a, mixed, 0));

    RECT rc { 0, 0, 100, 50 };
    EXPECT_EQ(SizeRect(&rc), 150);
    EXPECT_EQ(SizingRect(&rc, 2, -2), 1);
    EXPECT_EQ(rc, (RECT { -50, 12, 150, 37 }));
    rc = { 0, 0, 100, 50 };
    EXPECT_EQ(SizingRectEx(&rc, 1.5f), 1);
    EXPECT_EQ(rc, (RECT { -25, -12, 125, 63 }));
    rc = { 0, 0, 100, 50 };
    EXPECT_EQ(SizingRectEx(&rc, 0.5f, 0.0f), 1); // a zero factor leaves that side
    EXPECT_EQ(rc, (RECT { 25, 0, 75, 50 }));
    EXPECT_EQ(SizingRect(&rc, 0, 1), 0);
    EXPECT_EQ(SizingRectEx(&rc, 0.0f), 0);

    POINT points[] = { { 5, -3 }, { -2, 8 }, { 4, 4 } };
    RECT bounds { 1, 1, 1, 1 };
    EXPECT_EQ(SetBoundRect(&bounds, points, 3), 1);
    EXPECT_EQ(bounds, (RECT { -2, -3, 5, 8 }));
    RECT untouched { 1, 1, 1, 1 };
    EXPECT_EQ(SetBoundRect(&untouched, points, 0), 0);
    EXPECT_EQ(untouched, (RECT { 1, 1, 1, 1 }));

    EXPECT_EQ(CommonDivisor(12, -18), 6);
    EXPECT_EQ(CommonDivisor(7, 0), 0);
    EXPECT_EQ(CommonDivisor(INT_MIN, INT_MIN), 0); // 2^31 is not an int
}

TEST(Geometry, PointInPolygonWithAndWithoutClosingPoint)
{
    std::vector<POINT> open { { 0, 0 }, { 10, 0 }, { 10, 10 }, { 0, 10 } };
    std::vector<POINT> closed = open;
    closed.push_back(open.front());
    struct Case {
        POINT p;
        bool inside;
    };
    const Case kCases[] = { { { 5, 5 }, true }, { { 15, 5 }, false }, { { -1, 5 }, false },
        { { 5, 11 }, false }, { { 5, -1 }, false }, { { 9, 9 }, true } };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.p.x << ',' << c.p.y);
        EXPECT_EQ(IsPointInPoly(c.p, open.data(), 4) != 0, c.inside);
        EXPECT_EQ(IsPointInPoly(c.p, closed.data(), 5) != 0, c.inside);
    }
    // Coordinates whose products pass 32 bits.
    POINT big[] = { { -2000000000, -2000000000 }, { 2000000000, -2000000000 }, { 0, 2000000000 } };
    EXPECT_TRUE(IsPointInPoly({ 0, 0 }, big, 3));
    EXPECT_FALSE(IsPointInPoly({ 1999999999, 1999999999 }, big, 3));
    EXPECT_FALSE(IsPointInPoly({ 5, 5 }, open.data(), 2));
}

TEST(Geometry, RectPointsAndPolygonComparison)
{
    RECT rc { 0, 0, 10, 20 };
    POINT outline[] = { { 0, 0 }, { 10, 0 }, { 10, 20 }, { 0, 20 }, { 0, 0 } };
    POINT withMidpoint[] = { { 0, 0 }, { 5, 0 }, { 10, 0 }, { 10, 20 }, { 0, 20 }, { 0, 0 } };
    POINT offLine[] = { { 0, 0 }, { 10, 0 }, { 5, 5 }, { 10, 20 }, { 0, 20 }, { 0, 0 } };
    POINT threeCorners[] = { { 0, 0 }, { 10, 0 }, { 10, 20 }, { 0, 0 } };
    EXPECT_TRUE(IsRectPoints(&rc, outline, 5));
    EXPECT_TRUE(IsRectPoints(&rc, withMidpoint, 6));
    EXPECT_FALSE(IsRectPoints(&rc, offLine, 6));
    EXPECT_FALSE(IsRectPoints(&rc, threeCorners, 4));
    EXPECT_FALSE(IsRectPoints(&rc, outline, 0));

    POINT a[] = { { 100, 100 }, { 200, -50 } };
    POINT near[] = { { 103, 100 }, { 200, -50 } };
    POINT far[] = { { 110, 100 }, { 200, -50 } };
    POINT opposite[] = { { 100, 100 }, { 200, 50 } }; // -50 against 50: p + q = 0
    EXPECT_TRUE(EqualPoly(a, a, 2));
    EXPECT_FALSE(EqualPoly(a, near, 2));
    EXPECT_TRUE(ComparePoly(a, near, 2, 10));
    EXPECT_FALSE(ComparePoly(a, far, 2, 10));
    EXPECT_FALSE(ComparePoly(a, near, 2, 0));
    EXPECT_TRUE(ComparePoly(a, far, 2, 300)); // 200 / 300 is 0: any difference passes
    EXPECT_FALSE(ComparePoly(a, opposite, 2, 300));
}

TEST(Geometry, BezierInnerPoints)
{
    // Evenly spaced control points on a line give evenly spaced curve points.
    POINT line[] = { { 0, 0 }, { 600000000, 30 }, { 1200000000, 60 }, { 1800000000, 90 } };
    POINT out[3] = {};
    EXPECT_EQ(Bezier(line + 1, out, 2), out + 2);
    EXPECT_EQ(out[0].x, 600000000);
    EXPECT_EQ(out[0].y, 30);
    EXPECT_EQ(out[1].x, 1200000000);
    EXPECT_EQ(out[1].y, 60);

    // The top bit of the inner control points' x is a flag, not part of the value.
    line[1].x |= static_cast<LONG>(0x80000000u);
    line[2].x |= static_cast<LONG>(0x80000000u);
    POINT flagged[2] = {};
    Bezier(line + 1, flagged, 2);
    EXPECT_EQ(flagged[0].x, 600000000);
    EXPECT_EQ(flagged[1].x, 1200000000);

    // Many steps: n^3 times a coordinate passes 64 bits.
    POINT curve[] = { { 0, 0 }, { 0, 2000000000 }, { 2000000000, 2000000000 }, { 2000000000, 0 } };
    std::vector<POINT> many(65535);
    EXPECT_EQ(Bezier(curve + 1, many.data(), 65535), many.data() + 65535);
    EXPECT_EQ(many[32767].x, 1000000000); // the middle of a symmetric curve
    EXPECT_EQ(many[32767].y, 1500000000);
}

TEST(Geometry, MappingPointsSizesAndLengths)
{
    const RECT from { 0, 0, 100, 100 };
    const RECT to { 10, 20, 210, 70 };
    POINT points[] = { { 50, 50 }, { 100, 0 } };
    EXPECT_EQ(MapPoints(&from, &to, points, 2), points + 2);
    EXPECT_EQ(points[0].x, 110);
    EXPECT_EQ(points[0].y, 45);
    EXPECT_EQ(points[1].x, 210);
    EXPECT_EQ(points[1].y, 20);

    POINTS small[] = { { 50, 100 } };
    MapPoints(&from, &to, small, 1);
    EXPECT_EQ(small[0].x, 110);
    EXPECT_EQ(small[0].y, 70);

    POINT flagged[] = { { static_cast<LONG>(0x80000000u | 50), 50 } };
    MapPointsEx(&from, &to, flagged, 1);
    EXPECT_EQ(static_cast<uint32_t>(flagged[0].x), 0x80000000u | 110);

    const RECT empty { 5, 5, 5, 100 }; // no width to scale by
    POINT onto[] = { { 7, 50 } };
    MapPoints(&empty, &to, onto, 1);
    EXPECT_EQ(onto[0].x, 10);

    SIZE sizes[] = { { 10, 10 } };
    EXPECT_EQ(MapSize(&from, &to, sizes, 1), sizes + 1);
    EXPECT_EQ(sizes[0].cx, 20);
    EXPECT_EQ(sizes[0].cy, 5);

    int lengths[] = { 3, -7 };
    EXPECT_EQ(MapDist(2, 5, lengths, 2), lengths + 2);
    EXPECT_EQ(lengths[0], 8); // 7.5 rounds away from zero
    EXPECT_EQ(lengths[1], -18);
    short shortLengths[] = { 4 };
    MapDist(0, 5, shortLengths, 1);
    EXPECT_EQ(shortLengths[0], 0);
}

TEST(Geometry, LocalExtremes)
{
    struct Step {
        int x, y, index, want;
    };
    const Step kSteps[] = {
        { 0, 0, 0, 0 }, { 1, 1, 1, 0 }, { 2, 2, 2, 0 }, { 3, 1, 3, 1 }, // y turns down
        { 2, 0, 4, -1 }, { 1, 0, 5, 0 }, { 2, 1, 6, 1 }, // x turns; both turn: y wins
        { 3, 3, 1, 0 }, // index 1 forgets directions
    };
    for (const Step& s : kSteps) {
        SCOPED_TRACE(testing::Message() << s.x << ',' << s.y << " #" << s.index);
        EXPECT_EQ(localextr(s.x, s.y, s.index), s.want);
    }
}

class Units : public testing::Test {
protected:
    void SetUp() override { m_screen = CreateDCA("DISPLAY", nullptr, nullptr, nullptr); }
    void TearDown() override { DeleteDC(m_screen); }
    HDC m_screen = nullptr;
};

TEST_F(Units, IntegerFormScalesAndReportsItsFactor)
{
    const int res = GetDeviceCaps(m_screen, HORZRES);
    const int size = GetDeviceCaps(m_screen, HORZSIZE);
    ASSERT_GT(res, 0);
    ASSERT_GT(size, 0);
    struct Case {
        MeasureUnit target, source;
        int in, want, factor;
    };
    const Case kCases[] = {
        { MU_CENTIMETERS, MU_MILLIMETERS, 25, 25, 10 },
        { MU_INCHES, MU_MILLIMETERS, 254, 10000, 1000 },
        { MU_MILLIMETERS, MU_CENTIMETERS, 3, 30, 1 },
        { MU_INCHES, MU_CENTIMETERS, 254, 10000, 100 },
        { MU_MILLIMETERS, MU_INCHES, 10, 254, 1 },
        { MU_CENTIMETERS, MU_INCHES, 10, 25, 1 },
        { MU_INCHES, MU_INCHES, 10, 10, 0 },
        { MU_PIXELS, MU_INCHES, 2, MulDiv(2, res * 254, size * 10), 0 },
        { MU_PIXELS, MU_MILLIMETERS, 254, MulDiv(10000, res * 254, size * 10), 1000 },
        { MU_INCHES, MU_PIXELS, res, MulDiv(res, size * 1000, res * 254), 100 },
        { MU_MILLIMETERS, MU_PIXELS, res, MulDiv(MulDiv(res, size * 1000, res * 254), 2540, 100), 100 },
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.in << " from " << c.source << " to " << c.target);
        int v = c.in;
        EXPECT_EQ(ConvertUnits(m_screen, 0, &v, 1, c.target, c.source), c.factor);
        EXPECT_EQ(v, c.want);
    }
    // A screen's width in pixels is its width in millimetres, in hundredths.
    int width = res;
    ConvertUnits(m_screen, 0, &width, 1, MU_MILLIMETERS, MU_PIXELS);
    EXPECT_NEAR(width, size * 100, 100);

    int v = 5;
    EXPECT_EQ(ConvertUnits(nullptr, 0, &v, 1, MU_PIXELS, MU_INCHES), 0); // no device to measure
    EXPECT_EQ(ConvertUnits(m_screen, 0, &v, 1, static_cast<MeasureUnit>(7), MU_INCHES), 0);
    EXPECT_EQ(v, 5);
}

TEST_F(Units, FloatFormIsExact)
{
    const double pixelsPerMm
        = static_cast<double>(GetDeviceCaps(m_screen, VERTRES)) / GetDeviceCaps(m_screen, VERTSIZE);
    float values[] = { 25.4f, 10.0f };
    ConvertUnits(m_screen, 1, values, 2, MU_INCHES, MU_MILLIMETERS);
    EXPECT_FLOAT_EQ(values[0], 1.0f);
    ConvertUnits(m_screen, 1, values, 2, MU_CENTIMETERS, MU_INCHES);
    EXPECT_FLOAT_EQ(values[0], 2.54f);
    ConvertUnits(m_screen, 1, values, 2, MU_PIXELS, MU_CENTIMETERS);
    EXPECT_NEAR(values[0], 25.4 * pixelsPerMm, 1e-3);
    ConvertUnits(m_screen, 1, values, 2, MU_MILLIMETERS, MU_PIXELS);
    EXPECT_NEAR(values[0], 25.4, 1e-4);
}

} // namespace

namespace {

TEST(Geometry, AdjustAspectByRectanglesOrMapping)
{
    RECT wide { 0, 0, 200, 100 }; // m1 = 2
    RECT square { 0, 0, 100, -100 }; // m2 = 1: the magnitude counts
    struct Case {
        int flags;
        float want;
    };
    const Case kCases[] = { { 0x10 | 0x01, 5.0f }, { 0x08 | 0x02, 20.0f }, { 0, 10.0f }, { 0x01, 10.0f } };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.flags);
        EXPECT_FLOAT_EQ(AdjustAspect(nullptr, 10.0f, &wide, &square, c.flags), c.want);
    }
    HDC screen = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    const double resOverDev
        = (static_cast<double>(GetDeviceCaps(screen, HORZRES)) / GetDeviceCaps(screen, VERTRES))
        / (static_cast<double>(GetDeviceCaps(screen, HORZSIZE)) / GetDeviceCaps(screen, VERTSIZE));
    EXPECT_FLOAT_EQ(
        AdjustAspect(nullptr, 10.0f, &wide, &square, 0x20 | 0x01), static_cast<float>(10.0 * resOverDev / 2));
    // The device factors undo each other.
    float there = AdjustAspect(screen, 10.0f, nullptr, nullptr, 0x20 | 0x02);
    EXPECT_FLOAT_EQ(AdjustAspect(screen, there, nullptr, nullptr, 0x10 | 0x04), 10.0f);

    // Without rectangles the mapping of the context gives the aspects.
    HDC dc = CreateCompatibleDC(nullptr);
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, 100, 100, nullptr);
    SetViewportExtEx(dc, 200, 100, nullptr);
    EXPECT_FLOAT_EQ(AdjustAspect(dc, 10.0f, nullptr, nullptr, 0x10 | 0x01), 5.0f);
    DeleteDC(dc);
    DeleteDC(screen);
}

} // namespace
