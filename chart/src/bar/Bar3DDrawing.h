// The drawing of a three-dimensional bar chart: the box of floor, side wall and back wall with
// their grids, the value scale, the category labels and one solid per series and category.
#pragma once

#include "BarFrame.h"
#include "BarProjection.h"
#include "BarScale.h"

#include <initializer_list>

namespace jvchart {

// The whole 3D chart in the chart rectangle.
void B_Paint3D(BarFrame& frame, RECT rc, const BarValueScale& scale);

// A point of the cube as (x, z, y).
struct CubePoint {
    int x, z, y;
};

// Draws what a 3D drawing needs: its frame and its projection.
struct Bar3DScene {
    const BarFrame& frame;
    const BarProjection& projection;

    POINT At(CubePoint pt) const { return projection.B3_MakePhisImm(pt.x, pt.z, pt.y); }
    // The polygon through the cube points with the current pen and brush.
    void Polygon(std::initializer_list<CubePoint> points) const;
    void Polyline(std::initializer_list<CubePoint> points) const;
};

void B3_DrawWalls(const Bar3DScene& scene);
void B3_DrawGrids(const Bar3DScene& scene);
// Every solid, back to front, on a scale whose top is `scaleTop`.
void B3_DrawBars(const Bar3DScene& scene, double scaleTop);

} // namespace jvchart
