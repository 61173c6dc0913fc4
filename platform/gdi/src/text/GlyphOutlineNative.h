// A FreeType outline as the native glyph-outline records: TTPOLYGONHEADER per contour followed
// by TTPOLYCURVE records, 16.16 fixed coordinates with y upwards.
#pragma once

#include <win32/GdiText.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <optional>
#include <vector>

namespace gdi {

// Each contour starts at its first on-curve point (or, when it has none, at the midpoint its
// last and first points imply). Runs of on-curve points become TT_PRIM_LINE records; runs of
// off-curve points with the on-curve point that ends them TT_PRIM_QSPLINE records, implied
// midpoints left out. The closing line back to the start is implied, as the records' readers
// expect; a contour that closes with a curve ends its last spline at the start point. Contours
// of fewer than two points draw nothing and are left out. Cubic outlines are refused (nullopt).
std::optional<std::vector<BYTE>> NativeOutlineRecords(const FT_Outline& outline);

} // namespace gdi
