// Envelope shapes: control points, the sampled outline, masks, hit tests, edits and warping.
#include <envelope/DShapeSpline.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

namespace {

std::array<POINT, 13> PointsOf(DShape& shape)
{
    std::array<POINT, 13> points {};
    EXPECT_EQ(shape.GetPoints(points.data()), 12);
    return points;
}

void ExpectPoint(POINT got, LONG x, LONG y)
{
    EXPECT_EQ(got.x, x);
    EXPECT_EQ(got.y, y);
}

// An arch: the top bowed up by 60 units over a 390 × 390 square.
DShapeSpline Arch()
{
    POINT points[12] = { { 0, 0 }, { 130, -60 }, { 260, -60 }, { 390, 0 }, { 390, 130 }, { 390, 260 },
        { 390, 390 }, { 260, 390 }, { 130, 390 }, { 0, 390 }, { 0, 260 }, { 0, 130 } };
    return DShapeSpline(points);
}

TEST(EnvelopeShape, RectangleGivesStraightSidesAndClosedOutline)
{
    DShapeSpline shape(0, 0, 390, 390);
    const auto points = PointsOf(shape);
    const POINT top[4] = { { 0, 0 }, { 130, 0 }, { 260, 0 }, { 390, 0 } };
    for (int i = 0; i < 4; ++i)
        ExpectPoint(points[i], top[i].x, top[i].y);
    ExpectPoint(points[12], 0, 0);
    EXPECT_EQ(shape.GetPoints(nullptr), 12);

    shape.Recalc();
    ExpectPoint(shape.m_ptOutline[0], 0, 0);
    ExpectPoint(shape.m_ptOutline[39], 390, 0);
    ExpectPoint(shape.m_ptOutline[78], 390, 390);
    ExpectPoint(shape.m_ptOutline[117], 0, 390);
    ExpectPoint(shape.m_ptOutline[156], 0, 0);
    for (int i = 0; i < 39; ++i) {
        // A straight side samples evenly, each sample truncated.
        EXPECT_NEAR(shape.m_ptOutline[i].x, i * 10, 1);
        EXPECT_EQ(shape.m_ptOutline[i].y, 0);
    }
}

TEST(EnvelopeShape, SplineSideGoesThroughItsControlPoints)
{
    DShapeSpline shape = Arch();
    shape.Recalc();
    // Samples 13 and 26 of the top side fall on its knots.
    ExpectPoint(shape.m_ptOutline[13], 130, -60);
    ExpectPoint(shape.m_ptOutline[26], 260, -60);
    // A natural spline through those knots bows above them in the middle.
    EXPECT_LT(shape.m_ptOutline[19].y, -60);
    EXPECT_GT(shape.m_ptOutline[19].y, -80);
}

TEST(EnvelopeShape, DegenerateRectanglesStayFinite)
{
    struct Case {
        int left, top, right, bottom;
    };
    constexpr Case kCases[] = { { 0, 0, 0, 0 }, { 10, 10, 10, 50 }, { 50, 0, -50, 0 }, { 2, 2, 3, 3 } };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.left << ',' << c.top << ',' << c.right << ',' << c.bottom);
        DShapeSpline shape(c.left, c.top, c.right, c.bottom);
        shape.Recalc();
        ExpectPoint(shape.m_ptOutline[0], c.left, c.top);
        ExpectPoint(shape.m_ptOutline[78], c.right, c.bottom);
        RECT bounds {};
        EXPECT_TRUE(shape.GetBoundRect(&bounds));
        // A spline through unevenly rounded points may overshoot by a unit.
        EXPECT_NEAR(bounds.left, std::min(c.left, c.right), 1);
        EXPECT_NEAR(bounds.right, std::max(c.left, c.right), 1);
        // Warping through a shape without area puts points on its line, never beyond.
        POINTS pts[2] = { { 0, 0 }, { 100, 100 } };
        shape.WarpPoints(RECT { 0, 0, 100, 100 }, pts, 2);
        EXPECT_GE(pts[1].x, bounds.left);
        EXPECT_LE(pts[1].x, bounds.right);
    }
}

