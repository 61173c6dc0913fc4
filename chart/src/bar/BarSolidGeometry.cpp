// Where the solids of a three-dimensional bar chart stand.
#include "BarSolidGeometry.h"

#include <win32/Strings.h>

#include <pravane/gdi/Rects.h>

#include <algorithm>
#include <cmath>

namespace jvchart {

namespace {

// The cell extent for which the fixed insets were made: four categories or series to a side.
constexpr int kReferenceCell = kCubeSide / 4;
constexpr int kMaxInset = 270;

} // namespace

// Both counts must be at least 1, since they divide. With a cube side of 2400 and 7 categories,
// category 3 runs from MulDiv(2400, 2, 7) = 686 to 686 + 342 - 1 = 1027 and category 4 starts at
// 1029, so rounding can leave a narrow gap between cells but no overlap.
BarCell BarCellOf(int series, int category, int seriesCount, int categoryCount)
{
    BarCell cell;
    cell.left = MulDiv(kCubeSide, category - 1, categoryCount);
    cell.right = cell.left + kCubeSide / categoryCount - 1;
    cell.farZ = MulDiv(kCubeSide, series, seriesCount);
    cell.nearZ = cell.farZ - kCubeSide / seriesCount + 1;
    return cell;
}

int BarSolidHeight(double magnitude, double scaleTop)
{
    // Adding 0.5 before the cast rounds a magnitude of zero or more to the nearest unit: 24 on a
    // top of 30 gives 1920. The top must not be 0.
    return static_cast<int>(magnitude / scaleTop * kCubeSide + 0.5);
}

int BarSolidInset(int barWidthPercent, int cellExtent)
{
    const int inset = (100 - barWidthPercent) * kMaxInset / 100;
    // At a width of 50 percent the inset is 135: a cell of 300 scales it to 68, while a cell of
    // 800 keeps 135 because of the minimum.
    return std::min(inset, MulDiv(inset, cellExtent, kReferenceCell));
}

BarFootprint BarFootprintOf(const BarCell& cell, int barWidthPercent, int seriesCount, int categoryCount)
{
    const int wx = BarSolidInset(barWidthPercent, kCubeSide / categoryCount);
    const int wz = BarSolidInset(barWidthPercent, kCubeSide / seriesCount);
    return { cell.left + wx, cell.right - wx, cell.nearZ + wz, cell.farZ - wz };
}

int BarEllipse::HalfHeightAt(int t) const
{
    const double ratio = static_cast<double>(t) / a;
    // The maximum keeps the root real when t lies beyond a. With a = 40, b = 20 and t = 20, the
    // root of 300 is cut to 17.
    return static_cast<int>(std::sqrt(std::max(0.0, static_cast<double>(b) * b * (1 - ratio * ratio))));
}

RECT BarFootprintBox(const BarProjection& projection, const BarFootprint& foot, int y)
{
    const POINT corners[] = { projection.B3_MakePhisImm(foot.left, foot.farZ, y),
        projection.B3_MakePhisImm(foot.right, foot.farZ, y),
        projection.B3_MakePhisImm(foot.right, foot.nearZ, y),
        projection.B3_MakePhisImm(foot.left, foot.nearZ, y) };
    // The box starts from a real corner, because an all-zero start would stretch it to the device
    // origin.
    RECT box { corners[0].x, corners[0].y, corners[0].x, corners[0].y };
    for (const POINT& pt : corners) {
        box.left = std::min(box.left, pt.x);
        box.top = std::min(box.top, pt.y);
        box.right = std::max(box.right, pt.x);
        box.bottom = std::max(box.bottom, pt.y);
    }
    return box;
}

RECT BarShrunkBox(RECT box)
{
    box.left += (gdi::Width(box)) / 4;
    box.right -= (gdi::Width(box)) / 4;
    box.top += (gdi::Height(box)) / 4;
    box.bottom -= (gdi::Height(box)) / 4;
    return box;
}

std::optional<BarEllipse> BarEllipseOf(const BarProjection& projection, const BarFootprint& foot, int y)
{
    BarEllipse ellipse;
    const RECT& box = ellipse.box = BarShrunkBox(BarFootprintBox(projection, foot, y));
    ellipse.a = (gdi::Width(box)) / 2;
    ellipse.b = (gdi::Height(box)) / 2;
    if (ellipse.a <= 0)
        return std::nullopt;
    return ellipse;
}

} // namespace jvchart
