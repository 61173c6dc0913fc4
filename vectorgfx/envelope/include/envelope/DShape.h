// The envelope shape: a closed outline of four curved sides into which drawings are warped. The
// class is compiled into every library that takes shapes from its host, so a library reaches a
// shape it did not make only through the virtual operations, whose order is fixed.
#pragma once

#include <chunkio32/DRIFF.h>
#include <classlib/Archive.h>
#include <classlib/Dc.h>
#include <classlib/Object.h>

class CDumpContext;

// Side codes of SetSidePoints, GetPointIndex and GetPointMask.
enum : UINT {
    SHAPE_SIDE_TOP = 1,
    SHAPE_SIDE_RIGHT = 2,
    SHAPE_SIDE_BOTTOM = 3,
    SHAPE_SIDE_LEFT = 4,
    SHAPE_SIDES_ALL = 5,
    SHAPE_WHOLE = 6,
};

// The whole-shape point mask (GetPointMask of SHAPE_WHOLE).
constexpr DWORD SHAPE_MASK_WHOLE = 0x80000000u;

class DShape : public CObject {
    DECLARE_DYNAMIC(DShape)
public:
    // The outline: 39 samples per side, clockwise from the top-left corner (top 0-38, right
    // 39-77, bottom 78-116, left 117-156), the last closing it at the top-left corner. For
    // warping each side is read as 40 samples sharing its ends with its neighbours.
    static constexpr int kSideSamples = 40;
    static constexpr int kOutlinePoints = 4 * (kSideSamples - 1) + 1;
    static constexpr int kControlPoints = 12;
    // Control points and the first one again, as GetPoints writes them.
    static constexpr int kPointList = kControlPoints + 1;

    ~DShape() override = default;

    // The archive form: magic, byte count, the control points as 32-bit x and y.
    void Serialize(CArchive& ar) override;
    virtual void AssertValid() const { }
    virtual void Dump(CDumpContext&) const { }

    virtual void CopyShape(DShape* source);
    virtual void SetSidePoints(POINT* points, UINT side) = 0;
    virtual void SetPoints(POINT* points) = 0;
    virtual int SetCorners(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) = 0;
    virtual int SetFromRect(int left, int top, int right, int bottom) = 0;
    // Kept for its place in the order of the operations: it does nothing.
    virtual void Reserved() { }
    virtual void Recalc() { }
    virtual BOOL Draw(CDC* dc, RECT* target, BOOL fill) = 0;
    virtual void DrawHandles(CDC* dc, RECT* target) = 0;
    virtual int GetPoints(POINT* buffer) = 0;
    virtual int GetPointIndex(int, UINT) { return 0; }
    virtual DWORD GetPointMask(int, UINT) { return 0; }
    virtual DWORD HitTest(int, int, int) { return 0; }
    // Three entries with one effect, each keeping its place in the order.
    virtual BOOL MovePoints(int, int, DWORD) { return FALSE; }
    virtual BOOL MovePointsByMask(int, int, DWORD) { return FALSE; }
    virtual BOOL MoveMaskedPoints(int, int, DWORD) { return FALSE; }
    // Kept for their places in the order of the operations: they answer 0.
    virtual int ReservedPair1(int, int) { return 0; }
    virtual int ReservedPair2(int, int) { return 0; }
    virtual int ReservedPair3(int, int) { return 0; }
    // Two entries each with one effect, each keeping its place in the order.
    virtual void Offset(int, int) { }
    virtual void OffsetBy(int, int) { }
    virtual void OffsetBack(int, int) { }
    virtual void OffsetBackBy(int, int) { }
    virtual void FlipVertical() { }
    virtual void FlipHorizontal() { }
    virtual void WarpShape(RECT*, DShape*) { }
    virtual void WarpShape(DShape*) { }
    virtual void FitToRect(RECT*) { }
    virtual void MapRect(RECT*, RECT*) { }
    // A new shape of the same kind made by copying this one, or null; the caller deletes it.
    virtual DShape* Duplicate() = 0;

    // Warps points given in the source rectangle through the outline, in place; nothing for an
    // empty source, null points or a count <= 0. Returns the pointer past the last point
    // written (the array itself when nothing was done).
    POINT* WarpPoints(RECT source, POINT* points, int count) const;
    // The same for 16-bit points, results cut to 16 bits. The source may be mirrored; a source
    // without width or height leaves the points as they are.
    POINTS* WarpPoints(RECT source, POINTS* points, int count) const;

    // Compare the outlines exactly, as they stand.
    bool operator==(const DShape& other) const;
    bool operator!=(const DShape& other) const { return !(*this == other); }
    BOOL GetBoundRect(RECT* rect);
    // The mean of the outline points as it stands, truncated.
    POINT GetCenter() const;
    // Inside the outline by the even-odd rule.
    BOOL PtInShape(int x, int y);
    BOOL CompareShape(DShape* other, int tolerance);

    // Block "ShPt": the 13-point list. Open reads it when present and always answers 1; Save
    // answers 0 for a shape without control points.
    BOOL Open(DRIFF& riff);
    BOOL Save(DRIFF& riff);

    int m_bValid = 0;
    POINT m_ptOutline[kOutlinePoints] = {};

protected:
    DShape() = default;
    DShape(const DShape&) = default;
};