TEST(EnvelopeShape, PointMasksAndIndexes)
{
    DShapeSpline shape(0, 0, 390, 390);
    struct Case {
        int index;
        UINT side;
        DWORD mask;
        int pointIndex;
    };
    constexpr Case kCases[] = {
        { -1, 1, 0x000F, -1 + 0 },
        { -1, 4, 0x1E01, -1 + 9 }, // bits 9-12 and P0 again
        { -2, 2, 0x0040, -2 + 3 }, // the right side's last point, P6
        { -2, 4, 0x1001, -2 + 9 },
        { 0, 1, 0x0001, 0 },
        { 2, 3, 0x0100, 8 },
        { 3, 4, 0x1000, 12 },
        { 4, 1, 0, -1 },
        { 0, 5, 0x1FFF, -1 },
        { 0, 6, 0x80000000u, -1 },
        { 4, 6, 0, -1 },
        { 0, 7, 0, -1 },
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << "index " << c.index << " side " << c.side);
        EXPECT_EQ(shape.GetPointMask(c.index, c.side), c.mask);
        EXPECT_EQ(shape.GetPointIndex(c.index, c.side), c.pointIndex);
    }
}

TEST(EnvelopeShape, HitTestFindsTheFirstPointWithinTolerance)
{
    DShapeSpline shape(0, 0, 390, 390);
    struct Case {
        int x, y, tolerance;
        DWORD bit;
    };
    constexpr Case kCases[] = {
        { 0, 0, 3, 0x0001 }, // P0: the top side answers before the left
        { -3, -3, 3, 0x0001 }, // left and top edges of the square are inside
        { 3, 0, 3, 0 }, // right edge outside
        { 390, 0, 3, 0x0008 }, // P3 found on the top side first
        { 262, 392, 3, 0x0080 }, // P7 on the bottom side
        { 0, 128, 3, 0x0800 }, // P11
        { 200, 200, 3, 0 }, { 0, 0, 0, 0 }, // no square at all
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.x << ',' << c.y << " tol " << c.tolerance);
        EXPECT_EQ(shape.HitTest(c.x, c.y, c.tolerance), c.bit);
    }
}

TEST(EnvelopeShape, MovingP0MovesBothCopies)
{
    DShapeSpline shape(0, 0, 390, 390);
    shape.Recalc();
    EXPECT_FALSE(shape.MovePoints(0, 0, 0xFFFF));
    EXPECT_FALSE(shape.m_pTop->m_bDirty);
    EXPECT_FALSE(shape.m_pLeft->m_bDirty);

    EXPECT_TRUE(shape.MovePoints(5, 0, 1));
    ExpectPoint(shape.m_pTop->m_aPoints[0], 5, 0);
    ExpectPoint(shape.m_pLeft->m_aPoints[3], 5, 0);
    EXPECT_FALSE(shape.m_pRight->m_bDirty);
    shape.Recalc();
    ExpectPoint(shape.m_ptOutline[0], 5, 0);
    ExpectPoint(shape.m_ptOutline[156], 5, 0);

    // A corner named on one side only moves that side's copy.
    EXPECT_TRUE(shape.MoveMaskedPoints(0, 7, 0x0008));
    ExpectPoint(shape.m_pTop->m_aPoints[3], 390, 7);
    ExpectPoint(shape.m_pRight->m_aPoints[0], 390, 7);
}

