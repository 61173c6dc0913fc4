// CRect, CPoint and CSize: emptiness, edges, intersections, unions and operators.
#include <classlib/Geometry.h>

#include <gtest/gtest.h>

namespace {

::testing::AssertionResult Is(const CRect& rc, LONG l, LONG t, LONG r, LONG b)
{
    // The comparison goes through CRect's own operator==, and a failure prints only the actual
    // edges, because the expected ones already stand in the failing line of the test.
    if (rc == CRect(l, t, r, b))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
        << "{" << rc.left << "," << rc.top << "," << rc.right << "," << rc.bottom << "}";
}

} // namespace

TEST(CRectMath, IntersectAndUnion)
{
    // The rows cover an overlap, a shared edge, one empty operand and two empty ones. In the
    // first, the intersection takes the larger left and top, 5, and the smaller right and bottom,
    // 10.
    const struct {
        CRect a, b;
        BOOL intersects;
        CRect intersection, unionRect;
    } cases[] = {
        { { 0, 0, 10, 10 }, { 5, 5, 15, 15 }, TRUE, { 5, 5, 10, 10 }, { 0, 0, 15, 15 } },
        { { 0, 0, 10, 10 }, { 10, 0, 20, 10 }, FALSE, { 0, 0, 0, 0 }, { 0, 0, 20, 10 } }, // touching edges
        { { 0, 0, 10, 10 }, { 3, 3, 3, 8 }, FALSE, { 0, 0, 0, 0 }, { 0, 0, 10, 10 } }, // empty adds nothing
        { { 0, 0, 0, 0 }, { 0, 0, 0, 0 }, FALSE, { 0, 0, 0, 0 }, { 0, 0, 0, 0 } },
    };
    for (const auto& c : cases) {
        // Starts with non-zero edges, so a disjoint pair passes only if IntersectRect writes the
        // empty rectangle as well as answering FALSE.
        CRect rc(1, 2, 3, 4);
        EXPECT_EQ(rc.IntersectRect(c.a, c.b), c.intersects);
        EXPECT_TRUE(rc == c.intersection);
        EXPECT_TRUE((c.a & c.b) == c.intersection);
        CRect u;
        u.UnionRect(c.a, c.b);
        EXPECT_TRUE(u == c.unionRect);
        EXPECT_TRUE((c.a | c.b) == c.unionRect);
    }
}

TEST(CRectMath, MembersAndOperators)
{
    CRect rc(10, 20, 30, 60);
    EXPECT_EQ(rc.Width(), 20);
    EXPECT_EQ(rc.Height(), 40);
    EXPECT_TRUE(rc.CenterPoint() == CPoint(20, 40));
    EXPECT_TRUE(rc.PtInRect(CPoint(10, 20)));
    EXPECT_FALSE(rc.PtInRect(CPoint(30, 40))); // right and bottom edges are outside
    EXPECT_FALSE(rc.PtInRect(CPoint(20, 60)));

    rc.InflateRect(1, 2);
    EXPECT_TRUE(Is(rc, 9, 18, 31, 62));
    // The four-argument form moves each edge by its own amount: 9+1, 18+2, 31-3 and 62-4.
    rc.DeflateRect(1, 2, 3, 4);
    EXPECT_TRUE(Is(rc, 10, 20, 28, 58));
    rc.OffsetRect(CSize(-10, -20));
    EXPECT_TRUE(Is(rc, 0, 0, 18, 38));
    // TopLeft and BottomRight give access to the rectangle's own corners, so these two lines
    // change rc itself: the right edge goes from 18 to 19, the bottom from 38 to 39.
    rc.TopLeft() = CPoint(5, 6);
    rc.BottomRight() += CSize(1, 1);
    EXPECT_TRUE(Is(rc, 5, 6, 19, 39));
    EXPECT_TRUE(Is(rc + CPoint(1, 1), 6, 7, 20, 40));
    EXPECT_TRUE(Is(rc - CSize(5, 6), 0, 0, 14, 33));

    CRect flipped(30, 40, 10, 20);
    // Reversed edges count as empty, but null requires all four to be zero.
    EXPECT_TRUE(flipped.IsRectEmpty());
    EXPECT_FALSE(flipped.IsRectNull());
    flipped.NormalizeRect();
    EXPECT_TRUE(Is(flipped, 10, 20, 30, 40));
    flipped.SetRectEmpty();
    EXPECT_TRUE(flipped.IsRectNull());

    LPCRECT raw = rc;
    EXPECT_EQ(raw->right, 19);
    EXPECT_TRUE(CPoint(3, 4) - CPoint(1, 1) == CSize(2, 3));
    // MAKELONG stores -2 as the low word 0xFFFE; without sign extension x would come back as
    // 65534.
    EXPECT_TRUE(CPoint(MAKELONG(-2, 5)) == CPoint(-2, 5)); // an lParam's signed halves
}
