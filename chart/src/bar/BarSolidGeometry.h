// Where the solids of a three-dimensional bar chart stand: the cell of each series and
// category on the floor of the cube, the solid's height and insets, and the base ellipse of
// the round solids.
#pragma once

#include <jvchart/Export.h>

#include "BarProjection.h"

#include <optional>

namespace jvchart {

// The cell of series s and category c (both from 1): x from left to right, z from near to far.
struct BarCell {
    int left = 0;
    int right = 0;
    int nearZ = 0;
    int farZ = 0;

    int MidX() const { return (left + right) / 2; }
    int MidZ() const { return (farZ + nearZ) / 2; }
};

JVCHART_API BarCell BarCellOf(int series, int category, int seriesCount, int categoryCount);

// The logical height of a magnitude on a scale whose top is `scaleTop`.
JVCHART_API int BarSolidHeight(double magnitude, double scaleTop);

// The inset of a solid's footprint from its cell's sides along one axis, from the bar width in
// percent of the cell. The inset is 270 units at width 0, and is scaled down with cells
// narrower than the 600 units of four to a side, so that a solid never spreads over its
// neighbours and its sides never cross.
JVCHART_API int BarSolidInset(int barWidthPercent, int cellExtent);

// The footprint of a solid: its cell less the insets.
struct BarFootprint {
    int left = 0;
    int right = 0;
    int nearZ = 0;
    int farZ = 0;
};

JVCHART_API BarFootprint BarFootprintOf(
    const BarCell& cell, int barWidthPercent, int seriesCount, int categoryCount);

// The device box of a round solid's ellipse at height y: the box of the footprint's corners,
// shrunk by a quarter on each side, and its half axes.
struct JVCHART_API BarEllipse {
    RECT box {};
    int a = 0; // half width
    int b = 0; // half height

    // The vertical half extent of the ellipse at offset t from its centre (|t| <= a).
    int HalfHeightAt(int t) const;
};

// The unshrunk box of the footprint's four corners at height y.
JVCHART_API RECT BarFootprintBox(const BarProjection& projection, const BarFootprint& foot, int y);

// A box shrunk by a quarter of its width and height on each side, as the round solids' ellipses
// are.
JVCHART_API RECT BarShrunkBox(RECT box);

// The ellipse over the footprint at height y; none when it has no width to draw (half width 0),
// where the curve would be 0/0.
JVCHART_API std::optional<BarEllipse> BarEllipseOf(
    const BarProjection& projection, const BarFootprint& foot, int y);

} // namespace jvchart