TEST(EnvelopeShape, EditsOfTheWholeShape)
{
    DShapeSpline shape(0, 0, 390, 390);
    shape.Offset(10, 20);
    ExpectPoint(PointsOf(shape)[6], 400, 410);
    shape.OffsetBack(10, 20);
    ExpectPoint(PointsOf(shape)[6], 390, 390);

    DShapeSpline arch = Arch();
    arch.FlipVertical();
    arch.Recalc();
    // The bowed side now bulges out below a bottom at 390.
    const auto flipped = PointsOf(arch);
    EXPECT_EQ(flipped[0].y, arch.m_ptOutline[0].y);
    EXPECT_GT(arch.m_ptOutline[19].y, flipped[0].y);

    RECT target { 100, 100, 200, 300 };
    shape.FitToRect(&target);
    RECT bounds {};
    shape.GetBoundRect(&bounds);
    EXPECT_EQ(bounds.left, 100);
    EXPECT_EQ(bounds.bottom, 300);

    std::unique_ptr<DShape> copy(shape.Duplicate());
    ASSERT_NE(copy, nullptr);
    copy->Recalc();
    EXPECT_TRUE(*copy == shape);
    EXPECT_TRUE(copy->CompareShape(&shape, 0));
    copy->Offset(1, 0);
    copy->Recalc();
    EXPECT_TRUE(*copy != shape);

    DShapeSpline empty;
    empty.CopyShape(&shape);
    empty.Recalc();
    EXPECT_TRUE(empty == shape);
}

TEST(EnvelopeShape, WarpingMapsTheSourceCornersOntoTheOutline)
{
    DShapeSpline arch = Arch();
    arch.Recalc();
    const RECT source { 10, 20, 110, 220 };
    POINT corners[4] = { { 10, 20 }, { 110, 20 }, { 110, 220 }, { 10, 220 } };
    EXPECT_EQ(arch.WarpPoints(source, corners, 4), corners + 4);
    ExpectPoint(corners[0], arch.m_ptOutline[156].x, arch.m_ptOutline[156].y);
    ExpectPoint(corners[1], arch.m_ptOutline[39].x, arch.m_ptOutline[39].y);
    ExpectPoint(corners[2], arch.m_ptOutline[78].x, arch.m_ptOutline[78].y);
    ExpectPoint(corners[3], arch.m_ptOutline[117].x, arch.m_ptOutline[117].y);

    // The middle of the top edge rises with the arch.
    POINT middle[1] = { { 60, 20 } };
    arch.WarpPoints(source, middle, 1);
    EXPECT_LT(middle[0].y, -60);

    // An empty source rectangle leaves the points as they were.
    POINT kept[1] = { { 60, 20 } };
    EXPECT_EQ(arch.WarpPoints(RECT { 10, 20, 10, 220 }, kept, 1), kept);
    ExpectPoint(kept[0], 60, 20);
}

TEST(EnvelopeShape, RectangleEnvelopeMapsLinearly)
{
    DShapeSpline shape(0, 0, 400, 200);
    shape.Recalc();
    // A mirrored 16-bit source flips the picture into the shape.
    POINTS pts[3] = { { 0, 0 }, { 50, 25 }, { 100, 50 } };
    shape.WarpPoints(RECT { 100, 0, 0, 50 }, pts, 3);
    EXPECT_NEAR(pts[0].x, 400, 1);
    EXPECT_NEAR(pts[1].x, 200, 1);
    EXPECT_NEAR(pts[1].y, 100, 1);
    EXPECT_NEAR(pts[2].x, 0, 1);
    EXPECT_NEAR(pts[2].y, 200, 1);
}

TEST(EnvelopeShape, WarpShapeBendsAnotherShape)
{
    DShapeSpline arch = Arch();
    DShapeSpline inner(0, 0, 390, 390);
    RECT source { 0, 0, 390, 390 };
    inner.WarpShape(&source, &arch);
    const auto points = PointsOf(inner);
    EXPECT_EQ(points[1].y, -60); // the top's control points now follow the arch
    EXPECT_TRUE(inner.m_pTop->m_bDirty);
}

TEST(EnvelopeShape, PointInShapeFollowsTheOutline)
{
    DShapeSpline arch = Arch();
    struct Case {
        int x, y;
        BOOL inside;
    };
    constexpr Case kCases[] = { { 195, 200, TRUE }, { 195, -50, TRUE }, { 5, -50, FALSE },
        { 400, 200, FALSE }, { 195, 391, FALSE } };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.x << ',' << c.y);
        EXPECT_EQ(arch.PtInShape(c.x, c.y), c.inside);
    }
    POINT center = arch.GetCenter();
    EXPECT_NEAR(center.x, 195, 2);
}

} // namespace
