// CPoint, CSize and CRect: the platform's point, size and rectangle records with the class
// library's members and operators. They need no window.
#pragma once

#include <pravane/gdi/Rects.h>
#include <win32/WinTypes.h>

// Adds constructors and arithmetic to the plain SIZE, POINT and RECT records by deriving from them
// without adding fields, so an object can be passed wherever the record is expected. Points and
// sizes combine by type: a size moves a point, and the difference of two points is a size. CRect
// builds on both, sends its moves through OffsetRect and its growing and shrinking through the
// four-value InflateRect, and leaves basic tests to the gdi helpers. Edges are stored as given, so
// a rectangle may be inverted until NormalizeRect is called.
class CPoint;
class CRect;

class CSize : public SIZE {
public:
    CSize()
        : SIZE { 0, 0 }
    {
    }
    CSize(int initCX, int initCY)
        : SIZE { initCX, initCY }
    {
    }
    CSize(SIZE initSize)
        : SIZE(initSize)
    {
    }
    // Explicit, so that a position is not taken for an extent by accident.
    explicit CSize(POINT initPt)
        : SIZE { initPt.x, initPt.y }
    {
    }
    // Low word cx, high word cy, each a signed 16-bit value.
    explicit CSize(DWORD dwSize)
        : SIZE { (SHORT)LOWORD(dwSize), (SHORT)HIWORD(dwSize) }
    {
    }

    // Same-class overloads keep C++20's reversed comparisons from competing with these.
    BOOL operator==(SIZE size) const { return cx == size.cx && cy == size.cy; }
    BOOL operator!=(SIZE size) const { return !(*this == size); }
    // The cast to SIZE selects the overload above; without it this operator would call itself
    // without end.
    BOOL operator==(const CSize& size) const { return *this == static_cast<SIZE>(size); }
    BOOL operator!=(const CSize& size) const { return !(*this == size); }
    // Returns nothing, so the compound assignments cannot be chained or used inside an expression.
    void operator+=(SIZE size)
    {
        cx += size.cx;
        cy += size.cy;
    }
    void operator-=(SIZE size)
    {
        cx -= size.cx;
        cy -= size.cy;
    }
    CSize operator+(SIZE size) const { return CSize(cx + size.cx, cy + size.cy); }
    CSize operator-(SIZE size) const { return CSize(cx - size.cx, cy - size.cy); }
    CSize operator-() const { return CSize(-cx, -cy); }
};

class CPoint : public POINT {
public:
    CPoint()
        : POINT { 0, 0 }
    {
    }
    CPoint(int initX, int initY)
        : POINT { initX, initY }
    {
    }
    CPoint(POINT initPt)
        : POINT(initPt)
    {
    }
    explicit CPoint(SIZE initSize)
        : POINT { initSize.cx, initSize.cy }
    {
    }
    // Low word x, high word y, each a signed 16-bit value (a message's lParam).
    explicit CPoint(DWORD dwPoint)
        : POINT { (SHORT)LOWORD(dwPoint), (SHORT)HIWORD(dwPoint) }
    {
    }

    void Offset(int xOffset, int yOffset)
    {
        x += xOffset;
        y += yOffset;
    }
    void Offset(POINT point) { Offset(point.x, point.y); }
    void Offset(SIZE size) { Offset(size.cx, size.cy); }

    BOOL operator==(POINT point) const { return x == point.x && y == point.y; }
    BOOL operator!=(POINT point) const { return !(*this == point); }
    // The cast selects the POINT overload, as in CSize, and so prevents endless recursion.
    BOOL operator==(const CPoint& point) const { return *this == static_cast<POINT>(point); }
    BOOL operator!=(const CPoint& point) const { return !(*this == point); }
    void operator+=(SIZE size) { Offset(size); }
    void operator-=(SIZE size) { Offset(-size.cx, -size.cy); }
    void operator+=(POINT point) { Offset(point); }
    void operator-=(POINT point) { Offset(-point.x, -point.y); }
    CPoint operator+(SIZE size) const { return CPoint(x + size.cx, y + size.cy); }
    CPoint operator-(SIZE size) const { return CPoint(x - size.cx, y - size.cy); }
    CPoint operator+(POINT point) const { return CPoint(x + point.x, y + point.y); }
    // The distance between two points is a size, not a point: (10, 8) - (4, 3) gives cx 6, cy 5.
    // Subtracting a SIZE instead gives a moved point.
    CSize operator-(POINT point) const { return CSize(x - point.x, y - point.y); }
    CPoint operator-() const { return CPoint(-x, -y); }
};

