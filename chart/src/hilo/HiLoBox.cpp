// The high-low chart's box: walls and floor with their grid lines, the floor seen from below,
// and the bar, value and depth labels.
#include "bar/BarShades.h"
#include "HiLoShapes.h"

#include <pravane/gdi/Rects.h>
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace jvchart {

namespace {

// The values that get a line and a label: one above trunc(fMin), then a fifth of the range at a
// time (at least 1) while not above trunc(fMax).
std::vector<int> ValueSteps(const HILOSTRUCT& record)
{
    const int low = HiLoCoordinate(record.fMin);
    const int high = HiLoCoordinate(record.fMax);
    // A range of 0 to 100 gives step 20 and the values 1, 21, 41, 61 and 81. The minimum of 1
    // matters for ranges under 5, where a step of 0 would keep the loop from ending.
    const int step = std::max((high - low) / 5, 1);
    std::vector<int> steps;
    for (int v = low + 1; v <= high; v += step)
        steps.push_back(v);
    return steps;
}

// The z of the box's front edge; the back wall stands at z 0.
int DepthRange(const HILOSTRUCT& record)
{
    return HiLoCoordinate(record.fDepthRange);
}

} // namespace

void TextAt(HDC hdc, POINT at, UINT align, const std::string& text)
{
    SetTextAlign(hdc, align);
    TextOutA(hdc, at.x, at.y, text.c_str(), static_cast<int>(text.size()));
}

// With a hollow brush the polygon still gets its outline but no fill.
HBRUSH BrushOrHollow(const gdi::GdiObject<HBRUSH>& brush)
{
    return brush ? brush.Get() : static_cast<HBRUSH>(GetStockObject(HOLLOW_BRUSH));
}

// Projects the chart points to device points and fills them. The outline uses whatever pen the DC
// holds, so callers choose that first, and the brush stays selected afterwards.
void HiLoPolygon(const HiLoChart& chart, HDC hdc, HBRUSH brush, std::span<const HiLoPoint> points)
{
    std::vector<POINT> device;
    device.reserve(points.size());
    for (const HiLoPoint& p : points)
        device.push_back(chart.TransformPoint(p.x, p.y, p.z));
    SelectObject(hdc, brush);
    Polygon(hdc, device.data(), static_cast<int>(device.size()));
}

void HiLoPolyline(const HiLoChart& chart, HDC hdc, std::initializer_list<HiLoPoint> points)
{
    std::vector<POINT> device;
    device.reserve(points.size());
    for (const HiLoPoint& p : points)
        device.push_back(chart.TransformPoint(p.x, p.y, p.z));
    Polyline(hdc, device.data(), static_cast<int>(device.size()));
}

// Half a step left of the first bar, which is centred two steps from the margin. With step 20 and
// margin 10 the box starts at 40 and the first bar stands at 50.
int BoxLeft(const HILOSTRUCT& record, float margin)
{
    return HiLoCoordinate(1.5f * record.fBarStep + margin);
}

// Half a step right of the last bar: five bars with step 20 and margin 10 have the last at 130 and
// the box ending at 140.
int BoxRight(const HILOSTRUCT& record, float margin)
{
    return HiLoCoordinate((static_cast<float>(record.nBars) + 1.5f) * record.fBarStep + margin);
}

// Needs turn and tilt of opposite sign, with the turn beyond 0.2 or the tilt beyond 0.3.
// DepthLabelsRight needs equal signs, so the two can't both hold; turn 0.1 with tilt 0.2 satisfies
// neither.
bool DepthLabelsLeft(const HILOSTRUCT& r)
{
    return (r.fTurn < -0.2f && r.fTilt > 0) || (r.fTurn > 0.2f && r.fTilt < 0)
        || (r.fTurn < 0 && r.fTilt > 0.3f) || (r.fTurn > 0 && r.fTilt < -0.3f);
}

bool DepthLabelsRight(const HILOSTRUCT& r)
{
    return (r.fTurn > 0.2f && r.fTilt > 0) || (r.fTurn < -0.2f && r.fTilt < 0)
        || (r.fTurn < 0 && r.fTilt < -0.3f) || (r.fTurn > 0 && r.fTilt > 0.3f);
}

} // namespace jvchart

