// The envelope shape whose four sides are natural cubic splines through four control points each.
#pragma once

#include <envelope/DShape.h>
#include <envelope/DShapeSide.h>

#include <memory>

class DShapeSpline : public DShape {
    DECLARE_DYNAMIC(DShapeSpline)
public:
    // Four sides without points: set the points before any other use.
    DShapeSpline();
    DShapeSpline(int left, int top, int right, int bottom);
    DShapeSpline(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    // From the 12 control points P0 ... P11, clockwise from the top-left corner.
    explicit DShapeSpline(POINT* points);
    // Copies the control points; the outline is solved anew.
    DShapeSpline(const DShapeSpline& other);
    DShapeSpline& operator=(const DShapeSpline&) = delete;
    ~DShapeSpline() override;

    void CopyShape(DShape* source) override;
    void SetSidePoints(POINT* points, UINT side) override;
    void SetPoints(POINT* points) override;
    int SetCorners(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) override;
    int SetFromRect(int left, int top, int right, int bottom) override;
    void Recalc() override;
    BOOL Draw(CDC* dc, RECT* target, BOOL fill) override;
    void DrawHandles(CDC* dc, RECT* target) override;
    int GetPoints(POINT* buffer) override;
    int GetPointIndex(int index, UINT side) override;
    DWORD GetPointMask(int index, UINT side) override;
    DWORD HitTest(int x, int y, int tolerance) override;
    BOOL MovePoints(int dx, int dy, DWORD mask) override;
    BOOL MovePointsByMask(int dx, int dy, DWORD mask) override { return MovePoints(dx, dy, mask); }
    BOOL MoveMaskedPoints(int dx, int dy, DWORD mask) override { return MovePoints(dx, dy, mask); }
    void Offset(int dx, int dy) override;
    void OffsetBy(int dx, int dy) override { Offset(dx, dy); }
    void OffsetBack(int dx, int dy) override;
    void OffsetBackBy(int dx, int dy) override { OffsetBack(dx, dy); }
    void FlipVertical() override;
    void FlipHorizontal() override;
    void WarpShape(RECT* source, DShape* envelope) override;
    void WarpShape(DShape* envelope) override;
    void FitToRect(RECT* target) override;
    void MapRect(RECT* from, RECT* to) override;
    DShape* Duplicate() override;

    std::unique_ptr<DShapeSide> m_pTop;
    std::unique_ptr<DShapeSide> m_pRight;
    std::unique_ptr<DShapeSide> m_pBottom;
    std::unique_ptr<DShapeSide> m_pLeft;

private:
    DShapeSide* Side(int k) const;
    // The outline's bounding rectangle after Recalc.
    RECT OutlineBounds();
    void MapSides(const RECT* from, const RECT* to);
};
