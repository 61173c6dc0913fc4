// One glyph's outline as polygons in the caller's logical coordinates: quadratic splines
// flattened in 2 to 40 steps a segment, chosen by the segment's size on the device and the
// tolerance.
#pragma once

#include "GlyphScale.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace glyph {

// A glyph with this many contours or more is not converted.
constexpr int kMaxContours = 40;

// The header fields and the closed contours of one glyph.
struct GlyphPolygons {
    POINT cell {}; // the pen where the glyph's cell starts
    SIZE cellSize {}; // the logical font box, negative on a mirrored axis
    int blackTop = 0; // the black box, from the cell's top
    int blackHeight = 0;
    int originX = 0;
    int blackWidth = 0;
    int advance = 0;
    std::vector<int> contourPoints; // the points of each contour, start point twice
    std::vector<POINT> points;
};

// How many steps a segment takes: the target whose mapping measures it, or the extents the caller
// passed, and the tolerance.
struct StepRule {
    HDC mappingDC = nullptr; // a target that is not a metafile DC: measured with LPtoDP
    std::optional<Extents> scaleBy; // else the extents the caller passed, when it passed a window
    bool coarse = false; // else measured in logical units, scaled back to glyph units
    int quality = 1; // the tolerance in device pixels
};

class GlyphConverter {
public:
    // `screen` holds the screen font of `scale`, whose metrics are valid.
    GlyphConverter(HDC screen, const GlyphScale& scale, const StepRule& steps, bool rawCurves);

    // How far the glyph moves the pen, from its metrics alone: the space advance for a space, 0
    // for a glyph without an outline.
    int Advance(UINT code) const;

    // The glyph's polygons with its cell at the pen, which moves on by the advance. Nothing for a
    // space (the pen moves by the space advance), for a glyph without an outline (the pen stays)
    // and for one of kMaxContours contours or more.
    std::optional<GlyphPolygons> Convert(UINT code, POINT& pen) const;

private:
    struct FixedPoint {
        int64_t x = 0, y = 0; // logical, 16.16
    };
    class Emitter;

    // A glyph point (16.16, y up) mapped from the glyph box to the logical box at the pen.
    FixedPoint Map(uint32_t fixedX, uint32_t fixedY, POINT pen) const;
    int Steps(FixedPoint from, FixedPoint to) const;
    GlyphPolygons Header(const GLYPHMETRICS& gm, POINT pen) const;

    HDC m_screen;
    const GlyphScale& m_scale;
    StepRule m_steps;
    bool m_rawCurves;
};

} // namespace glyph
