// Rasterising laid-out text to an 8-bit coverage mask in device pixels.
#pragma once

#include "FontEngine.h"

#include <pravane/gdi/Rects.h>

#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace gdi {

// Coverage of device pixels: box in device coordinates, one byte per pixel, rows top-down.
struct CoverageMask {
    RECT box {};
    std::vector<uint8_t> alpha;
    LONG Stride() const { return box.right - box.left; }
    bool IsEmpty() const { return gdi::IsEmpty(box); }
};

// A point in device pixels with a fraction (y grows downwards).
struct DevicePoint {
    double x;
    double y;
};

// A run of glyphs placed along its baseline from `origin`, turned by the font's escapement.
struct GlyphRun {
    const RealizedFont* font;
    std::u16string_view chars;
    std::span<const int> advances; // device pixels between character origins
    DevicePoint origin;
    bool underline = false;
    bool strikeOut = false;
};

// The unit vectors along the baseline and towards the descent for an escapement.
DevicePoint BaselineDirection(LONG escapement);
DevicePoint DescentDirection(LONG escapement);

// Where a run of `width` pixels starts its baseline when its reference point is `reference`
// under the alignment `textAlign`: left, centre or right of the advance; top, baseline or bottom
// of the cell. Upright runs start on whole pixels.
DevicePoint RunOrigin(const RealizedFont& font, int width, UINT textAlign, POINT reference);
// Where TA_UPDATECP leaves the current position after a run of `width` pixels drawn from
// `reference` (device): past its end along the baseline, at its start for TA_RIGHT; nothing
// for TA_CENTER, which leaves it where it was.
std::optional<POINT> PositionAfterRun(const RealizedFont& font, UINT textAlign, POINT reference, int width);

// The run's glyphs, underline and strike-out as closed polygons in device pixels, curves
// flattened.
std::vector<std::vector<DevicePoint>> RunOutlines(const GlyphRun& run);

// Both limit the mask to the device rectangle `clip` when one is given.
CoverageMask RasterizeRun(const GlyphRun& run, const RECT* clip);
// Coverage of a filled polygon (the opaque box of turned text).
CoverageMask RasterizePolygon(std::span<const DevicePoint> points, const RECT* clip);

} // namespace gdi
