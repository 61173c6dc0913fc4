// A side of an envelope shape: control points, the natural cubic spline through them, and the
// edits that mark it for solving again.
#include <envelope/DShapeSide.h>

#include "Truncate.h"

#include <envelope/DShape.h>
#include <jv32/Geometry.h>
#include <win32/Strings.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

// Holds one edge of a shape as a list of control points and turns it into a smooth curve. Setting
// or editing the points marks the side dirty; Solve then computes the second derivatives at the
// knots, and Evaluate combines points and derivatives into a position for t from 0 to 1. Solve
// must run after an edit and before Evaluate, or the curve is bent by the derivatives of the old
// points. A copy takes over the points alone and starts dirty.
DShapeSide::DShapeSide(const POINT* points, int count)
{
    SetPoints(points, count);
}

DShapeSide::DShapeSide(int x1, int y1, int x2, int y2, int count)
{
    SetLine(x1, y1, x2, y2, count);
}

DShapeSide::DShapeSide(const DShapeSide& other)
{
    SetPoints(other.m_aPoints.data(), other.m_nCount);
}

void DShapeSide::Resize(int count)
{
    m_nCount = count;
    m_aPoints.resize(count);
    m_aD2x.assign(count, 0.0);
    m_aD2y.assign(count, 0.0);
    m_bDirty = 1;
}

// A negative count, or a null pointer with a positive count, empties the side.
void DShapeSide::SetPoints(const POINT* points, int count)
{
    if (count < 0 || (count > 0 && !points))
        count = 0;
    if (count != m_nCount)
        Resize(count);
    std::copy(points, points + count, m_aPoints.begin());
    m_bDirty = 1;
}

void DShapeSide::SetLine(int x1, int y1, int x2, int y2, int count)
{
    if (count < 0)
        count = 0;
    if (count != m_nCount)
        Resize(count);
    // MulDiv rounds to nearest: 0 to 390 in 4 points steps through 0, 130, 260. A count of 1 skips
    // the loop, so the divisor is at least 1 here, and the side holds just (x2, y2).
    for (int i = 0; i + 1 < count; ++i)
        m_aPoints[i] = { x1 + MulDiv(x2 - x1, i, count - 1), y1 + MulDiv(y2 - y1, i, count - 1) };
    if (count > 0)
        m_aPoints[count - 1] = { x2, y2 }; // exactly, whatever the rounding of the steps
    m_bDirty = 1;
}

int DShapeSide::GetPoints(POINT* buffer) const
{
    if (buffer)
        std::copy(m_aPoints.begin(), m_aPoints.end(), buffer);
    return m_nCount;
}

// Returns 1 whenever the side was dirty, even with too few points to solve, because the shape's
// Recalc resamples the outline on that answer.
int DShapeSide::Solve()
{
    if (!m_bDirty)
        return 0;
    m_bDirty = 0;
    const int n = m_nCount;
    std::fill(m_aD2x.begin(), m_aD2x.end(), 0.0);
    std::fill(m_aD2y.begin(), m_aD2y.end(), 0.0);
    if (n < 3)
        return 1; // no inner knots: straight segments
    // Natural spline on knots 0 ... n-1: M(i-1) + 4M(i) + M(i+1) = 6D(i), M at both ends 0,
    // solved by one forward sweep that keeps the eliminated factors in w, then back substitution.
    std::vector<double> w(n, 0.0);
    // For y values 0, -60, -60, 0 both second differences are 60: the sweep gives 90 and 72 with
    // w[1] = -0.25, and back substitution turns the 90 into 90 - 0.25 * 72 = 72.
    for (int i = 1; i <= n - 2; ++i) {
        const double a = 2.0 / (w[i - 1] + 4.0);
        w[i] = -a / 2.0;
        const double dx = static_cast<double>(static_cast<int64_t>(m_aPoints[i + 1].x) + m_aPoints[i - 1].x
            - 2 * static_cast<int64_t>(m_aPoints[i].x));
        const double dy = static_cast<double>(static_cast<int64_t>(m_aPoints[i + 1].y) + m_aPoints[i - 1].y
            - 2 * static_cast<int64_t>(m_aPoints[i].y));
        m_aD2x[i] = 3.0 * a * (dx - m_aD2x[i - 1] / 6.0);
        m_aD2y[i] = 3.0 * a * (dy - m_aD2y[i - 1] / 6.0);
    }
    // The entry at n - 2 is already final, as its right neighbour is the zero end.
    for (int i = n - 3; i >= 0; --i) {
        m_aD2x[i] = w[i] * m_aD2x[i + 1] + m_aD2x[i];
        m_aD2y[i] = w[i] * m_aD2y[i + 1] + m_aD2y[i];
    }
    return 1;
}

