// The projection of a line chart.
#include "LineProjection.h"

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace jvchart {

namespace {

// Sines of 7.5 degrees times -3 .. 15, six significant digits, as the view tables hold them.
constexpr double kSineOfStep[19] = { -0.382683, -0.258819, -0.130526, 0, 0.130526, 0.258819, 0.382683, 0.5,
    0.608761, 0.707107, 0.793353, 0.866025, 0.92388, 0.965926, 0.991445, 1, 0.991445, 0.965926, 0.92388 };
constexpr double kCos45 = 0.707107;
constexpr double kCos30 = 0.866025;

double SineOf(int step)
{
    // The table begins at step -3, so the index is shifted by 3: step 0 reads entry 3, which is 0.
    // The clamp keeps every index inside it.
    return kSineOfStep[std::clamp(step, -3, 15) + 3];
}
// cos(7.5 t) = sin(7.5 (12 - t)), inside the table for every t from -3 to 15.
double CosineOf(int step)
{
    return SineOf(12 - std::clamp(step, -3, 15));
}

int Truncated(double value)
{
    // Converting a double outside the int range is undefined, so the value is held inside that
    // range first.
    return static_cast<int>(std::clamp(value, -2.0e9, 2.0e9));
}

} // namespace

GRAPHSTRUCT InitGraphStruct(int turnShift, int tiltShift, int depthShift)
{
    // Round half down: the integer part, plus 1 when the fraction is above one half.
    auto rounded = [](int numerator, int denominator) {
        const int whole = numerator / denominator;
        return whole + (2 * (numerator % denominator) > denominator ? 1 : 0);
    };
    GRAPHSTRUCT view;
    // The integer division comes before the multiplication, so depth moves in jumps of 300: shifts
    // 1 to 16 give 200, 50 gives 1100, 100 gives 2000.
    view.depth = depthShift < 1 ? 200 : (6 * std::min(depthShift, 100) / 100) * 300 + 200;
    // Shifts up to 12 still round to 0 and stay flat at -1; 13 gives 52/100, rounded to 1, hence
    // tilt 0.
    view.tilt = tiltShift < 1 ? -1 : rounded(4 * std::min(tiltShift, 100), 100) - 1;
    // Turn only takes multiples of 3. Shift 50 gives 6, while 25 is exactly 1.5, rounds down to 1
    // and gives 0.
    view.turn = turnShift < 1 ? -3 : rounded(6 * std::min(turnShift, 100), 100) * 3 - 3;
    view.seriesShown = -1;
    view.plainView = view.depth == 2000 && view.tilt == -1 && view.turn == 12 ? 0 : -1;
    return view;
}

void LC_GetVirtualVertices(int depth, POINT3 corners[8])
{
    // The index works as three bits: 1 selects +x, 2 selects +y, 4 selects +z. Corner 5 is
    // therefore (2000, -2000, depth). The wall tables depend on this numbering.
    for (int i = 0; i < 8; ++i)
        corners[i] = { (i % 2) ? kVirtualHalf : -kVirtualHalf, (i % 4 >= 2) ? kVirtualHalf : -kVirtualHalf,
            i >= 4 ? depth : -depth };
}

void LC_GetWallsPoints(int turn, int tilt, int a[3], int b[3], int c[3], int d[3])
{
    // Each table is read by column: entry k of a, b, c and d makes wall k. In kBelow6, column 0 is
    // corners 0, 1, 4, 5, the floor at y = -2000.
    struct Walls {
        int a[3], b[3], c[3], d[3];
    };
    constexpr Walls kFlat { { 0, 0, 1 }, { 1, 2, 3 }, { 2, 1, 0 }, { 3, 3, 2 } };
    constexpr Walls kBelow6 { { 0, 4, 1 }, { 1, 6, 3 }, { 4, 5, 5 }, { 5, 7, 7 } };
    constexpr Walls kAt6 { { 0, 0, 1 }, { 1, 2, 3 }, { 4, 4, 5 }, { 5, 6, 7 } };
    constexpr Walls kAbove6 { { 0, 0, 5 }, { 1, 2, 7 }, { 4, 4, 4 }, { 5, 6, 6 } };
    const Walls& walls = tilt < 0 ? kFlat : turn < 6 ? kBelow6 : turn == 6 ? kAt6 : kAbove6;
    for (int k = 0; k < 3; ++k)
        a[k] = walls.a[k], b[k] = walls.b[k], c[k] = walls.c[k], d[k] = walls.d[k];
}

void LC_VirtualToPerspec(int turn, int tilt, const POINT3* in, POINT* out, int count)
{
    for (int i = 0; i < count; ++i) {
        double x = in[i].x, y = in[i].y, z = in[i].z;
        // A flat view drops z and ignores the turn; y is negated because device y grows downwards.
        if (tilt < 0) {
            out[i] = { in[i].x, -in[i].y };
            continue;
        }
        if (turn != 0) {
            const double s = SineOf(turn), c = CosineOf(turn);
            // Kept in a temporary because the new z still needs the old x.
            const double turnedX = x * c + z * s;
            z = z * c - x * s;
            x = turnedX;
        }
        if (tilt != 0) {
            const double s = SineOf(tilt), c = CosineOf(tilt);
            // The tilt turns y against u, the diagonal of x and z that points into the depth. The
            // other diagonal, w, is the rotation axis and stays unchanged.
            const double u = (x + z) * kCos45, w = (x - z) * kCos45;
            const double tiltedY = y * c + u * s;
            const double tiltedU = u * c - y * s;
            y = tiltedY;
            x = (w + tiltedU) * kCos45;
            z = (tiltedU - w) * kCos45;
        }
        // Both factors come from the unscaled x + z, so they must be computed before x and z
        // change. Larger sums lie farther away and shrink: 2000 gives 0.9 across and 0.875 for
        // height.
        const double s = (20000 - (x + z)) / 20000, r = (16000 - (x + z)) / 16000;
        x *= s, z *= s, y *= r;
        out[i] = { Truncated((x - z) * kCos30 + 0.5), Truncated(-(x + z) * 0.5 - y + 0.5) };
    }
}

void LC_PerspecToDevice(const DrawArgs& args, POINT* points, int count)
{
    // MulDiv returns -1 for a zero divisor, so an empty box extent is replaced by 1.
    const int boxWidth = args.boxWidth != 0 ? args.boxWidth : 1;
    const int boxHeight = args.boxHeight != 0 ? args.boxHeight : 1;
    for (int i = 0; i < count; ++i) {
        points[i].x = args.left + MulDiv(args.width, points[i].x - args.minX, boxWidth);
        points[i].y = args.top + MulDiv(args.height, points[i].y - args.minY, boxHeight);
    }
}

GraphBox LC_CountGraphBox(int turn, int tilt, int depth)
{
    POINT3 corners[8];
    POINT projected[8];
    LC_GetVirtualVertices(depth, corners);
    LC_VirtualToPerspec(turn, tilt, corners, projected, 8);
    // The extremes start inverted so that the first corner replaces them. A flat view ends with
    // -2000 to 2000 and a width and height of 4000.
    GraphBox box { 32767, -32767, 32767, -32767, 0, 0 };
    for (const POINT& p : projected) {
        box.minX = std::min<int>(box.minX, p.x);
        box.maxX = std::max<int>(box.maxX, p.x);
        box.minY = std::min<int>(box.minY, p.y);
        box.maxY = std::max<int>(box.maxY, p.y);
    }
    box.width = box.maxX - box.minX;
    box.height = box.maxY - box.minY;
    return box;
}

POINT3 LC_MiddlePoint3(const POINT3& from, const POINT3& to, int num, int den)
{
    return { from.x + MulDiv(to.x - from.x, num, den), from.y + MulDiv(to.y - from.y, num, den),
        from.z + MulDiv(to.z - from.z, num, den) };
}

POINT LC_MiddlePoint(const POINT& from, const POINT& to, int num, int den)
{
    return { from.x + MulDiv(to.x - from.x, num, den), from.y + MulDiv(to.y - from.y, num, den) };
}

void LC_CorrectMiddlePoint(const POINT& from, const POINT& to, POINT& point)
{
    if (from.x == to.x && from.y == to.y)
        return;
    // Measuring along the longer axis keeps the divisor nonzero and the rounding small. From (0,
    // 0) to (100, 50), the point (40, 23) has fraction 4000 and moves to (40, 20).
    const bool alongX = std::abs(to.x - from.x) > std::abs(to.y - from.y);
    const int fraction = alongX ? MulDiv(10000, point.x - from.x, to.x - from.x)
                                : MulDiv(10000, point.y - from.y, to.y - from.y);
    point = LC_MiddlePoint(from, to, fraction, 10000);
}

POINT ToDevice(const GRAPHSTRUCT& view, const DrawArgs& args, const POINT3& point)
{
    POINT out {};
    // Projection must come first, since the mapping expects perspective units measured against the
    // box in args.
    LC_VirtualToPerspec(view.turn, view.tilt, &point, &out, 1);
    LC_PerspecToDevice(args, &out, 1);
    return out;
}

} // namespace jvchart
