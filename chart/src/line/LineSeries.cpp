// A line chart's series: polylines and fitted curves, flat as lines or areas, in 3D as ribbons
// across the series' depth band or as solids down to the floor, and the signs at the points.
#include "LineDrawing.h"

#include "LineFit.h"

#include <pravane/gdi/Guards.h>
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace jvchart {

namespace {

// Draws a series by cutting it into segments and painting them in an order that lets nearer parts
// cover farther ones. LC_DrawLine joins the stored values and LC_DrawCurve samples a fitted
// function; both take their x ranges and directions from PassesOf and hand each segment to
// SeriesPainter::Segment. That method clips in data units, converts to virtual units, keeps the
// result in members and calls the flat, ribbon or solid drawing. The signs are drawn separately by
// LC_DrawScatters, one polygon for each value.
constexpr int kTwoColourShade = 48;

// Exact on purpose: CutX and CutY return an end they need not move unchanged, so any difference
// means the end was cut.
bool operator==(const FPOINT& a, const FPOINT& b)
{
    return a.x == b.x && a.y == b.y;
}

// The point moved along the segment to x = lo or x = hi when it lies outside them.
FPOINT CutX(FPOINT p, const FPOINT& other, double lo, double hi)
{
    // From (0, 10) towards (4, 30) with lo = 1 the point becomes (1, 15). A vertical segment has
    // no crossing to compute and is returned as it is.
    const double edge = p.x < lo ? lo : p.x > hi ? hi : p.x;
    if (edge != p.x && other.x != p.x)
        p = { edge, p.y + (other.y - p.y) * (edge - p.x) / (other.x - p.x) };
    return p;
}

FPOINT CutY(FPOINT p, const FPOINT& other, double bottom, double top)
{
    const double edge = p.y < bottom ? bottom : p.y > top ? top : p.y;
    if (edge != p.y && other.y != p.y)
        p = { p.x + (other.x - p.x) * (edge - p.y) / (other.y - p.y), edge };
    return p;
}

// One walk over part of the X scale; forward means towards rising x.
struct Pass {
    double lo;
    double hi;
    bool forward;
};

// One pass over the X scale, or at turn 6 two passes meeting in its middle, each from its outer
// end inwards; the far parts of the chart are drawn first.
std::vector<Pass> PassesOf(const LineDrawing& drawing)
{
    const SCALESTRUCT& x = drawing.scales[kAxisX];
    if (drawing.view.turn == 6) {
        const double middle = (x.scaleMin + x.scaleMax) / 2;
        return { { x.scaleMin, middle, true }, { middle, x.scaleMax, false } };
    }
    // Above turn 6 the walk goes towards rising x, below it towards falling x.
    return { { x.scaleMin, x.scaleMax, drawing.view.turn > 6 } };
}

// Where a segment stands in the drawing order of its series.
struct SegmentPlace {
    bool forward = false;
    bool uFirst = false; // u is the series' first point in drawing order
    bool wLast = false; // w is the series' last point in drawing order
    bool wLastVisited = false; // w is the last point (or sample) of this pass
    int slopeShade = 100; // the lit top side's shade
};

// Paints the segments of one series. Segment sets m_u to m_wAbove for the segment at hand and the
// private drawing methods read them, so those methods are valid only when called from it.
class SeriesPainter {
public:
    SeriesPainter(const LineDrawing& drawing, const DATASERIES& series, int nearZ, int farZ, bool curve)
        : m_drawing(drawing)
        , m_series(series)
        , m_hdc(drawing.Dc())
        , m_nearZ(nearZ)
        , m_farZ(farZ)
        , m_curve(curve)
        , m_area(drawing.lin.areaFlag)
    {
        const COLORREF lineColour = drawing.TwoColourScreen()
            ? LineChart::LC_GetColorShade(series.crColor, kTwoColourShade)
            : series.crColor;
        const int width = LC_DefineLineWidth(
            drawing.Dc(), drawing.args.width, drawing.args.height, drawing.Metafile(), series.nLineWidth);
        // A width of 0, which LC_DefineLineWidth can return, gives a pen one pixel wide.
        m_linePen.Reset(CreatePen(PS_SOLID, width, lineColour));
        if (drawing.TwoColourScreen())
            m_outlinePen.Reset(
                CreatePen(PS_SOLID, 0, LineChart::LC_GetColorShade(series.crColor, kTwoColourShade)));
    }

    // The ends come in drawing order, u before w, so x falls from u to w in a backward pass. lo
    // and hi bound the pass and cut straight segments only; curve samples are already chosen for
    // the pass.
    void Segment(FPOINT u, FPOINT w, double lo, double hi, const SegmentPlace& place)
    {
        FPOINT uc = u, wc = w;
        if (!m_curve) {
            // Must come before the cuts, which would otherwise extend a segment lying wholly
            // outside to the edge.
            if ((u.x < lo && w.x < lo) || (u.x > hi && w.x > hi))
                return;
            uc = CutX(u, w, lo, hi);
            wc = CutX(w, u, lo, hi);
        }
        const SCALESTRUCT& y = m_drawing.YScale(m_series);
        // An area segment wholly above the scale still fills its column up to the top, so it is
        // kept where a line would be dropped.
        const bool roof = m_area && uc.y > y.scaleMax && wc.y > y.scaleMax;
        FPOINT un = uc, wn = wc;
        if (!roof) {
            if ((uc.y < y.scaleMin && wc.y < y.scaleMin) || (uc.y > y.scaleMax && wc.y > y.scaleMax))
                return;
            un = CutY(uc, wc, y.scaleMin, y.scaleMax);
            wn = CutY(wc, uc, y.scaleMin, y.scaleMax);
        }
        m_roof = roof;
        m_uAbove = m_area && uc.y > y.scaleMax;
        m_wAbove = m_area && wc.y > y.scaleMax;
        m_u = m_drawing.DataToVirtual(m_series, un.x, un.y);
        m_w = m_drawing.DataToVirtual(m_series, wn.x, wn.y);
        // Taken from the end before the Y cut. With a scale top of 10, a segment from (1, 14) to
        // (2, 6) is cut at x = 1.5, and the stretch from 1 to 1.5 must still be filled to full
        // height.
        m_uTopX = m_drawing.DataToVirtual(m_series, uc.x, y.scaleMax).x;
        m_wTopX = m_drawing.DataToVirtual(m_series, wc.x, y.scaleMax).x;
        const bool uMoved = !(un == u);
        const bool wMoved = !(wn == w);
        if (m_drawing.Flat()) {
            Flat(place);
            return;
        }
        // A line gets a cross edge at its real data points, not where it was cut; a curve gets one
        // only at the ends of the series, or each sample would show as an edge.
        if (!roof)
            Ribbon(place, m_curve ? place.uFirst : !uMoved, m_curve ? place.wLast : !wMoved);
        if (m_area) {
            SolidFaces(place);
            const SCALESTRUCT& x = m_drawing.scales[kAxisX];
            // The side closing the solid is due after the last segment of the walk or where the
            // solid meets the scale's edge. Turn 6 has none, as its two passes meet in the middle.
            const bool endsDrawing
                = place.wLastVisited || (place.forward ? wc.x >= x.scaleMax : wc.x <= x.scaleMin);
            if (m_drawing.view.turn != 6 && !(wc.y < y.scaleMin) && endsDrawing)
                EndFace(m_drawing.DataToVirtual(m_series, wc.x, std::min(wc.y, y.scaleMax)), place.wLast);
        }
    }

private:
    POINT Near(int x, int y) const { return m_drawing.Map(x, y, m_nearZ); }
    POINT Far(int x, int y) const { return m_drawing.Map(x, y, m_farZ); }

    void Fill(std::initializer_list<POINT> points, int shade)
    {
        // The old objects go back before the brush leaves scope, since GDI objects must not be
        // deleted while selected. The null pen leaves edges to Line.
        gdi::GdiObject<HBRUSH> brush(CreateSolidBrush(LineChart::LC_GetColorShade(m_series.crColor, shade)));
        const HGDIOBJ oldBrush = SelectObject(m_hdc, brush.Get());
        const HGDIOBJ oldPen = SelectObject(m_hdc, GetStockObject(NULL_PEN));
        Polygon(m_hdc, points.begin(), static_cast<int>(points.size()));
        SelectObject(m_hdc, oldPen);
        SelectObject(m_hdc, oldBrush);
    }

    void Line(POINT from, POINT to, HGDIOBJ pen)
    {
        const HGDIOBJ old = SelectObject(m_hdc, pen);
        MoveToEx(m_hdc, from.x, from.y, nullptr);
        LineTo(m_hdc, to.x, to.y);
        SelectObject(m_hdc, old);
    }
    void Black(POINT from, POINT to) { Line(from, to, GetStockObject(BLACK_PEN)); }

    void Flat(const SegmentPlace& place)
    {
        const POINT un = Near(m_u.x, m_u.y), wn = Near(m_w.x, m_w.y);
        if (!m_area) {
            Line(un, wn, m_linePen.Get());
            return;
        }
        // The scale's floor and top lie at -kVirtualHalf and kVirtualHalf in virtual units.
        const POINT ub = Near(m_u.x, -kVirtualHalf), wb = Near(m_w.x, -kVirtualHalf);
        const POINT tu = Near(m_uTopX, kVirtualHalf), tw = Near(m_wTopX, kVirtualHalf);
        const POINT tuFloor = Near(m_uTopX, -kVirtualHalf), twFloor = Near(m_wTopX, -kVirtualHalf);
        if (m_roof) {
            Fill({ tu, tw, twFloor, tuFloor }, 100);
        } else {
            // The part under the cut segment, then a full-height block for each end that went over
            // the top.
            Fill({ un, wn, wb, ub }, 100);
            if (m_uAbove)
                Fill({ tu, un, ub, tuFloor }, 100);
            if (m_wAbove)
                Fill({ wn, tw, twFloor, wb }, 100);
        }
        // The pen exists only on a two-colour screen, so elsewhere areas have no outline.
        if (m_outlinePen) {
            if (!m_roof)
                Line(un, wn, m_outlinePen.Get());
            if (place.uFirst)
                Line(un, ub, m_outlinePen.Get());
            if (place.wLast)
                Line(wn, wb, m_outlinePen.Get());
        }
    }

    void Ribbon(const SegmentPlace& place, bool uEndLine, bool wEndLine)
    {
        const POINT h = Near(m_u.x, m_u.y), g = Near(m_w.x, m_w.y);
        const POINT uf = Far(m_u.x, m_u.y), gf = Far(m_w.x, m_w.y);
        // Tells on which side of the near edge the far corner lies, by cross-multiplied slopes in
        // 64 bits. With h (0, 100), g (10, 90) and gf (14, 80), 10 * 14 < 20 * 10 holds: going
        // forward, the far corner is above and the top shows. A backward walk mirrors the test,
        // hence the negation below.
        const bool c = static_cast<long long>(h.y - g.y) * (gf.x - h.x)
            < static_cast<long long>(h.y - gf.y) * (g.x - h.x);
        // Curves shade the top by slope; straight lines and areas use 100. The underside gets 50,
        // and an area omits it because its solid stands there.
        if (place.forward ? c : !c)
            Fill({ h, g, gf, uf }, m_curve && !m_area ? place.slopeShade : 100);
        else if (!m_area)
            Fill({ h, g, gf, uf }, 50);
        Black(h, g);
        Black(uf, gf);
        if (uEndLine)
            Black(h, uf);
        if (wEndLine)
            Black(g, gf);
    }

    // An area's solid: the parts above the scale's top, its front face and what lies on the floor.
    void SolidFaces(const SegmentPlace& place)
    {
        const POINT un = Near(m_u.x, m_u.y), wn = Near(m_w.x, m_w.y);
        const POINT uf = Far(m_u.x, m_u.y), wf = Far(m_w.x, m_w.y);
        const POINT ub = Near(m_u.x, -kVirtualHalf), wb = Near(m_w.x, -kVirtualHalf);
        const POINT tu = Near(m_uTopX, kVirtualHalf), tw = Near(m_wTopX, kVirtualHalf);
        const POINT tuFar = Far(m_uTopX, kVirtualHalf), twFar = Far(m_wTopX, kVirtualHalf);
        const POINT tuFloor = Near(m_uTopX, -kVirtualHalf), twFloor = Near(m_wTopX, -kVirtualHalf);
        // Pieces at the scale's top are painted before the front faces, so the front covers them
        // where they overlap. They use shade 50 and the front 85.
        if (m_roof) {
            Fill({ tu, tw, twFar, tuFar }, 50);
        } else {
            if (m_uAbove)
                Fill({ tu, un, uf, tuFar }, 50);
            if (m_wAbove)
                Fill({ wn, tw, twFar, wf }, 50);
            Fill({ un, wn, wb, ub }, 85);
            Black(un, wn);
            Black(ub, wb);
            if (place.uFirst)
                Black(un, ub);
            if (place.wLast)
                Black(wn, wb);
        }
        if (m_roof) {
            Fill({ tu, tw, twFloor, tuFloor }, 85);
            Black(tuFloor, twFloor);
            return;
        }
        if (m_uAbove) {
            Fill({ tu, un, ub, tuFloor }, 85);
            Black(tuFloor, ub);
        }
        if (m_wAbove) {
            Fill({ wn, tw, twFloor, wb }, 85);
            Black(wb, twFloor);
        }
    }

    void EndFace(POINT e, bool seriesEnd)
    {
        const POINT en = Near(e.x, e.y), ef = Far(e.x, e.y);
        const POINT bn = Near(e.x, -kVirtualHalf), bf = Far(e.x, -kVirtualHalf);
        // At a real series end the face is lighter and outlined; where the scale merely cuts the
        // solid it stays at 50 without lines.
        Fill({ en, ef, bf, bn }, seriesEnd ? 70 : 50);
        if (!seriesEnd)
            return;
        Black(en, bn);
        Black(ef, bf);
        Black(bn, bf);
        // If w is above the scale, the face is cut at the top and that cut gets no line.
        if (!m_wAbove)
            Black(en, ef);
    }

    // Both are held by reference, so the painter must not outlive the drawing or the series.
    const LineDrawing& m_drawing;
    const DATASERIES& m_series;
    HDC m_hdc;
    int m_nearZ;
    int m_farZ;
    bool m_curve;
    bool m_area;
    gdi::GdiObject<HPEN> m_linePen;
    gdi::GdiObject<HPEN> m_outlinePen;
    // The segment being drawn, in virtual units.
    POINT m_u {};
    POINT m_w {};
    int m_uTopX = 0;
    int m_wTopX = 0;
    bool m_roof = false;
    bool m_uAbove = false;
    bool m_wAbove = false;
};

int CurveIntervals(int curve, int fineness)
{
    // A straight line needs no more than its two ends. The default follows the screen: 1920 by
    // 1080 gives 3000 / 20 = 150 intervals. The result is a divisor in LC_DrawCurve and must stay
    // above 0.
    if (curve == kCurveLine)
        return 1;
    switch (fineness) {
    case 1:
        return 50;
    case 2:
        return 100;
    case 3:
        return 200;
    case 4:
        return 500;
    default:
        return std::max((GetSystemMetrics(SM_CXSCREEN) + GetSystemMetrics(SM_CYSCREEN)) / 20, 1);
    }
}

} // namespace

void LC_DrawLine(LineDrawing& drawing, const DATASERIES& series, int nearZ, int farZ)
{
    std::vector<FPOINT> points;
    for (int category = std::max(series.nFirst, 1); category <= series.nLast; ++category) {
        // A category without a value adds no point, so the line runs straight across the gap.
        if (const std::optional<double> value = drawing.Value(series.nSeries, category))
            points.push_back({ static_cast<double>(category - (drawing.lin.xOffset >> 16)), *value });
    }
    std::stable_sort(
        points.begin(), points.end(), [](const FPOINT& a, const FPOINT& b) { return a.x < b.x; });
    if (points.size() < 2)
        return;
    SeriesPainter painter(drawing, series, nearZ, farZ, false);
    const int count = static_cast<int>(points.size());
    for (const Pass& pass : PassesOf(drawing)) {
        for (int k = 1; k < count; ++k) {
            // With 4 points, k = 1 is the segment from 0 to 1 forward and from 3 to 2 backward.
            // Each pass offers all segments, and Segment drops those outside it.
            const int from = pass.forward ? k - 1 : count - k;
            const int to = pass.forward ? k : count - k - 1;
            SegmentPlace place;
            place.forward = pass.forward;
            place.uFirst = points[from].x == (pass.forward ? series.xFirst : series.xLast);
            place.wLast = points[to].x == (pass.forward ? series.xLast : series.xFirst);
            place.wLastVisited = k == count - 1;
            painter.Segment(points[from], points[to], pass.lo, pass.hi, place);
        }
    }
}

void LC_DrawCurve(LineDrawing& drawing, const DATASERIES& series, int nearZ, int farZ, int fineness)
{
    const SCALESTRUCT& x = drawing.scales[kAxisX];
    const double range = x.scaleMax - x.scaleMin;
    if (!(range > 0))
        return;
    const int q = CurveIntervals(series.nCurve, fineness);
    // The grid spans the whole X scale, so both passes share the same sample positions. Holding
    // samples to the series' ends makes the exact comparisons for uFirst and wLast work.
    auto sampleX = [&](int i) { return std::clamp(x.scaleMin + range * i / q, series.xFirst, series.xLast); };
    SeriesPainter painter(drawing, series, nearZ, farZ, true);
    for (const Pass& pass : PassesOf(drawing)) {
        const double lo = std::max(pass.lo, series.xFirst);
        const double hi = std::min(pass.hi, series.xLast);
        // Rounded outwards to reach both ends: with q = 100 on a scale from 0 to 10, a series from
        // 2.05 to 7.03 uses samples 20 to 71. If the series lies wholly outside the pass, i1 falls
        // below i0 and the loop does not run.
        const int i0 = static_cast<int>(q * (lo - x.scaleMin) / range);
        const int i1 = static_cast<int>(q * (hi - x.scaleMin) / range + 0.999);
        for (int k = 1; k <= i1 - i0; ++k) {
            const int from = pass.forward ? i0 + k - 1 : i1 - k + 1;
            const int to = pass.forward ? i0 + k : i1 - k;
            // The curve is evaluated at x + 1; the midpoint further down must use the same shift.
            const FPOINT u { sampleX(from), LC_CurveValue(series, sampleX(from) + 1) };
            const FPOINT w { sampleX(to), LC_CurveValue(series, sampleX(to) + 1) };
            if (u.x == w.x)
                continue; // two samples held at the same end of the series
            SegmentPlace place;
            place.forward = pass.forward;
            place.uFirst = u.x == (pass.forward ? series.xFirst : series.xLast);
            place.wLast = w.x == (pass.forward ? series.xLast : series.xFirst);
            place.wLastVisited = k == i1 - i0;
            const double slope = std::fabs((w.y - u.y) / (w.x - u.x));
            // Runs from 0 to 15: slope 1 with dSlope 4 gives 4. The first test also catches a
            // dSlope of 0 before the division.
            const int steepness = slope >= series.dSlope
                ? 15
                : static_cast<int>(std::floor(slope * 15 / series.dSlope + 0.5));
            const double middle = LC_CurveValue(series, (u.x + w.x) / 2 + 1);
            // A curve bulging above its chord gets 100 down to 85 as it steepens, any other 70 up
            // to 85; steepness 4 gives 96 or 74.
            place.slopeShade = 2 * middle > u.y + w.y ? 100 - steepness : 70 + steepness;
            painter.Segment(u, w, pass.lo, pass.hi, place);
        }
    }
}

SIZE SignSize(int width, int height, bool fat, bool tall)
{
    int w = width / 15;
    int h = height / 15;
    // The smaller side sets both before stretching: 640 by 480 gives 32 by 32, and fat makes it 48
    // wide.
    w = h = std::min(w, h);
    if (fat)
        w = MulDiv(w, 3, 2);
    if (tall)
        h = MulDiv(h, 3, 2);
    // Even sizes let the caller split them into equal halves about the point.
    return { w & ~1, h & ~1 };
}

void LC_DrawScatters(LineDrawing& drawing, const DATASERIES& series)
{
    HDC hdc = drawing.Dc();
    const SIZE size = SignSize(drawing.args.width, drawing.args.height, series.bFat != 0, series.bTall != 0);
    const gdi::GdiObject<HBRUSH> brush(CreateSolidBrush(series.crColor));
    for (int category = std::max(series.nFirst, 1); category <= series.nLast; ++category) {
        const std::optional<double> value = drawing.Value(series.nSeries, category);
        if (!value)
            continue;
        const POINT v = drawing.DataToVirtual(series, category - (drawing.lin.xOffset >> 16), *value);
        // Signs stand at depth 0, not in the series' depth band.
        const POINT p = drawing.Map(v.x, v.y, 0);
        const RECT rect { p.x - size.cx / 2, p.y - size.cy / 2, p.x + size.cx / 2, p.y + size.cy / 2 };
        LC_DrawSign(hdc, rect, series.nSign, brush.Get(), static_cast<HPEN>(GetStockObject(BLACK_PEN)));
    }
}

void LC_DrawSign(HDC hdc, RECT rect, int sign, HBRUSH brush, HPEN pen)
{
    if (rect.left > rect.right)
        std::swap(rect.left, rect.right);
    if (rect.top > rect.bottom)
        std::swap(rect.top, rect.bottom);
    // MulDiv rounds, so the centre can sit nearer one side; W and H use the shorter half to keep
    // the sign symmetric. Edges 0 and 5 give centre 3 and W = 4.
    const int cx = MulDiv(rect.left + rect.right, 1, 2);
    const int cy = MulDiv(rect.top + rect.bottom, 1, 2);
    const int W = 2 * std::min(cx - rect.left, rect.right - cx);
    const int H = 2 * std::min(cy - rect.top, rect.bottom - cy);
    auto w = [W](int n, int d) { return MulDiv(W, n, d); };
    auto h = [H](int n, int d) { return MulDiv(H, n, d); };
    std::vector<POINT> polygon;
    // Offsets are fractions of the full size on each side of the centre. The codes are square,
    // triangle pointing down, diamond, plus, flat bar, triangle pointing right and arrow pointing
    // right; any other code draws nothing.
    switch (sign) {
    case 1:
        polygon = { { cx - w(1, 3), cy - h(1, 3) }, { cx + w(1, 3), cy - h(1, 3) },
            { cx + w(1, 3), cy + h(1, 3) }, { cx - w(1, 3), cy + h(1, 3) } };
        break;
    case 2:
        polygon = { { cx - w(5, 12), cy - h(1, 3) }, { cx + w(5, 12), cy - h(1, 3) }, { cx, cy + h(5, 12) } };
        break;
    case 3:
        polygon = { { cx, cy - H / 2 }, { cx + w(3, 8), cy }, { cx, cy + H / 2 }, { cx - w(3, 8), cy } };
        break;
    case 4:
        polygon = { { cx - w(5, 12), cy - h(1, 8) }, { cx - w(1, 8), cy - h(1, 8) },
            { cx - w(1, 8), cy - h(5, 12) }, { cx + w(1, 8), cy - h(5, 12) }, { cx + w(1, 8), cy - h(1, 8) },
            { cx + w(5, 12), cy - h(1, 8) }, { cx + w(5, 12), cy + h(1, 8) }, { cx + w(1, 8), cy + h(1, 8) },
            { cx + w(1, 8), cy + h(5, 12) }, { cx - w(1, 8), cy + h(5, 12) }, { cx - w(1, 8), cy + h(1, 8) },
            { cx - w(5, 12), cy + h(1, 8) } };
        break;
    case 5:
        polygon = { { cx - w(3, 8), cy - h(1, 8) }, { cx + w(3, 8), cy - h(1, 8) },
            { cx + w(3, 8), cy + h(1, 8) }, { cx - w(3, 8), cy + h(1, 8) } };
        break;
    case 6:
        polygon = { { cx - w(1, 3), cy - h(5, 12) }, { cx + w(5, 12), cy }, { cx - w(1, 3), cy + h(5, 12) } };
        break;
    case 7:
        polygon = { { cx - w(5, 12), cy - h(1, 6) }, { cx - w(1, 6), cy - h(1, 6) },
            { cx - w(1, 6), cy - h(5, 12) }, { cx + w(5, 12), cy }, { cx - w(1, 6), cy + h(5, 12) },
            { cx - w(1, 6), cy + h(1, 6) }, { cx - w(5, 12), cy + h(1, 6) } };
        break;
    default:
        return;
    }
    // A null pen or brush argument means no outline or no fill. The saved state gives the caller
    // its own objects back.
    const int saved = SaveDC(hdc);
    SelectObject(hdc, pen ? static_cast<HGDIOBJ>(pen) : GetStockObject(NULL_PEN));
    SelectObject(hdc, brush ? static_cast<HGDIOBJ>(brush) : GetStockObject(NULL_BRUSH));
    Polygon(hdc, polygon.data(), static_cast<int>(polygon.size()));
    SelectObject(hdc, GetStockObject(NULL_PEN));
    SelectObject(hdc, GetStockObject(NULL_BRUSH));
    RestoreDC(hdc, saved);
}

int LC_DefineLineWidth(HDC hdc, int width, int height, bool metafile, int kind)
{
    const int aspectX = metafile ? 1 : std::max(GetDeviceCaps(hdc, ASPECTX), 1);
    const int aspectY = metafile ? 1 : std::max(GetDeviceCaps(hdc, ASPECTY), 1);
    // Works from the smaller side as corrected by the pixel aspect: 900 by 600 with square pixels
    // uses 600, giving widths of 2, 4 and 20 for kinds 1 to 3.
    if (static_cast<long long>(width) * aspectX > static_cast<long long>(height) * aspectY)
        width = MulDiv(height, aspectY, aspectX);
    switch (kind) {
    case 1:
        return width / 300;
    case 2:
        return width / 150;
    case 3:
        return width / 30;
    default:
        return 0;
    }
}

} // namespace jvchart
