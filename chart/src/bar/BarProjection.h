// The projection of a three-dimensional bar chart: a cube of 2400 logical units on each axis
// (x along the categories, z along the series from the front, y up the values) turned and
// tilted by the chart's depth shifts and drawn with a height perspective.
#pragma once

#include <jvchart/Export.h>

#include <win32/WinTypes.h>

namespace jvchart {

constexpr int kCubeSide = 2400;

// The view of the cube: how far it is turned (fx, −1 to 1) and tilted (fy, 0 to sin 60°), and
// the device shifts these give over the box rectangle.
struct BarView {
    float fx = 0;
    float fy = 0;
    float q = 0; // fy / sin 60°: the strength of the height perspective
    float c60 = 0;
    int dx = 0;
    int dy = 0;
};

JVCHART_API BarView B3_CalcAngelsAndShifts(RECT rc, int shiftX, int shiftY);

// Origin and axis vectors in device units.
struct BarAxes {
    int ox = 0, oy = 0;
    int xx = 0, xy = 0;
    int zx = 0, zy = 0;
    int yx = 0, yy = 0;
};

// The axes of the cube in the box rectangle; `rise` lifts the far end of the x axis (or the
// origin) to show the floor in perspective, `shrink` shortens the floor's vertical extent.
JVCHART_API BarAxes B2_CalcCoordSystem(RECT rc, int rise, float shrink, float fy, int dx, int dy);

// The whole projection of one drawing.
class JVCHART_API BarProjection {
public:
    BarProjection(const BarView& view, const BarAxes& axes);

    // Builds the projection of a box rectangle as the 3D chart lays it out; `pixelsY` and
    // `pixelsX` are the device's pixels per logical inch (equal ones for a metafile).
    static BarProjection ForBox(RECT box, int shiftX, int shiftY, int pixelsY, int pixelsX);

    // The device point of (x, z, y) with its heights stretched for a depth fraction f (0 at
    // the nearest floor corner, 1 at the farthest).
    POINT B3_MkPhisImm(int x, int z, int y, float f) const;
    // The device point of (x, z, y), its depth fraction taken from where (x, z) lies on the
    // floor.
    POINT B3_MakePhisImm(int x, int z, int y) const;

    const BarView& View() const { return m_view; }
    const BarAxes& Axes() const { return m_axes; }

private:
    BarView m_view;
    BarAxes m_axes;
    // The floor corner nearest the viewer, and the device height from it to the farthest.
    int m_nearestY = 0;
    int m_depth = 0;
};

} // namespace jvchart
