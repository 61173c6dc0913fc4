// Rectangle arithmetic at its edges: which pixels a rectangle holds and what two share.
#include <pravane/gdi/Rects.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <type_traits>

namespace {

constexpr RECT kBox { 10, 20, 30, 40 };

struct ContainsCase {
    POINT pt;
    bool inside;
};
constexpr ContainsCase kContains[] = {
    { { 10, 20 }, true },
    { { 29, 39 }, true }, // left and top edges are inside
    { { 30, 25 }, false },
    { { 15, 40 }, false }, // right and bottom edges are outside
    { { 9, 25 }, false },
    { { 15, 19 }, false },
};

TEST(Rects, ContainsCountsHalfOpen)
{
    for (const ContainsCase& t : kContains) {
        SCOPED_TRACE(testing::Message() << t.pt.x << ',' << t.pt.y);
        EXPECT_EQ(gdi::Contains(kBox, t.pt), t.inside);
    }
    EXPECT_FALSE(gdi::Contains(RECT { 5, 5, 5, 9 }, POINT { 5, 5 })); // an empty one holds nothing
}

struct IntersectCase {
    const char* name;
    RECT other;
    RECT want;
};
constexpr IntersectCase kIntersect[] = {
    { "overlap", { 20, 0, 50, 30 }, { 20, 20, 30, 30 } },
    { "inside", { 12, 22, 14, 24 }, { 12, 22, 14, 24 } },
    { "touching edge", { 30, 20, 40, 40 }, { 0, 0, 0, 0 } },
    { "apart", { 100, 100, 110, 110 }, { 0, 0, 0, 0 } },
    { "inverted", { 30, 40, 10, 20 }, { 0, 0, 0, 0 } },
};

TEST(Rects, IntersectIsAllZeroWithoutOverlap)
{
    for (const IntersectCase& t : kIntersect) {
        SCOPED_TRACE(t.name);
        const RECT got = gdi::Intersect(kBox, t.other);
        EXPECT_TRUE(gdi::Equal(got, t.want))
            << got.left << ',' << got.top << ',' << got.right << ',' << got.bottom;
        EXPECT_EQ(gdi::IsEmpty(got), gdi::IsEmpty(t.want));
    }
}

TEST(Rects, MovesAndResizes)
{
    EXPECT_TRUE(gdi::Equal(gdi::Offset(kBox, -10, 5), RECT { 0, 25, 20, 45 }));
    EXPECT_TRUE(gdi::Equal(gdi::Inflate(kBox, 2, -3), RECT { 8, 23, 32, 37 }));
    EXPECT_TRUE(gdi::Equal(gdi::Normalized(RECT { 30, 40, 10, 20 }), kBox));
    EXPECT_TRUE(gdi::IsEmpty(gdi::Inflate(kBox, -10, 0)));
}

// Sizes keep the sign of edges the wrong way round and the arithmetic of the edges' type; the
// 64-bit forms hold edges further apart than 32 bits do.
TEST(Rects, WidthAndHeight)
{
    static_assert(gdi::Width(kBox) == 20 && gdi::Height(kBox) == 20);
    static_assert(gdi::Width(RECT { 30, 40, 10, 25 }) == -20 && gdi::Height(RECT { 30, 40, 10, 25 }) == -15);
    struct Small {
        int16_t left, top, right, bottom;
    };
    static_assert(std::is_same_v<decltype(gdi::Width(Small {})), int>);
    struct Floating {
        double left, top, right, bottom;
    };
    static_assert(gdi::Height(Floating { 0, 0.5, 1, 2 }) == 1.5);
    constexpr RECT kWide { INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX };
    static_assert(gdi::Width64(kWide) == int64_t(UINT32_MAX) && gdi::Height64(kWide) == int64_t(UINT32_MAX));
}

} // namespace
