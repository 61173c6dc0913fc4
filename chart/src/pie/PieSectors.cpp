// One sector's faces: top, side band, cut faces, and its bar when the pie is seen edge-on.
#include "PieSectors.h"

#include "PieCanvas.h"
#include "PieGeometry.h"

#include <pravane/gdi/Guards.h>
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace jvchart {
namespace {

// Draws one pie sector as filled polygons plus outlines, with rim points and offsets taken from
// the geometry helpers. The top face, side wall and cut faces each turn the sector afresh from the
// shared pie record, while the edge-on bar is computed straight from the sector's angles. The side
// wall is first reduced to the angle ranges that can be seen, and each range is then painted as
// one band. A split state carries the offset for a part that is redrawn, and decides which outline
// edges stay open. The top face and the bar also write the sector's two edge points back into its
// record.
POINT Add(POINT a, POINT b)
{
    return { a.x + b.x, a.y + b.y };
}

POINT Sub(POINT a, POINT b)
{
    return { a.x - b.x, a.y - b.y };
}

// The remainder keeps the sign of the dividend in C++, so 360 is added before the second one: -30
// becomes 330, and 360 becomes 0. The result lies in 0 to 359.
int Wrap(int angle)
{
    return ((angle % 360) + 360) % 360;
}

// Selects a brush of the sector's shade (and in hatch mode its background) for a scope.
class ShadeBrush {
public:
    ShadeBrush(HDC hdc, COLORREF color, int shade, bool hatch)
        : m_brush(CreatePieBrush(color, shade, hatch, &m_background))
        , m_select(hdc, m_brush.Get())
    {
        if (hatch) {
            SetBkMode(hdc, OPAQUE);
            SetBkColor(hdc, m_background);
        }
    }

private:
    // Declared before m_brush because members are initialised in this order: CreatePieBrush writes
    // the background through a pointer, and a later default initialiser would overwrite it.
    COLORREF m_background = 0xFFFFFF;
    gdi::GdiObject<HBRUSH> m_brush;
    // Declared last so that it is destroyed first, before the brush it selected is deleted.
    gdi::ScopedSelect m_select;
};

} // namespace

SectorPainter::SectorPainter(const PieCanvas& canvas, PIESTRUCT& pie, int arcStep, bool hatch)
    : m_canvas(canvas)
    , m_pie(pie)
    , m_step(std::max(arcStep, 1))
    , m_hatch(hatch)
{
}

POINT SectorPainter::CutOffset(const SECTORSTRUCT& sector, const SplitState& split) const
{
    // A redrawn part takes the offset handed in by its caller; otherwise the offset follows from
    // turning the sector by its own angles and cut.
    if (split.mode > 0)
        return split.offset;
    return TurnSectorAxes(m_pie, sector, sector.nStartAngle, sector.nEndAngle, sector.bCut).offset;
}

void SectorPainter::TopFace(SECTORSTRUCT& sector, const SplitState& split) const
{
    const SectorFrame frame = TurnSector(m_pie, sector, sector.nStartAngle, sector.nEndAngle, sector.bCut);
    const POINT o = split.mode > 0 ? split.offset : frame.offset; // as CutOffset, without turning again
    POINT centre = o;
    ShiftPoint(m_pie, sector, centre);
    // The rim is held to 1 to 359, so a full circle runs from 1 to 359. With a step of 25, a
    // sector of 30 to 100 gets points at 30, 55 and 80, and the end angle is added after the loop
    // so that the rim ends exactly on it.
    const int from = std::max(sector.nStartAngle, 1);
    const int to = std::min(sector.nEndAngle, 359);
    std::vector<POINT> points { centre };
    for (int angle = from; angle < to; angle += m_step)
        points.push_back(Add(ArcPoint(m_pie, sector, angle, frame.rx, frame.ry), o));
    points.push_back(Add(ArcPoint(m_pie, sector, to, frame.rx, frame.ry), o));
    const POINT edge1 = Add(frame.pt1, o);
    const POINT edge2 = Add(frame.pt2, o);
    // Stored before the early returns below, so the edge points are current however the face is
    // drawn.
    sector.ptEdge1 = edge1;
    sector.ptEdge2 = edge2;
    const ShadeBrush brush(m_canvas.Dc(), sector.crColor, 0, m_hatch);
    // Happens at the ends of the circle: a sector of 0 to 0 gives from 1 and to 0. There is no
    // area to fill, so a line between the edges stands for the sector.
    if (from > to) {
        m_canvas.Polyline({ edge1, edge2 });
        return;
    }
    if (split.mode == 0) {
        points.push_back(centre);
        m_canvas.Polygon(points);
        return;
    }
    {
        // GDI closes a polygon by itself and would draw the seam, so the fill goes without a pen
        // and the outline follows as an open line.
        const gdi::ScopedSelect noPen(m_canvas.Dc(), GetStockObject(NULL_PEN));
        m_canvas.Polygon(points);
    }
    // The seam along the redrawn part stays open.
    if (split.mode == 1) {
        // Part 1 runs from the first rim point round to the centre, leaving out the edge from the
        // centre to the start. Part 2 begins at the centre and stops at the last rim point,
        // leaving out the end edge.
        std::vector<POINT> outline(points.begin() + 1, points.end());
        outline.push_back(centre);
        m_canvas.Polyline(outline);
    } else {
        m_canvas.Polyline(points);
    }
}

// Paints the wall between two angles that are relative to the rotation; adding nRotation turns
// them back into sector angles, which may then pass 360.
void SectorPainter::SideBand(const SECTORSTRUCT& sector, int from, int to, POINT offset, int split) const
{
    const SectorFrame frame = TurnSectorAxes(m_pie, sector, sector.nStartAngle, sector.nEndAngle, 0);
    const POINT drop = SideDrop(m_pie, sector);
    const int a = from + m_pie.nRotation;
    const int b = to + m_pie.nRotation;
    const auto top
        = [&](int angle) { return Add(ArcPoint(m_pie, sector, angle, frame.rx, frame.ry), offset); };
    // The points go down at a, along the lower rim and up at b. The upper side is a straight chord
    // rather than the curved rim, so the fill also covers the area between the two, which the top
    // face has to paint over afterwards.
    std::vector<POINT> points { top(a), Sub(top(a), drop) };
    for (int angle = a + m_step; angle < b; angle += m_step)
        points.push_back(Sub(top(angle), drop));
    points.push_back(Sub(top(b), drop));
    points.push_back(top(b));
    const ShadeBrush brush(m_canvas.Dc(), sector.crColor, 2, m_hatch);
    if (split == 0) {
        points.push_back(top(a));
        m_canvas.Polygon(points);
        return;
    }
    {
        const gdi::ScopedSelect noPen(m_canvas.Dc(), GetStockObject(NULL_PEN));
        m_canvas.Polygon(points);
    }
    // Dropping the first and last points leaves the lower rim as the outline, without the two
    // upright edges.
    m_canvas.Polyline(std::vector<POINT>(points.begin() + 1, points.end() - 1));
}

void SectorPainter::SideWall(const SECTORSTRUCT& sector, const SplitState& split) const
{
    const int V = m_pie.nTiltV;
    const int Hh = m_pie.nTiltH;
    if (V >= 180 || Hh >= 180 || V == 90 || Hh == 90 || (V == 0 && Hh == 0))
        return;
    // Taken from the unwrapped angles: with a rotation of 40, a circle of 0 to 360 wraps to 320 at
    // both ends and would look empty.
    const bool full = sector.nEndAngle - sector.nStartAngle >= 360;
    const int g = Wrap(sector.nStartAngle - m_pie.nRotation);
    int f = Wrap(sector.nEndAngle - m_pie.nRotation);
    // An end on the zero angle counts as 360, so a sector of 330 to 0 is not mistaken for one that
    // passes zero.
    if (f == 0)
        f = 360;
    const bool wraps = f < g;
    const POINT o = CutOffset(sector, split);
    std::vector<std::pair<int, int>> bands;
    if (V != 0) {
        // For a vertical tilt the visible half is 180 to 360. A sector of 150 to 250 shows 180 to
        // 250, while one from 300 through zero to 200 shows two pieces, 300 to 360 and 180 to 200.
        if (full)
            bands = { { 180, 360 } };
        else if (!wraps && f <= 180 && f - g < 180)
            bands = {};
        else if (wraps && f > 180)
            bands = { { g, 360 }, { 180, f } };
        else if (wraps)
            bands = { { std::max(g, 180), 360 } };
        else
            bands = { { std::max(g, 180), f } };
    } else {
        // For a horizontal tilt the half is 90 to 270, so a sector of 60 to 200 is clipped to 90
        // to 200.
        if (full)
            bands = { { 90, 270 } };
        else if (!wraps && (f <= 90 || g >= 270))
            bands = {};
        else if (!wraps)
            bands = { { std::max(g, 90), std::min(f, 270) } };
        else if (f > 90 && g < 270)
            bands = { { g, 270 }, { 90, f } };
        else if (g >= 270 && f <= 90)
            bands = {};
        else
            bands = { { std::max(g, 90), std::min(f, 270) } };
    }
    for (const auto& [from, to] : bands)
        if (to > from)
            SideBand(sector, from, to, o, split.mode);
}

void SectorPainter::CutFaces(const SECTORSTRUCT& sector) const
{
    // Without a cut or steps the faces lie against the neighbouring sectors and are not drawn.
    if (sector.bCut == 0 && !m_pie.bStepped)
        return;
    const int V = m_pie.nTiltV;
    const int Hh = m_pie.nTiltH;
    if (V == 0 && Hh == 0)
        return;
    const int a = Wrap(sector.nStartAngle - m_pie.nRotation);
    const int b = Wrap(sector.nEndAngle - m_pie.nRotation);
    const bool joined = !m_pie.bStepped && sector.bCut == 1;
    const int sides = sector.bCutSides;
    bool startFace = false;
    bool endFace = false;
    if (V != 0) {
        // Up to a tilt of 90, the start face shows when a is below 90 or above 270, and the end
        // face when b lies between 90 and 270. For a joined cut, sides 2 drops the start face and
        // sides below 2 the end face.
        startFace = !((V > 90 || (a >= 90 && a <= 270) || (joined && sides == 2))
            && (V <= 90 || b <= 90 || b >= 270 || (joined && sides < 2)));
        endFace = (V <= 90 && b > 90 && b < 270 && !(joined && sides <= 1))
            || (V > 90 && (a < 90 || a > 270) && !(joined && sides == 2));
    } else {
        startFace = !((Hh > 90 || a <= 180 || (joined && sides == 2))
            && (Hh <= 90 || b >= 180 || (joined && sides < 2)));
        endFace = !((Hh > 90 || b >= 180 || (joined && sides < 2))
            && (Hh <= 90 || a <= 180 || (joined && sides == 2)));
    }
    const SectorFrame frame
        = TurnSectorAxes(m_pie, sector, sector.nStartAngle, sector.nEndAngle, sector.bCut);
    POINT centre = frame.offset;
    ShiftPoint(m_pie, sector, centre);
    const POINT drop = SideDrop(m_pie, sector);
    const bool halfPie = sector.nEndAngle - sector.nStartAngle == 180;
    const auto face = [&](int angle) {
        const POINT corner = Add(ArcPoint(m_pie, sector, angle, frame.rx, frame.ry), frame.offset);
        {
            // A pen of the sector's colour hides the polygon's own border. The inner scope ends
            // before the outline is drawn, so this pen is not used for it.
            const gdi::GdiObject<HPEN> pen(CreatePen(PS_SOLID, 1, sector.crColor));
            const gdi::ScopedSelect selectPen(m_canvas.Dc(), pen.Get());
            const ShadeBrush brush(m_canvas.Dc(), sector.crColor, 1, m_hatch);
            m_canvas.Polygon({ centre, Sub(centre, drop), Sub(corner, drop), corner, centre });
        }
        std::vector<POINT> outline;
        // With a span of exactly 180 the two faces form one flat surface, so the upright line at
        // the centre is left out.
        if (!halfPie)
            outline.push_back(centre);
        outline.insert(outline.end(), { Sub(centre, drop), Sub(corner, drop), corner });
        m_canvas.Polyline(outline);
    };
    if (startFace)
        face(sector.nStartAngle);
    if (endFace)
        face(sector.nEndAngle);
}

void SectorPainter::Bar(SECTORSTRUCT& sector, int index, bool alongX) const
{
    const int g = m_pie.nRadius - m_pie.nRadius / 9;
    const int T = m_pie.nThickness;
    // Maps 0 to 360 degrees onto -g to g. A radius of 900 gives g = 800, so 90 degrees lands at
    // -400 and 180 at 0.
    const int u1 = g * sector.nStartAngle / 180 - g;
    const int u2 = g * sector.nEndAngle / 180 - g;
    RECT box {};
    POINT e1 {};
    POINT e2 {};
    if (!m_pie.bStepped) {
        box = alongX ? RECT { u1, T / 2, u2, -T / 2 } : RECT { -T / 2, u1, T / 2, u2 };
        e1 = alongX ? POINT { u1, 0 } : POINT { 0, u1 };
        e2 = alongX ? POINT { u2, 0 } : POINT { 0, u2 };
    } else {
        // Steps get slots of equal width: with g = 800 and nLastSector 3, c is 400 and slot 0
        // spans -800 to -400. The lower limit of 1 prevents a division by zero when nLastSector is
        // -1.
        const int c = 2 * g / std::max(m_pie.nLastSector + 1, 1);
        // Mode 4 takes the height as a percentage of g, the other modes the sector's own length on
        // the axis. The box starts at -T and rises by 2 * v.
        const int v = m_pie.bStepMode == 4 ? MulDiv(sector.nHeight, g, 100) : u2 - u1;
        const int left = index * c - g;
        const int right = (index + 1) * c - g;
        box = alongX ? RECT { left, 2 * v - T, right, -T } : RECT { -T, right, 2 * v - T, left };
        e1 = alongX ? POINT { left, 0 } : POINT { 0, left };
        e2 = alongX ? POINT { right, 0 } : POINT { 0, right };
    }
    sector.ptEdge1 = e1;
    sector.ptEdge2 = e2;
    const ShadeBrush brush(m_canvas.Dc(), sector.crColor, 0, m_hatch);
    m_canvas.Polygon({ { box.left, box.top }, { box.right, box.top }, { box.right, box.bottom },
        { box.left, box.bottom }, { box.left, box.top } });
}

} // namespace jvchart
