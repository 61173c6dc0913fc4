// The spline envelope shape: twelve control points on four sides, the outline sampled from the
// sides' splines, and the edits, hit tests and mappings of its control points.
#include <envelope/DShapeSpline.h>

#include <jv32/Geometry.h>

#include <algorithm>
#include <array>
#include <cstdlib>

// Joins four spline sides, running top, right, bottom, left, into one closed outline. Edits and
// mappings change the sides' control points and leave the outline stale; Recalc then solves and
// resamples just the dirty sides, so it has to run before the outline is read. Each corner is
// stored twice, as the last point of one side and the first of the next, and both copies must
// change together or the outline breaks open there. Masks and indexes number the points around the
// shape from P0, so each side's own numbers are shifted by three per preceding side when sides
// have four points.
IMPLEMENT_DYNAMIC(DShapeSpline, DShape)

namespace {

constexpr int kSidePoints = 4;
// Where each side's samples start in the outline, and how many it resamples (the left side
// also writes the closing point).
constexpr int kOutlineStart[4] = { 0, 39, 78, 117 };
constexpr int kOutlineCount[4] = { 39, 39, 39, 40 };

} // namespace

// The other constructors, apart from the copy, delegate here so that all four sides exist before
// points are set; the methods use the sides without null checks.
DShapeSpline::DShapeSpline()
    : m_pTop(std::make_unique<DShapeSide>())
    , m_pRight(std::make_unique<DShapeSide>())
    , m_pBottom(std::make_unique<DShapeSide>())
    , m_pLeft(std::make_unique<DShapeSide>())
{
}

DShapeSpline::DShapeSpline(int left, int top, int right, int bottom)
    : DShapeSpline()
{
    SetFromRect(left, top, right, bottom);
}