using jvchart::HiLoPoint;

// Draws the floor, the back wall and one side wall, then the grid lines over them. A turn of 0 or
// more shows the left wall, a negative one the right wall, and each group of lines bends round the
// corner of the wall shown.
void HiLoChart::DrawGrid(HDC hdc)
{
    const HILOSTRUCT& r = *m_pRecord;
    const gdi::ScopedSaveDC saved(hdc);
    const gdi::GdiObject<HPEN> valuePen = jvchart::GridPen(r.nGridX);
    const gdi::GdiObject<HPEN> barPen = jvchart::GridPen(r.nGridY);
    const gdi::GdiObject<HPEN> depthPen = jvchart::GridPen(r.nGridZ);
    const float xL = static_cast<float>(jvchart::BoxLeft(r, m_fMargin));
    const float xR = static_cast<float>(jvchart::BoxRight(r, m_fMargin));
    const float yMin = static_cast<float>(GtoLY(r.fMin));
    const float yMax = static_cast<float>(GtoLY(r.fMax));
    const float d = static_cast<float>(jvchart::DepthRange(r));
    const bool fromRight = r.fTurn >= 0;

    const HBRUSH back = jvchart::BrushOrHollow(m_brBack);
    // The six corners trace the silhouette of side wall, back wall and floor as one shape. The
    // polylines then add the inner edges where those three meet, which the outline leaves out.
    if (fromRight) {
        jvchart::HiLoPolygon(*this, hdc, back,
            { { xL, yMin, d }, { xL, yMax, d }, { xL, yMax, 0 }, { xR, yMax, 0 }, { xR, yMin, 0 },
                { xR, yMin, d } });
        jvchart::HiLoPolyline(*this, hdc, { { xL, yMin, d }, { xL, yMin, 0 }, { xR, yMin, 0 } });
        jvchart::HiLoPolyline(*this, hdc, { { xL, yMin, 0 }, { xL, yMax, 0 } });
    } else {
        jvchart::HiLoPolygon(*this, hdc, back,
            { { xL, yMin, d }, { xL, yMin, 0 }, { xL, yMax, 0 }, { xR, yMax, 0 }, { xR, yMax, d },
                { xR, yMin, d } });
        jvchart::HiLoPolyline(*this, hdc, { { xL, yMin, 0 }, { xR, yMin, 0 }, { xR, yMax, 0 } });
        jvchart::HiLoPolyline(*this, hdc, { { xR, yMin, 0 }, { xR, yMin, d } });
    }

    SelectObject(hdc, valuePen.Get());
    for (int v : jvchart::ValueSteps(r)) {
        const float y = static_cast<float>(GtoLY(static_cast<float>(v)));
        if (fromRight)
            jvchart::HiLoPolyline(*this, hdc, { { xL, y, d }, { xL, y, 0 }, { xR, y, 0 } });
        else
            jvchart::HiLoPolyline(*this, hdc, { { xL, y, 0 }, { xR, y, 0 }, { xR, y, d } });
    }

    // Skipped when the box is neither turned nor tilted. Otherwise one line at half the depth
    // crosses the floor and climbs the side wall.
    if (r.fTilt != 0 || r.fTurn != 0) {
        SelectObject(hdc, depthPen.Get());
        const float middle = std::trunc(r.fDepthRange / 2);
        if (fromRight)
            jvchart::HiLoPolyline(
                *this, hdc, { { xL, yMax, middle }, { xL, yMin, middle }, { xR, yMin, middle } });
        else
            jvchart::HiLoPolyline(
                *this, hdc, { { xL, yMin, middle }, { xR, yMin, middle }, { xR, yMax, middle } });
    }

    SelectObject(hdc, barPen.Get());
    // Starts one step before the first bar and adds a converted step each time round, not a
    // multiple of the float step. DrawGridLables counts the same way, which keeps labels under
    // their lines, so change both together.
    int x = jvchart::HiLoCoordinate(r.fBarStep + m_fMargin);
    for (int k = 1; k <= r.nBars; ++k) {
        x += jvchart::HiLoCoordinate(r.fBarStep);
        const float fx = static_cast<float>(x);
        jvchart::HiLoPolyline(*this, hdc, { { fx, yMin, d }, { fx, yMin, 0 }, { fx, yMax, 0 } });
    }
}