class PLATFORM_API CRect : public RECT {
public:
    CRect()
        : RECT { 0, 0, 0, 0 }
    {
    }
    CRect(int l, int t, int r, int b)
        : RECT { l, t, r, b }
    {
    }
    CRect(const RECT& srcRect)
        : RECT(srcRect)
    {
    }
    // The pointer is dereferenced at once and must not be null.
    CRect(LPCRECT lpSrcRect)
        : RECT(*lpSrcRect)
    {
    }
    // The size is added to the corner: point (10, 20) with size (30, 40) gives the edges 10, 20,
    // 40, 60.
    CRect(POINT point, SIZE size)
        : RECT { point.x, point.y, point.x + size.cx, point.y + size.cy }
    {
    }
    // The corners are stored unsorted; call NormalizeRect if they may come in the wrong order, as
    // from a mouse drag up or to the left.
    CRect(POINT topLeft, POINT bottomRight)
        : RECT { topLeft.x, topLeft.y, bottomRight.x, bottomRight.y }
    {
    }

    int Width() const { return gdi::Width(*this); }
    int Height() const { return gdi::Height(*this); }
    CSize Size() const { return CSize(Width(), Height()); }
    // The corners as points inside the record, so that `rc.TopLeft() = pt` moves a corner.
    CPoint& TopLeft() { return *reinterpret_cast<CPoint*>(&left); }
    // Relies on right and bottom lying side by side in RECT in the order of x and y, and on CPoint
    // adding neither fields nor virtual functions to POINT.
    CPoint& BottomRight() { return *reinterpret_cast<CPoint*>(&right); }
    const CPoint& TopLeft() const { return *reinterpret_cast<const CPoint*>(&left); }
    const CPoint& BottomRight() const { return *reinterpret_cast<const CPoint*>(&right); }
    // Integer division rounds toward zero: edges 0 and 5 give 2, edges -5 and 0 give -2.
    CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }

    // Lets a CRect be passed to calls that fill in a RECT, such as GetRgnBox; a const CRect offers
    // just the read-only pointer.
    operator LPRECT() { return this; }
    operator LPCRECT() const { return this; }

    // Empty: no area (right <= left or bottom <= top). Null: all four edges zero.
    BOOL IsRectEmpty() const { return gdi::IsEmpty(*this); }
    // Stricter than empty: (5, 5, 5, 5) is empty but not null.
    BOOL IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    // The left and top edges are inside, the right and bottom edges outside.
    BOOL PtInRect(POINT point) const { return gdi::Contains(*this, point); }
    BOOL EqualRect(LPCRECT lpRect) const { return gdi::Equal(*this, *lpRect); }

    void SetRect(int x1, int y1, int x2, int y2) { left = x1, top = y1, right = x2, bottom = y2; }
    void SetRect(POINT topLeft, POINT bottomRight)
    {
        SetRect(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y);
    }
    void SetRectEmpty() { SetRect(0, 0, 0, 0); }
    // Assigns through the RECT base, so the four edges are copied as a plain record.
    void CopyRect(LPCRECT lpSrcRect) { *static_cast<RECT*>(this) = *lpSrcRect; }

    // Each side moves by the amount, so the width grows by 2 * x: (10, 10, 20, 20) inflated by 2,
    // 3 becomes (8, 7, 22, 23).
    void InflateRect(int x, int y) { InflateRect(x, y, x, y); }
    void InflateRect(SIZE size) { InflateRect(size.cx, size.cy); }
    // The four fields are read as separate amounts for the four sides, not as a rectangle's
    // position.
    void InflateRect(LPCRECT lpRect)
    {
        InflateRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
    }
    // The other inflate and deflate overloads end here; negative amounts shrink. Nothing stops
    // edges from crossing: taking 6 off both sides of left 0, right 10 leaves left 6, right 4,
    // which counts as empty.
    void InflateRect(int l, int t, int r, int b) { left -= l, top -= t, right += r, bottom += b; }
    void DeflateRect(int x, int y) { InflateRect(-x, -y); }
    void DeflateRect(SIZE size) { InflateRect(-size.cx, -size.cy); }
    void DeflateRect(LPCRECT lpRect)
    {
        InflateRect(-lpRect->left, -lpRect->top, -lpRect->right, -lpRect->bottom);
    }
    void DeflateRect(int l, int t, int r, int b) { InflateRect(-l, -t, -r, -b); }
    void OffsetRect(int x, int y) { *this = gdi::Offset(*this, x, y); }
    void OffsetRect(POINT point) { OffsetRect(point.x, point.y); }
    void OffsetRect(SIZE size) { OffsetRect(size.cx, size.cy); }
    // Swaps edges so that left <= right and top <= bottom.
    void NormalizeRect();

    // Both leave the rectangle empty (all zero) and answer FALSE when the result has no area.
    BOOL IntersectRect(LPCRECT lpRect1, LPCRECT lpRect2);
    BOOL UnionRect(LPCRECT lpRect1, LPCRECT lpRect2);

    BOOL operator==(const RECT& rect) const { return EqualRect(&rect); }
    BOOL operator!=(const RECT& rect) const { return !EqualRect(&rect); }
    // An exact match for two CRect operands, for the same reason as in CSize.
    BOOL operator==(const CRect& rect) const { return EqualRect(&rect); }
    BOOL operator!=(const CRect& rect) const { return !EqualRect(&rect); }
    void operator+=(POINT point) { OffsetRect(point); }
    void operator+=(SIZE size) { OffsetRect(size); }
    // A rectangle operand inflates, while a point or size operand moves. With (10, 10, 20, 20),
    // adding CSize(5, 0) gives (15, 10, 25, 20), but adding a RECT of 5, 0, 5, 0 gives (5, 10, 25,
    // 20).
    void operator+=(LPCRECT lpRect) { InflateRect(lpRect); }
    void operator-=(POINT point) { OffsetRect(-point.x, -point.y); }
    void operator-=(SIZE size) { OffsetRect(-size.cx, -size.cy); }
    void operator-=(LPCRECT lpRect) { DeflateRect(lpRect); }
    // The target is also the first source, so IntersectRect has to read both inputs before it
    // writes an edge. The same holds for UnionRect below.
    void operator&=(const RECT& rect) { IntersectRect(this, &rect); }
    void operator|=(const RECT& rect) { UnionRect(this, &rect); }
    CRect operator+(POINT point) const
    {
        CRect rc(*this);
        rc += point;
        return rc;
    }
    CRect operator-(POINT point) const
    {
        CRect rc(*this);
        rc -= point;
        return rc;
    }
    CRect operator+(SIZE size) const
    {
        CRect rc(*this);
        rc += size;
        return rc;
    }
    CRect operator-(SIZE size) const
    {
        CRect rc(*this);
        rc -= size;
        return rc;
    }
    CRect operator+(LPCRECT lpRect) const
    {
        CRect rc(*this);
        rc += lpRect;
        return rc;
    }
    CRect operator-(LPCRECT lpRect) const
    {
        CRect rc(*this);
        rc -= lpRect;
        return rc;
    }
    // The BOOL is dropped, so test the result with IsRectEmpty: (0, 0, 10, 10) & (5, 5, 20, 20) is
    // (5, 5, 10, 10), and rectangles that do not meet give all zero.
    CRect operator&(const RECT& rect) const
    {
        CRect rc;
        rc.IntersectRect(this, &rect);
        return rc;
    }
    // The result is the bounding box, which can cover area in neither operand: (0, 0, 10, 10) |
    // (20, 20, 30, 30) is (0, 0, 30, 30).
    CRect operator|(const RECT& rect) const
    {
        CRect rc;
        rc.UnionRect(this, &rect);
        return rc;
    }
};