POINT DShapeSide::Evaluate(double t) const
{
    const int n = m_nCount;
    if (n == 0)
        return { 0, 0 };
    if (n == 1)
        return m_aPoints[0];
    const double s = t * (n - 1);
    auto along = [&](auto coord, const std::vector<double>& m) {
        if (s >= n - 1) {
            // Past the last knot the spline goes on along its end tangent.
            const double last = coord(n - 1);
            return envelope::TruncToInt(last + (s - (n - 1)) * (last - coord(n - 2) + m[n - 2] / 6.0));
        }
        // A t below 0 stays in segment 0 with a negative u, so the first cubic piece is continued
        // there, not a straight tangent.
        const int k = std::max(0, static_cast<int>(std::floor(s)));
        const double u = s - k;
        const double a = 1.0 - u;
        return envelope::TruncToInt(u * (coord(k + 1) + (u * u - 1.0) / 6.0 * m[k + 1])
            + a * (coord(k) + (a * a - 1.0) / 6.0 * m[k]));
    };
    return { along([&](int i) { return static_cast<double>(m_aPoints[i].x); }, m_aD2x),
        along([&](int i) { return static_cast<double>(m_aPoints[i].y); }, m_aD2y) };
}

void DShapeSide::Offset(int dx, int dy)
{
    if (dx == 0 && dy == 0)
        return;
    for (POINT& pt : m_aPoints) {
        pt.x += dx;
        pt.y += dy;
    }
    // A shift leaves the second derivatives as they were, but the outline samples taken from this
    // side are now out of date.
    m_bDirty = 1;
}

void DShapeSide::OffsetBack(int dx, int dy)
{
    Offset(-dx, -dy);
}

BOOL DShapeSide::MovePoints(int dx, int dy, DWORD mask)
{
    if (dx == 0 && dy == 0)
        return FALSE;
    BOOL moved = FALSE;
    // Mask bits past the last point are ignored, so the shape can pass its whole mask shifted,
    // without trimming it to this side.
    for (int j = 0; j < m_nCount && j < 32; ++j) {
        if (mask & (1u << j)) {
            m_aPoints[j].x += dx;
            m_aPoints[j].y += dy;
            moved = TRUE;
        }
    }
    if (moved)
        m_bDirty = 1;
    return moved;
}

// Gives the bit of the first point whose half-open square holds (x, y), or 0. With tolerance 3 a
// point at 0 covers -3 to 2; tolerance 0 matches nothing.
DWORD DShapeSide::HitTest(int x, int y, int tolerance) const
{
    for (int j = 0; j < m_nCount && j < 32; ++j) {
        // In 64 bits, so that a point near the end of the range cannot overflow the square.
        const int64_t px = m_aPoints[j].x, py = m_aPoints[j].y;
        if (x >= px - tolerance && x < px + tolerance && y >= py - tolerance && y < py + tolerance)
            return 1u << j;
    }
    return 0;
}

void DShapeSide::MapRect(const RECT* from, const RECT* to)
{
    if (m_nCount == 0)
        return;
    MapPoints(from, to, m_aPoints.data(), m_nCount);
    m_bDirty = 1;
}

// WarpPoints reads the envelope's outline as it stands, so the caller must bring that up to date
// with Recalc first.
void DShapeSide::WarpShape(const RECT* source, DShape* envelope)
{
    envelope->WarpPoints(*source, m_aPoints.data(), m_nCount);
    m_bDirty = 1;
}
