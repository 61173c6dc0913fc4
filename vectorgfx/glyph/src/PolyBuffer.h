// One glyph's polygons laid out in the global memory block that GetPolyChar hands out.
#pragma once

#include "GlyphPolygons.h"

namespace glyph {

// A new movable, zero-initialised block holding the glyph in the polygon-buffer layout, at least
// POLYBUF_SIZE bytes and larger when the points need it; null when it cannot be allocated.
HGLOBAL MakePolyBuffer(const GlyphPolygons& glyph);

} // namespace glyph
