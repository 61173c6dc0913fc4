// Polygon sets as the metafile players draw them. A direct PolyPolygon call refuses a set with a
// member of fewer than two points; a metafile's set may hold one (text written as polygons has
// empty members), and other readers draw such a file's other members, so the players leave the
// short members out and draw the rest.
#pragma once

#include <win32/WinTypes.h>

#include <vector>

namespace gdi {

// Removes the members of fewer than two points, with their points, from `points` and `counts`
// (whose sum is points.size()); false when no member is left to draw.
bool KeepDrawableMembers(std::vector<POINT>& points, std::vector<INT>& counts);

} // namespace gdi