// Only for a negative tilt, when the floor is seen from below. It reaches from z -1, just behind
// the back wall, to the front edge.
void HiLoChart::DrawGridPart2(HDC hdc)
{
    const HILOSTRUCT& r = *m_pRecord;
    if (!(r.fTilt < 0))
        return;
    const float xL = static_cast<float>(jvchart::BoxLeft(r, m_fMargin));
    const float xR = static_cast<float>(jvchart::BoxRight(r, m_fMargin));
    const float yMin = static_cast<float>(GtoLY(r.fMin));
    const float d = static_cast<float>(jvchart::DepthRange(r));
    jvchart::HiLoPolygon(*this, hdc, jvchart::BrushOrHollow(m_brFloor),
        { { xL, yMin, -1 }, { xR, yMin, -1 }, { xR, yMin, d }, { xL, yMin, d } });
}

// Draws three independent sets of labels, each skipped when its font is missing; the depth set
// also needs m_showDepth. The saved DC state brings back the caller's font, alignment and
// background mode.
void HiLoChart::DrawGridLables(HDC hdc)
{
    const HILOSTRUCT& r = *m_pRecord;
    const gdi::ScopedSaveDC saved(hdc);
    SetBkMode(hdc, TRANSPARENT);
    const int width = gdi::Width(m_rcDraw);
    const int height = std::abs(gdi::Height(m_rcDraw));
    const float yMin = static_cast<float>(GtoLY(r.fMin));
    const int d = jvchart::DepthRange(r);

    if (m_fonts[0]) {
        SelectObject(hdc, m_fonts[0].Get());
        // True for steps above 22.5. Narrower bars get a label only at 1, 3, 5 and so on, to leave
        // room for the text.
        const bool everyBar = r.fBarStep * 0.8f > 18;
        const float z = r.fTilt < 0 ? 0.0f : static_cast<float>(d);
        int x = jvchart::HiLoCoordinate(r.fBarStep + m_fMargin);
        for (int k = 1; k <= m_nBars; ++k) {
            x += jvchart::HiLoCoordinate(r.fBarStep);
            if (!everyBar && (k - 1) % 2 != 0)
                continue;
            char label[jvchart::kLabelSlot] = {};
            GetSeriesLabel(k, label);
            POINT at = TransformPoint(static_cast<float>(x), yMin, z);
            at.y += height / 60;
            // At most six characters are shown, and strnlen stops there even if no terminator
            // comes earlier.
            jvchart::TextAt(hdc, at, TA_CENTER | TA_TOP, std::string(label, strnlen(label, 6)));
        }
    }
    if (m_fonts[1]) {
        SelectObject(hdc, m_fonts[1].Get());
        // Puts the label at the left end of its grid line, which DrawGrid starts at the back for a
        // negative turn and at the front otherwise.
        const float z = r.fTurn < 0 ? 0.0f : static_cast<float>(d);
        const float xL = static_cast<float>(jvchart::BoxLeft(r, m_fMargin));
        for (int v : jvchart::ValueSteps(r)) {
            POINT at = TransformPoint(xL, static_cast<float>(GtoLY(static_cast<float>(v))), z);
            at.x -= width / 50;
            jvchart::TextAt(hdc, at, TA_RIGHT | TA_BASELINE, std::to_string(v));
        }
    }
    if (m_fonts[2] && m_showDepth) {
        SelectObject(hdc, m_fonts[2].Get());
        const int e = width / 30;
        // The last label is twice the halved depth, so an odd depth of 25 is marked 0, 12 and 24.
        const int half = d / 2;
        for (int z : { 0, half, 2 * half }) {
            if (jvchart::DepthLabelsLeft(r)) {
                POINT at = TransformPoint(
                    static_cast<float>(jvchart::BoxLeft(r, m_fMargin)), yMin, static_cast<float>(z));
                jvchart::TextAt(hdc, { at.x - e, at.y + 2 }, TA_CENTER | TA_TOP, std::to_string(z));
            }
            if (jvchart::DepthLabelsRight(r)) {
                POINT at = TransformPoint(
                    static_cast<float>(jvchart::BoxRight(r, m_fMargin)), yMin, static_cast<float>(z));
                jvchart::TextAt(hdc, { at.x + e, at.y + 2 }, TA_CENTER | TA_TOP, std::to_string(z));
            }
        }
    }
}

