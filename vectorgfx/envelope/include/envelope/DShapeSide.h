// One side of an envelope shape: its control points and the natural cubic spline through them.
#pragma once

#include <win32/WinTypes.h>

#include <vector>

class DShape;

class DShapeSide {
public:
    DShapeSide() = default;
    DShapeSide(const POINT* points, int count);
    // A straight line from (x1, y1) to (x2, y2) in `count` evenly spaced points.
    DShapeSide(int x1, int y1, int x2, int y2, int count);
    DShapeSide(const DShapeSide& other);
    DShapeSide& operator=(const DShapeSide&) = delete;

    void SetPoints(const POINT* points, int count);
    void SetLine(int x1, int y1, int x2, int y2, int count);
    // Writes the control points when a buffer is given; answers their number.
    int GetPoints(POINT* buffer) const;

    // Solves the spline when the points changed since the last solve: 1 when it did, else 0.
    int Solve();
    // The spline at t (0 at the first control point, 1 at the last), truncated toward zero.
    POINT Evaluate(double t) const;

    void Offset(int dx, int dy);
    void OffsetBack(int dx, int dy);
    // Moves point j when bit j of the mask is set; TRUE when any point moved.
    BOOL MovePoints(int dx, int dy, DWORD mask);
    // 1 << j for the first point j whose square of half-width `tolerance` holds (x, y), else 0.
    DWORD HitTest(int x, int y, int tolerance) const;
    void MapRect(const RECT* from, const RECT* to);
    // Warps the control points from the source rectangle through the envelope's outline.
    void WarpShape(const RECT* source, DShape* envelope);

    int m_bDirty = 1;
    int m_nCount = 0;
    std::vector<POINT> m_aPoints;
    std::vector<double> m_aD2x;
    std::vector<double> m_aD2y;

private:
    void Resize(int count);
};
