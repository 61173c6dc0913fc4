// DrawEdge's geometry: the one-pixel lines of the 3-D borders an edge asks for, in the system
// colours, and the rectangle they leave inside.
#pragma once

#include <win32/GdiTypes.h>

#include <vector>

namespace gdi {

struct EdgeFill {
    RECT rect;
    COLORREF color;
};

struct EdgeLayout {
    std::vector<EdgeFill> fills; // in painting order: outer border, inner border, middle
    RECT inside; // within the borders drawn (BF_ADJUST)
};

// Lays out an edge in `rc` (normalised) in the units it is drawn in, one unit a line.
EdgeLayout LayoutEdge(RECT rc, UINT edge, UINT flags);

} // namespace gdi