DShapeSpline::DShapeSpline(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
    : DShapeSpline()
{
    SetCorners(x1, y1, x2, y2, x3, y3, x4, y4);
}

DShapeSpline::DShapeSpline(POINT* points)
    : DShapeSpline()
{
    SetPoints(points);
}

DShapeSpline::DShapeSpline(const DShapeSpline& other)
    : DShape(other)
    , m_pTop(std::make_unique<DShapeSide>(*other.m_pTop))
    , m_pRight(std::make_unique<DShapeSide>(*other.m_pRight))
    , m_pBottom(std::make_unique<DShapeSide>(*other.m_pBottom))
    , m_pLeft(std::make_unique<DShapeSide>(*other.m_pLeft))
{
    // The copied sides start dirty, so the next Recalc fills the whole outline; until then it
    // reads as zeros.
    std::fill(std::begin(m_ptOutline), std::end(m_ptOutline), POINT {});
}

DShapeSpline::~DShapeSpline() = default;

// k is the SHAPE_SIDE_ value less 1; anything outside 0 to 2 gives the left side.
DShapeSide* DShapeSpline::Side(int k) const
{
    switch (k) {
    case 0:
        return m_pTop.get();
    case 1:
        return m_pRight.get();
    case 2:
        return m_pBottom.get();
    default:
        return m_pLeft.get();
    }
}

// Goes through the source's point list, so the source may be another kind of shape; its first
// twelve points are used.
void DShapeSpline::CopyShape(DShape* source)
{
    if (!source)
        return;
    std::array<POINT, 128> points {};
    source->GetPoints(points.data());
    SetPoints(points.data());
}

// Replaces four points of one side. The neighbours keep their own copies of the shared corners, so
// moving a corner this way takes a call for each side that meets there. Null points empty a single
// side but are ignored for the whole shape.
void DShapeSpline::SetSidePoints(POINT* points, UINT side)
{
    if (side >= SHAPE_SIDE_TOP && side <= SHAPE_SIDE_LEFT)
        Side(static_cast<int>(side) - 1)->SetPoints(points, kSidePoints);
    else if (side == SHAPE_WHOLE)
        SetPoints(points);
}

// Reads twelve points in overlapping runs: 0-3, 3-6, 6-9, then 9-11 and P0 again. The left side
// needs a local array because its run wraps round to the start.
void DShapeSpline::SetPoints(POINT* points)
{
    if (!points)
        return;
    m_pTop->SetPoints(points, kSidePoints);
    m_pRight->SetPoints(points + 3, kSidePoints);
    m_pBottom->SetPoints(points + 6, kSidePoints);
    const POINT left[kSidePoints] = { points[9], points[10], points[11], points[0] };
    m_pLeft->SetPoints(left, kSidePoints);
}

// Corners go in order around the shape, each side starting where the previous one ended.
int DShapeSpline::SetCorners(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    m_pTop->SetLine(x1, y1, x2, y2, kSidePoints);
    m_pRight->SetLine(x2, y2, x3, y3, kSidePoints);
    m_pBottom->SetLine(x3, y3, x4, y4, kSidePoints);
    m_pLeft->SetLine(x4, y4, x1, y1, kSidePoints);
    return 4;
}

int DShapeSpline::SetFromRect(int left, int top, int right, int bottom)
{
    return SetCorners(left, top, right, top, right, bottom, left, bottom);
}

void DShapeSpline::Recalc()
{
    for (int k = 0; k < 4; ++k) {
        DShapeSide* side = Side(k);
        if (!side->Solve())
            continue;
        // Sampling at i/39 puts samples 13 and 26 on the inner knots. The first three sides stop
        // at 38/39, as their end corner is the next side's sample 0; a moved corner therefore has
        // to mark both of its sides dirty.
        for (int i = 0; i < kOutlineCount[k]; ++i)
            m_ptOutline[kOutlineStart[k] + i] = side->Evaluate(i / 39.0);
    }
}

RECT DShapeSpline::OutlineBounds()
{
    Recalc();
    RECT bounds {};
    SetBoundRect(&bounds, m_ptOutline, kOutlinePoints);
    return bounds;
}

BOOL DShapeSpline::Draw(CDC* dc, RECT* target, BOOL fill)
{
    if (!dc)
        return FALSE;
    Recalc();
    // Mapping works on a copy, so drawing into a target rectangle leaves the shape's own outline
    // alone.
    POINT outline[kOutlinePoints];
    std::copy(std::begin(m_ptOutline), std::end(m_ptOutline), outline);
    if (target) {
        RECT bounds {};
        SetBoundRect(&bounds, outline, kOutlinePoints);
        MapPoints(&bounds, target, outline, kOutlinePoints);
    }
    return fill ? dc->Polygon(outline, kOutlinePoints) : dc->Polyline(outline, kOutlinePoints);
}

void DShapeSpline::DrawHandles(CDC* dc, RECT* target)
{
    if (!dc)
        return;
    // Handles are 3 device units either side of each point, whatever the mapping.
    POINT half[2] = { { 0, 0 }, { 3, 3 } };
    dc->DPtoLP(half, 2);
    // Subtracting the two converted points cancels the origin, and abs covers mappings whose axes
    // run the other way.
    const int sx = std::abs(half[1].x - half[0].x), sy = std::abs(half[1].y - half[0].y);
    std::array<POINT, 128> points {};
    const int count = std::min(GetPoints(points.data()), kControlPoints);
    if (target) {
        // Handles are mapped from the bounds of the outline, not of the control points, to land
        // where Draw puts the curve.
        const RECT bounds = OutlineBounds();
        MapPoints(&bounds, target, points.data(), count);
    }
    for (int i = count - 1; i >= 0; --i)
        dc->Rectangle(points[i].x - sx, points[i].y - sy, points[i].x + sx, points[i].y + sy);
}

// Returns the count without the closing point, 4 * 3 = 12 for four points a side, but writes one
// more, so the buffer needs room for 13. With a count of 0 nothing is written.
int DShapeSpline::GetPoints(POINT* buffer)
{
    // Each side shares its last point with the next side's first.
    int count = 0;
    for (int k = 0; k < 4; ++k)
        count += std::max(0, Side(k)->m_nCount - 1);
    if (!buffer || count == 0)
        return count;
    POINT* at = buffer;
    for (int k = 0; k < 4; ++k) {
        const DShapeSide* side = Side(k);
        // Each corner is taken from the side that starts there; the copy at the end of the
        // previous side is dropped.
        at = std::copy(side->m_aPoints.begin(), side->m_aPoints.end() - (side->m_nCount > 0 ? 1 : 0), at);
    }
    *at = buffer[0]; // the list closes on P0
    return count;
}

// Point 3 of the left side gives 3 + 3 * 3 = 12, the closing point, not 0. Negative indexes are
// not rejected: -1 on the left side gives 8.
int DShapeSpline::GetPointIndex(int index, UINT side)
{
    if (side < SHAPE_SIDE_TOP || side > SHAPE_SIDE_LEFT)
        return -1;
    const int n = Side(static_cast<int>(side) - 1)->m_nCount;
    if (index >= n)
        return -1;
    return index + (static_cast<int>(side) - 1) * (n - 1);
}

// An index of -1 selects the whole side and -2 its last point. With four points the left side
// gives 0xF << 9 = 0x1E00, plus bit 0 for P0, so 0x1E01. The limit of 8 points a side keeps the
// highest bit, 4 * 7 = 28, inside the mask.
DWORD DShapeSpline::GetPointMask(int index, UINT side)
{
    if (side >= SHAPE_SIDE_TOP && side <= SHAPE_SIDE_LEFT) {
        const int k = static_cast<int>(side) - 1;
        const int n = Side(k)->m_nCount;
        if (index >= n || n < 1 || n > 8)
            return 0;
        const int shift = k * (n - 1);
        // The left side ends on P0, which is bit 0 as well as bit 4(n-1).
        const DWORD closing = side == SHAPE_SIDE_LEFT ? 1u : 0u;
        if (index == -1)
            return (((1u << n) - 1) << shift) | closing;
        if (index == -2)
            return (1u << ((k + 1) * (n - 1))) | closing;
        if (index < 0)
            return 0;
        return 1u << (index + shift);
    }
    const int n = m_pTop->m_nCount;
    if (index >= n || n < 1 || n > 8)
        return 0;
    if (side == SHAPE_SIDES_ALL)
        return (1u << (4 * (n - 1) + 1)) - 1;
    if (side == SHAPE_WHOLE)
        return SHAPE_MASK_WHOLE;
    return 0;
}

DWORD DShapeSpline::HitTest(int x, int y, int tolerance)
{
    for (int k = 0; k < 4; ++k) {
        const DShapeSide* side = Side(k);
        // P7 is point 1 of the bottom side: bit 2 shifted by 2 * 3 gives 0x80. A corner gets the
        // same bit from either side, except P0, which the left side would report as bit 12.
        if (const DWORD bit = side->HitTest(x, y, tolerance))
            return bit << (k * (side->m_nCount - 1));
    }
    return 0;
}

BOOL DShapeSpline::MovePoints(int dx, int dy, DWORD mask)
{
    if (dx == 0 && dy == 0)
        return FALSE;
    const int step = m_pTop->m_nCount - 1;
    // Keeps the shifts below the 32 bits of the mask.
    if (step < 1 || 3 * step >= 32)
        return FALSE;
    // P0 is held by the top side and, as its last point, by the left side.
    DWORD leftMask = mask >> (3 * step);
    if (mask & 1u)
        leftMask |= 1u << step;
    BOOL moved = m_pTop->MovePoints(dx, dy, mask);
    // Shifting by step leaves P3 as bit 0 here while the top side sees it as bit 3, so one mask
    // bit moves both copies of the corner.
    moved |= m_pRight->MovePoints(dx, dy, mask >> step);
    moved |= m_pBottom->MovePoints(dx, dy, mask >> (2 * step));
    moved |= m_pLeft->MovePoints(dx, dy, leftMask);
    return moved;
}

void DShapeSpline::Offset(int dx, int dy)
{
    for (int k = 0; k < 4; ++k)
        Side(k)->Offset(dx, dy);
}

void DShapeSpline::OffsetBack(int dx, int dy)
{
    for (int k = 0; k < 4; ++k)
        Side(k)->OffsetBack(dx, dy);
}

// Both copies of a corner go through the same mapping, so the sides stay joined.
void DShapeSpline::MapSides(const RECT* from, const RECT* to)
{
    for (int k = 0; k < 4; ++k)
        Side(k)->MapRect(from, to);
}

void DShapeSpline::FlipVertical()
{
    const RECT bounds = OutlineBounds();
    // Swapping top and bottom mirrors the points inside the same bounds. The sides keep their
    // roles, so the top side then lies at the bottom.
    const RECT flipped { bounds.left, bounds.bottom, bounds.right, bounds.top };
    MapSides(&bounds, &flipped);
}

void DShapeSpline::FlipHorizontal()
{
    const RECT bounds = OutlineBounds();
    const RECT flipped { bounds.right, bounds.top, bounds.left, bounds.bottom };
    MapSides(&bounds, &flipped);
}

void DShapeSpline::WarpShape(RECT* source, DShape* envelope)
{
    if (!source || !envelope)
        return;
    // The sides' warping reads the envelope's outline without refreshing it. Only this shape's
    // control points are warped; its curve is fitted through them again at the next Recalc.
    envelope->Recalc();
    for (int k = 0; k < 4; ++k)
        Side(k)->WarpShape(source, envelope);
}

void DShapeSpline::WarpShape(DShape* envelope)
{
    RECT bounds = OutlineBounds();
    WarpShape(&bounds, envelope);
}

void DShapeSpline::FitToRect(RECT* target)
{
    if (!target)
        return;
    // Uses the outline's bounds because a curve can bow past its knots: knots at -60 between ends
    // at 0 give a curve reaching -69.
    const RECT bounds = OutlineBounds();
    MapSides(&bounds, target);
}

void DShapeSpline::MapRect(RECT* from, RECT* to)
{
    if (from && to)
        MapSides(from, to);
}

// The caller owns the result, which needs Recalc before its outline is read. The nothrow form
// yields null only when the object itself cannot be allocated; a failure while creating its sides
// still throws.
DShape* DShapeSpline::Duplicate()
{
    return new (std::nothrow) DShapeSpline(*this);
}