// Paints white over the areas where labels stand, then draws the labels again. The areas follow
// the same turn and tilt tests as DrawGridLables, so a change to label placement there has to be
// made here too.
void HiLoChart::ReDrawLables(HDC hdc)
{
    const HILOSTRUCT& r = *m_pRecord;
    const float s = r.fBarStep;
    const float m = m_fMargin;
    const float n = static_cast<float>(r.nBars);
    const float xa = std::trunc(1.5f * s - 1 + m);
    const float yMin = static_cast<float>(GtoLY(r.fMin));
    const float yMax = static_cast<float>(GtoLY(r.fMax));
    const float d = static_cast<float>(jvchart::DepthRange(r));
    const HBRUSH white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    // HiLoPolygon outlines with the current pen; any other colour would leave a frame round each
    // cleared area.
    SelectObject(hdc, GetStockObject(WHITE_PEN));

    const float valueZ = r.fTurn < 0 ? 0 : d;
    const float half = std::trunc(s / 2 + m);
    // Clears the value labels' strip, from one unit left of the box outward: 39 to 20 with step 20
    // and margin 10.
    jvchart::HiLoPolygon(*this, hdc, white,
        { { xa, yMin, valueZ }, { half, yMin, valueZ }, { half, yMax, valueZ }, { xa, yMax, valueZ } });
    const float barZ = r.fTilt < 0 ? 0 : d;
    const float end = std::trunc((n + 2) * s + m);
    // Clears a band 26 units high under the floor for the bar labels, at the same depth as their
    // anchor points.
    jvchart::HiLoPolygon(*this, hdc, white,
        { { xa, yMin + 2, barZ }, { end, yMin + 2, barZ }, { end, yMin + 28, barZ },
            { xa, yMin + 28, barZ } });
    if (jvchart::DepthLabelsLeft(r)) {
        const float inner = std::trunc(s + m);
        // A slanted patch that moves outward as it goes down and reaches 3 units past the box at
        // both ends of its depth.
        jvchart::HiLoPolygon(*this, hdc, white,
            { { xa, yMin + 2, d + 3 }, { xa, yMin + 2, -3 }, { inner, yMin + 28, -3 },
                { inner, yMin + 28, d + 3 } });
    }
    if (jvchart::DepthLabelsRight(r)) {
        const float from = std::trunc((n + 1.5f) * s + 1 + m);
        const float to = std::trunc((n + 2.5f) * s + m);
        jvchart::HiLoPolygon(*this, hdc, white,
            { { from, yMin + 2, d + 3 }, { from, yMin + 2, -3 }, { to, yMin + 28, -3 },
                { to, yMin + 28, d + 3 } });
    }
    // Has to come last, or the white areas would cover the new text.
    DrawGridLables(hdc);
}
