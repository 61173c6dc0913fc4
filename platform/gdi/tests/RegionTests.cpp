// Region arithmetic, queries and clipping through regions.
#include "GdiTestUtil.h"

#include <pravane/gdi/Rects.h>

#include <vector>

namespace {

// The pixel area of a region, from its rectangles.
long Area(HRGN rgn)
{
    const DWORD size = GetRegionData(rgn, 0, nullptr);
    std::vector<char> buffer(size);
    auto* data = reinterpret_cast<RGNDATA*>(buffer.data());
    if (GetRegionData(rgn, size, data) != size)
        return -1;
    long area = 0;
    const auto* rects = reinterpret_cast<const RECT*>(data->Buffer);
    for (DWORD i = 0; i < data->rdh.nCount; ++i)
        area += long(gdi::Width(rects[i])) * (gdi::Height(rects[i]));
    return area;
}

struct CombineCase {
    int mode;
    int complexity;
    long area;
    RECT box;
};

// A = (0,0)-(10,10), B = (5,5)-(15,15).
constexpr CombineCase kCombine[] = {
    { RGN_AND, SIMPLEREGION, 25, { 5, 5, 10, 10 } },
    { RGN_OR, COMPLEXREGION, 175, { 0, 0, 15, 15 } },
    { RGN_XOR, COMPLEXREGION, 150, { 0, 0, 15, 15 } },
    { RGN_DIFF, COMPLEXREGION, 75, { 0, 0, 10, 10 } },
    { RGN_COPY, SIMPLEREGION, 100, { 0, 0, 10, 10 } },
};

TEST(Regions, CombineModes)
{
    HRGN a = CreateRectRgn(0, 0, 10, 10);
    HRGN b = CreateRectRgn(5, 5, 15, 15);
    HRGN out = CreateRectRgn(0, 0, 0, 0);
    for (const CombineCase& t : kCombine) {
        SCOPED_TRACE(t.mode);
        EXPECT_EQ(CombineRgn(out, a, b, t.mode), t.complexity);
        EXPECT_EQ(Area(out), t.area);
        RECT box;
        EXPECT_EQ(GetRgnBox(out, &box), t.complexity);
        EXPECT_EQ(box.left, t.box.left);
        EXPECT_EQ(box.bottom, t.box.bottom);
    }
    // Disjoint AND is empty; XOR of a region with itself too.
    HRGN far = CreateRectRgn(50, 50, 60, 60);
    EXPECT_EQ(CombineRgn(out, a, far, RGN_AND), NULLREGION);
    EXPECT_EQ(CombineRgn(out, a, a, RGN_XOR), NULLREGION);
    EXPECT_EQ(CombineRgn(out, a, nullptr, RGN_OR), ERROR);
    for (HRGN r : { a, b, out, far })
        DeleteObject(r);
}

TEST(Regions, ShapesAndQueries)
{
    HRGN rect = CreateRectRgn(10, 10, 0, 0); // corners in any order
    EXPECT_TRUE(PtInRegion(rect, 0, 0));
    EXPECT_TRUE(PtInRegion(rect, 9, 9));
    EXPECT_FALSE(PtInRegion(rect, 10, 5)); // right and bottom edges are outside
    RECT touching { 10, 0, 20, 10 };
    EXPECT_FALSE(RectInRegion(rect, &touching));

    const POINT square[] = { { 0, 0 }, { 10, 0 }, { 10, 10 }, { 0, 10 } };
    HRGN polygon = CreatePolygonRgn(square, 4, ALTERNATE);
    EXPECT_TRUE(EqualRgn(rect, polygon));

    HRGN ellipse = CreateEllipticRgn(0, 0, 10, 10);
    EXPECT_TRUE(PtInRegion(ellipse, 5, 5));
    EXPECT_FALSE(PtInRegion(ellipse, 0, 0));
    RECT box;
    EXPECT_EQ(GetRgnBox(ellipse, &box), COMPLEXREGION);
    EXPECT_EQ(box.right, 10);
    EXPECT_EQ(box.bottom, 10);

    HRGN round = CreateRoundRectRgn(0, 0, 10, 10, 4, 4);
    EXPECT_FALSE(PtInRegion(round, 0, 0));
    EXPECT_TRUE(PtInRegion(round, 5, 0));

    EXPECT_EQ(OffsetRgn(rect, 5, -5), SIMPLEREGION);
    EXPECT_TRUE(PtInRegion(rect, 14, 4));
    EXPECT_TRUE(SetRectRgn(rect, 1, 1, 2, 2));
    EXPECT_EQ(Area(rect), 1);
    for (HRGN r : { rect, polygon, ellipse, round })
        DeleteObject(r);
    EXPECT_FALSE(PtInRegion(rect, 1, 1)); // stale
    EXPECT_EQ(OffsetRgn(rect, 1, 1), ERROR);
}

TEST_F(MemoryDCTest, ClippingLimitsDrawing)
{
    EXPECT_EQ(IntersectClipRect(m_dc, 4, 4, 12, 12), SIMPLEREGION);
    EXPECT_EQ(ExcludeClipRect(m_dc, 6, 6, 8, 8), COMPLEXREGION);
    RECT box;
    EXPECT_EQ(GetClipBox(m_dc, &box), COMPLEXREGION);
    EXPECT_EQ(box.left, 4);
    EXPECT_EQ(box.right, 12);
    PatBlt(m_dc, 0, 0, kSize, kSize, BLACKNESS);
    EXPECT_EQ(Count(0), 64 - 4);
    EXPECT_EQ(Px(6, 6), 0x808080u);

    OffsetClipRgn(m_dc, 10, 0);
    Clear(0x808080);
    PatBlt(m_dc, 0, 0, kSize, kSize, BLACKNESS);
    EXPECT_EQ(Px(14, 4), 0u);
    EXPECT_EQ(Px(4, 4), 0x808080u);

    HRGN copy = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetClipRgn(m_dc, copy), 1);
    EXPECT_TRUE(PtInRegion(copy, 14, 4));
    EXPECT_EQ(SelectClipRgn(m_dc, nullptr), SIMPLEREGION);
    EXPECT_EQ(GetClipRgn(m_dc, copy), 0);

    // Painting regions: FillRgn with a brush, InvertRgn, FrameRgn inside the region.
    HRGN rgn = CreateRectRgn(2, 2, 10, 10);
    Clear(0x808080);
    FrameRgn(m_dc, rgn, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)), 2, 1);
    EXPECT_EQ(Px(3, 5), 0u);
    EXPECT_EQ(Px(4, 5), 0x808080u);
    EXPECT_EQ(Px(5, 2), 0u);
    EXPECT_EQ(Px(5, 3), 0x808080u);
    EXPECT_EQ(Count(0), 64 - 4 * 6);
    InvertRgn(m_dc, rgn);
    EXPECT_EQ(Px(3, 5), 0xFFFFFFu);
    DeleteObject(rgn);
    DeleteObject(copy);
}

} // namespace
