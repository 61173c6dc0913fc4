// The glyph scale: how a font on a target DC maps to a font made on the screen at a well-chosen
// pixel size, and the metrics that turn that font's glyph units into the caller's logical units.
// One cache per process, shared by the three exports, which run on the user-interface thread.
#pragma once

#include <windows.h>

namespace glyph {

// The window and viewport extents a call works with.
struct Extents {
    SIZE window { 1, 1 };
    SIZE viewport { 1, 1 };
};

// The screen font's measures in the caller's logical units, valid once the font was selected.
struct FontMetrics {
    int cellHeight = 0;
    int ascent = 0;
    int spaceAdvance = 0;
    int tmAscent = 0; // glyph units: where the glyph box's top lies
    SIZE glyphBox {}; // the font box in glyph units (screen pixels)
    SIZE logicalBox {}; // the font box in logical units; negative on a mirrored axis
    bool valid = false;
};

struct GlyphScale {
    int screenHeight = -1000; // the screen font's height and width
    int screenWidth = 0;
    int unitsPerPixelX = 1; // whole logical units per device pixel; negative on a mirrored axis
    int unitsPerPixelY = 1;
    int pixelsPerMm = 1; // of the screen
    double scaleX = 1.0; // screen glyph units to logical units
    double scaleY = 1.0;
    FontMetrics metrics;
};

// Whether a window or viewport extent the caller passed is there and non-zero both ways.
inline bool UsableExtent(const SIZE* size)
{
    return size && size->cx != 0 && size->cy != 0;
}

// Whether dc records a metafile instead of drawing.
inline bool IsMetafileDC(HDC dc)
{
    return dc && GetDeviceCaps(dc, TECHNOLOGY) == DT_METAFILE;
}

// The font as the cache keys it and the screen font is made from: escapement, underline and
// strike-out cleared, since the text runs level and its lines are drawn apart.
LOGFONTA KeyFont(const LOGFONTA& font);

// The scale for the font on the target (null for none) with the extents the call passed (each
// used when both its components are non-zero; a DC that is not a metafile DC answers its own),
// from the cache when the target's technology, the extents and the font are those of the last
// preparation. The cache keeps the result; `extents` receives the extents in use.
GlyphScale PrepareScale(
    HDC target, HDC screen, const LOGFONTA& font, const SIZE* window, const SIZE* viewport, Extents& extents);

// Computes the metrics of the screen font selected into `screen` when they are not valid yet,
// and keeps them in the cache for the next call with the same key.
void EnsureMetrics(HDC screen, const LOGFONTA& font, GlyphScale& scale);

// Negates the logical box, the space advance, the units per pixel and the cell height of the
// mirrored axes.
void ApplyMirroring(GlyphScale& scale, bool mirrorX, bool mirrorY);

} // namespace glyph
