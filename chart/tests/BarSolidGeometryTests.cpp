// Where the solids of a three-dimensional bar chart stand.
#include "bar/BarSolidGeometry.h"

#include <gtest/gtest.h>

#include <pravane/gdi/Rects.h>

namespace jvchart {
namespace {

TEST(BarSolidGeometry, CellsRunAcrossCategoriesAndBackThroughSeries)
{
    const BarCell first = BarCellOf(1, 1, 4, 4);
    EXPECT_EQ(first.left, 0);
    EXPECT_EQ(first.right, 599);
    EXPECT_EQ(first.nearZ, 1);
    EXPECT_EQ(first.farZ, 600);
    const BarCell last = BarCellOf(3, 7, 3, 7);
    EXPECT_EQ(last.left, 2057);
    EXPECT_EQ(last.right, 2057 + 342 - 1);
    EXPECT_EQ(last.farZ, 2400);
    EXPECT_EQ(last.nearZ, 1601);
    EXPECT_EQ(BarSolidHeight(12, 40), 720);
    EXPECT_EQ(BarSolidHeight(0.001, 40), 0);
}

struct InsetCase {
    int width, cell, want;
};

TEST(BarSolidGeometry, InsetsShrinkWithNarrowCells)
{
    constexpr InsetCase kCases[] = {
        { 50, 600, 135 }, // four to a side: as made
        { 0, 600, 270 },
        { 100, 600, 0 }, // solids fill their cells
        { 0, 2400, 270 }, // wide cells keep the fixed inset
        { 50, 266, 60 }, // nine categories: 135 each side would cross in a cell of 266
        { 0, 120, 54 },
    };
    for (const auto& t : kCases) {
        SCOPED_TRACE(testing::Message() << t.width << "% of " << t.cell);
        EXPECT_EQ(BarSolidInset(t.width, t.cell), t.want);
    }
}

TEST(BarSolidGeometry, FootprintsStayInsideTheirCells)
{
    for (int count = 1; count <= 60; ++count) {
        for (int width = 0; width <= 100; width += 10) {
            SCOPED_TRACE(testing::Message() << count << " to a side, width " << width);
            const BarCell cell = BarCellOf(count, count, count, count);
            const BarFootprint foot = BarFootprintOf(cell, width, count, count);
            EXPECT_LE(cell.left, foot.left);
            EXPECT_LE(foot.left, foot.right);
            EXPECT_LE(foot.right, cell.right);
            EXPECT_LE(cell.nearZ, foot.nearZ);
            EXPECT_LE(foot.nearZ, foot.farZ);
            EXPECT_LE(foot.farZ, cell.farZ);
        }
    }
}

TEST(BarSolidGeometry, EllipseOverTheFootprint)
{
    const BarProjection projection = BarProjection::ForBox({ 0, 0, 1000, 800 }, 50, 100, 96, 96);
    const BarFootprint foot = BarFootprintOf(BarCellOf(1, 1, 4, 4), 50, 4, 4);
    const auto ellipse = BarEllipseOf(projection, foot, 0);
    ASSERT_TRUE(ellipse);
    // The box of the corners (56 to 193 across) shrunk by a quarter on each side.
    EXPECT_EQ(ellipse->box.left, 56 + 34);
    EXPECT_EQ(ellipse->a, (gdi::Width(ellipse->box)) / 2);
    EXPECT_EQ(ellipse->HalfHeightAt(0), ellipse->b);
    EXPECT_EQ(ellipse->HalfHeightAt(ellipse->a), 0);
    EXPECT_EQ(ellipse->HalfHeightAt(-ellipse->a), 0);
}

TEST(BarSolidGeometry, AnEllipseWithoutWidthIsNotDrawn)
{
    // A box one unit wide: its curve would be 0/0.
    const BarProjection projection = BarProjection::ForBox({ 0, 0, 6, 800 }, 50, 100, 96, 96);
    const BarFootprint foot = BarFootprintOf(BarCellOf(1, 1, 4, 4), 50, 4, 4);
    EXPECT_FALSE(BarEllipseOf(projection, foot, 0));
}

} // namespace
} // namespace jvchart
