// How near to an object's or a table's edge, in device pixels, a point takes the edge, and how far
// their drawn edges and handles reach; each view turns it into its own logical units.
#pragma once

namespace richtext {

constexpr int kEdgeTolerancePixels = 4;

} // namespace richtext
