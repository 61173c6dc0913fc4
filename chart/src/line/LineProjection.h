// The projection of a line chart: data points into a virtual cube (x and y from -2000 to 2000,
// z across the series' depth), the cube turned, tilted and seen in perspective, and the
// perspective points mapped onto the device context.
#pragma once

#include <jvchart/Export.h>

#include <win32/WinTypes.h>

namespace jvchart {

inline constexpr int kVirtualHalf = 2000;

struct POINT3 {
    int x;
    int y;
    int z;
};

// The view of the box: turn -3 to 15 and tilt -1 (flat) to 3, in steps of 7.5 degrees, and the
// half depth of the box in virtual units.
struct GRAPHSTRUCT {
    int seriesShown = -1;
    int turn = 0;
    int tilt = -1;
    int plainView = -1;
    int depth = 200;
};

// The view a drawing takes from the shifts it draws with (turn from 100 - the stored shfx).
JVCHART_API GRAPHSTRUCT InitGraphStruct(int turnShift, int tiltShift, int depthShift);

// Where perspective units land on the context: X' = left + width (X - minX) / boxWidth, and
// likewise for y.
struct DrawArgs {
    int left = 0;
    int top = 0;
    int width = 1;
    int height = 1;
    int minX = 0;
    int minY = 0;
    int boxWidth = 1;
    int boxHeight = 1;
};

JVCHART_API void LC_GetVirtualVertices(int depth, POINT3 corners[8]);
// Corners A, B, C, D of the three walls; wall k is the quadrilateral A, B, D, C.
JVCHART_API void LC_GetWallsPoints(int turn, int tilt, int a[3], int b[3], int c[3], int d[3]);
JVCHART_API void LC_VirtualToPerspec(int turn, int tilt, const POINT3* in, POINT* out, int count);
JVCHART_API void LC_PerspecToDevice(const DrawArgs& args, POINT* points, int count);

struct GraphBox {
    int minX = 0;
    int maxX = 0;
    int minY = 0;
    int maxY = 0;
    int width = 0;
    int height = 0;
};
JVCHART_API GraphBox LC_CountGraphBox(int turn, int tilt, int depth);

JVCHART_API POINT3 LC_MiddlePoint3(const POINT3& from, const POINT3& to, int num, int den);
JVCHART_API POINT LC_MiddlePoint(const POINT& from, const POINT& to, int num, int den);
// Puts a projected point back onto the straight projected edge from-to.
JVCHART_API void LC_CorrectMiddlePoint(const POINT& from, const POINT& to, POINT& point);

// One virtual point projected and mapped onto the context.
POINT ToDevice(const GRAPHSTRUCT& view, const DrawArgs& args, const POINT3& point);

} // namespace jvchart
