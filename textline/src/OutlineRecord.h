// The outline record of one character or one effect picture, as a global memory block of 32-bit
// ints: [0] byte offset of the first point, [1] black-box top, [2] black-box height, [3] advance,
// [4] contour count, [5] point count, [6...] each contour's point count, then (x, y) pairs. An x
// with bit 31 set marks an off-curve point of a quadratic piece; every contour ends with a repeat
// of its first point. OutlineData is the record taken apart, for the code that builds or reshapes
// records.
#pragma once

#include <win32/WinTypes.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace textline {

constexpr int kRecordHeaderInts = 6;
constexpr int kBlackTop = 1;
constexpr int kBlackHeight = 2;
constexpr int kAdvance = 3;
constexpr uint32_t kOffCurveBit = 0x80000000u;

inline bool IsOffCurve(const POINT& pt)
{
    return (static_cast<uint32_t>(pt.x) & kOffCurveBit) != 0;
}

struct OutlineData {
    int32_t blackTop = 0;
    int32_t blackHeight = 0;
    int32_t advance = 0;
    // Bytes reserved before the points beyond the header and counts; the lines record of the
    // perspective keeps room for one count per face point.
    int32_t firstPointOffset = 0;
    std::vector<int32_t> contourCounts;
    std::vector<POINT> points;

    // The offset of the first point when nothing more is reserved.
    int32_t PlainOffset() const { return 24 + 4 * static_cast<int32_t>(contourCounts.size()); }
};

// A new movable block holding the record, or null when memory runs out.
HGLOBAL StoreOutline(const OutlineData& outline);
// The record of a block, or nothing when the block is not a consistent record (counts that do
// not add up, an offset or points past the block's end).
std::optional<OutlineData> LoadOutline(HGLOBAL record);

// RectOutline: the five-point closed contour of a rectangle.
OutlineData RectangleOutline(const RECT& rc);

} // namespace textline
