// Rasterising laid-out text to an 8-bit coverage mask in device pixels.
#pragma once

#include "FontEngine.h"

#include <pravane/gdi/Rects.h>

#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace gdi {

// Coverage of device pixels: box in device coordinates, one byte per pixel, rows top-down.
struct CoverageMask {
    RECT box {};
    std::vector<uint8_t> alpha;
    LONG Stride() const { return gdi::Width(box); }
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

// Takes coverage in device pixels: `alpha` holds the rows of `box`, `stride` bytes apart.
using CoverageSink = std::function<void(const RECT& box, const uint8_t* alpha, ptrdiff_t stride)>;

// Hands the run's coverage to `sink` in pieces that never share a pixel: a glyph from the glyph
// cache as it is kept where it overlaps no other glyph, glyphs that overlap added up in a mask of
// their own, and the whole run as one mask when it has outlines to render (turned text, bars,
// large glyphs). Each pixel thus gets the coverage one mask of the run would give it, without
// composing the run or painting its empty space. Both functions limit the coverage to the device
// rectangle `clip` when one is given.
void RasterizeRun(const GlyphRun& run, const RECT* clip, const CoverageSink& sink);
// Coverage of a filled polygon (the opaque box of turned text).
CoverageMask RasterizePolygon(std::span<const DevicePoint> points, const RECT* clip);

} // namespace gdi
