// Rectangles, points, point lists and lengths: aspect fitting, scaling, mapping between
// rectangles, containment and equality tests, bounding boxes, a cubic Bezier, and conversion of
// lengths between device pixels and millimetres, centimetres and inches. Sides of a rectangle
// may come in either order unless said otherwise; integer results are 1 for done or true.
#pragma once

#include <jv32/Export.h>
#include <win32/WinTypes.h>

enum MeasureUnit { MU_PIXELS = 0, MU_MILLIMETERS = 1, MU_CENTIMETERS = 2, MU_INCHES = 3 };

// Aspect-fitting flags: 0x20 shrinks the long side instead of growing the short one; a change
// of height moves only the bottom (8) or only the top (0x10), else both by half; a change of
// width moves only the right (2) or only the left (4), else both by half.
// Fits the rectangle to width : height = cx : cy; 0 when it already fits within a unit or the
// ratio is degenerate.
JV32_API int SetRectAspect(RECT* rect, int cx, int cy, unsigned flags);
JV32_API int SetRectFloatAspect(RECT* rect, double ratio, unsigned flags);
// `value` scaled by the device's pixel aspect and the mapping aspect that flags choose.
JV32_API float AdjustAspect(HDC dc, float value, RECT* r1, RECT* r2, int flags);
// Greatest common divisor, positive; 0 when a or b is 0.
JV32_API int CommonDivisor(int a, int b);

// Writes `count` inner points of the cubic with control points p[-1], p[0], p[1], p[2]; the
// top bit of p[0].x and p[1].x is a flag and ignored. Returns the pointer past the last point.
JV32_API POINT* Bezier(POINT* p, POINT* out, unsigned short count);
// Inside by the even-odd rule; a repeated closing point is allowed.
JV32_API int IsPointInPoly(POINT point, POINT* poly, int n);
// Inside with both edges included.
JV32_API int IsPointInRect(RECT rect, POINT point);
JV32_API int IsAllPointsInRect(RECT* rect, POINT* points, int n);
JV32_API int IsAnyPointsInRect(RECT* rect, POINT* points, int n);
// The two rectangles overlap with a non-empty intersection.
JV32_API int IsRectIntersect(RECT* a, RECT* b);
// The closed point list (its last point closing it) traces the rectangle.
JV32_API int IsRectPoints(RECT* rect, POINT* points, int n);
JV32_API int EqualPoly(POINT* a, POINT* b, int n);
// Equal within a relative tolerance; tolerance <= 0 compares exactly.
JV32_API int ComparePoly(POINT* a, POINT* b, int n, int tolerance);
// Bounding rectangle with right and bottom on the last point; 0 for n < 1.
JV32_API int SetBoundRect(RECT* out, POINT* points, int n);
JV32_API int SizeRect(RECT* rect);
// Places a copy of `source` diagonally next to it, within `bounds` when given.
JV32_API int DoubleRect(RECT* out, RECT* source, RECT* bounds);
JV32_API int SizingRect(RECT* rect, int kx, int ky);
JV32_API int SizingRectEx(RECT* rect, float k);
JV32_API int SizingRectEx(RECT* rect, float kx, float ky);

// Map points or sizes from one rectangle's coordinates to another's, in place; each returns the
// pointer past the last element. A zero-sized source axis maps everything onto the target's
// origin on that axis.
JV32_API POINT* MapPoints(const RECT* from, const RECT* to, POINT* points, int n);
JV32_API POINTS* MapPoints(const RECT* from, const RECT* to, POINTS* points, int n);
// As MapPoints, keeping the top bit of each x as a flag.
JV32_API POINT* MapPointsEx(const RECT* from, const RECT* to, POINT* points, int n);
JV32_API SIZE* MapSize(const RECT* from, const RECT* to, SIZE* sizes, int n);
JV32_API POINTS* MapSize(const RECT* from, const RECT* to, POINTS* sizes, int n);
JV32_API int* MapDist(int from, int to, int* lengths, int n);
JV32_API short* MapDist(int from, int to, short* lengths, int n);

// Turning-point detector over a stream of points (index 0 starts it, 1 clears the directions):
// 1 when y turned, -1 when x turned, else 0.
JV32_API int localextr(int x, int y, int index);

// Converts lengths in place from `source` to `target` units along one axis. The integer form
// keeps precision by scaling and returns the factor by which the stored values exceed the
// target unit; 0 and 1 both mean exact, so 0 is also what a failure (no device context for a
// pixel conversion, an unknown unit, equal units) returns.
JV32_API int ConvertUnits(HDC dc, int vertical, int* values, int n, MeasureUnit target, MeasureUnit source);
JV32_API void ConvertUnits(
    HDC dc, int vertical, float* values, int n, MeasureUnit target, MeasureUnit source);
