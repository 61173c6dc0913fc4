// Layouts of the pies in the chart area and the integer projection of their rims.
#include "PieGeometry.h"

#include <jvchart/PieChart.h>

#include "PieInternals.h"

#include <windows.h>

#include <array>
#include <cmath>
#include <cstdlib>

namespace jvchart {
namespace {

// round(sin(k degrees) x 10000) for k = 0..90.
const std::array<int, 91>& Sines()
{
    // Filled on the first call and kept, so a lookup afterwards costs one index; entry 30 holds
    // 5000 and entry 90 holds 10000.
    static const std::array<int, 91> table = [] {
        std::array<int, 91> values {};
        for (int k = 0; k <= 90; ++k)
            values[static_cast<size_t>(k)]
                = static_cast<int>(std::lround(std::sin(k * M_PI / 180.0) * 10000.0));
        return values;
    }();
    return table;
}

// The % operator keeps the sign of a negative angle, hence the added turn and the second
// remainder: -90 gives 270 and 360 gives 0.
int Wrap360(long long angle)
{
    return static_cast<int>(((angle % 360) + 360) % 360);
}

// Applies a sine or cosine of the table, which is scaled by the same 10000: 2500 with factor 8660
// gives 2165. MulDiv forms the product in 64 bits and rounds to the nearest unit.
int Scaled(int value, int factor)
{
    return MulDiv(value, factor, kPieUnits);
}

// Must run after a layout has settled a pie's tilts, since it copies what they are at that moment.
// The layouts call it just for pies without bKept.
void KeepTilts(PIESTRUCT& pie)
{
    pie.nSavedTiltV = pie.nTiltV;
    pie.nSavedTiltH = pie.nTiltH;
}

} // namespace

// Sector numbers count from 0 and keys from 1, so key 3 finds the sector with nNumber 2. When
// split by series the key plays no part.
const SECTORSTRUCT* DetailedSector(const PieChart& engine, const PIESTRUCT& primary, int key)
{
    for (uint32_t handle = primary.hFirstSector; const SECTORSTRUCT* sector = PieChart::Sector(handle);
         handle = sector->hNextSector)
        if (engine.m_Data.bBySeries || sector->nNumber + 1 == key)
            return sector;
    return nullptr;
}

void PieWindow(PieChart& engine, PIESTRUCT& pie, int x, int y, int cx, int cy)
{
    const RECT& chart = engine.m_Data.rcChart;
    pie.rcPie = { x + chart.left, y + chart.top, x + cx + chart.left, y + cy + chart.top };
}

// Lays pies in two columns, an odd count putting the first alone and centred on the top row. With
// 3 pies in 400 x 400, D is 180 and E 150: the first goes to (110, 50), the others to (20, 200)
// and (200, 200).
void LayMultiplePies(PieChart& engine, int count, int width, int height)
{
    const int D = count == 1 ? width * 18 / 20 : width * 18 / 40;
    const int rows = (count - 1) / 2 + 1;
    // Three quarters of the height are shared by the rows; the eighth left at the top is added to
    // y below.
    const int E = static_cast<int>(static_cast<long long>(height) * 3 / (static_cast<long long>(rows) * 4));
    const bool lonelyFirst = count % 2 == 1;
    int index = 0;
    // The loop steps the shared pie cursor, which has to start before the first pie; it is back at
    // 0 when the loop ends.
    engine.PBeginPie();
    while (PIESTRUCT* pie = engine.PSelectPie()) {
        const int row = lonelyFirst ? (index + 1) / 2 : index / 2;
        const int y = height / 8 + E * row;
        int x = width / 20;
        if (lonelyFirst && index == 0)
            x = count == 1 ? width / 20 : width / 20 + D / 2;
        else if ((lonelyFirst ? index - 1 : index) % 2 == 1)
            x = width / 20 + D;
        PieWindow(engine, *pie, x, y, D, E);
        // A kept pie gets its new window but holds on to its own tilts.
        if (!pie->bKept) {
            if (pie->bStepped)
                pie->nTiltV = 60;
            KeepTilts(*pie);
        }
        ++index;
    }
}

// Places the primary pie and the pies detailing its sectors. Two pies stand side by side; with any
// other count the primary takes the middle cell of a 3 x 3 grid and the others go around it, each
// on the side its sector faces.
void LayLinkedPies(PieChart& engine, int count, int width, int height)
{
    const int bend = engine.m_Data.bTurn45 ? 45 : 0;
    PIESTRUCT* primary = PieChart::Pie(engine.m_Data.hPieList);
    if (!primary)
        return;
    if (count == 2) {
        PIESTRUCT* secondary = PieChart::Pie(primary->hNextPie);
        const SECTORSTRUCT* facing = secondary ? DetailedSector(engine, *primary, secondary->nKey) : nullptr;
        const int w = MulDiv(width, 18, 40);
        const int h = MulDiv(height, 3, 4);
        PieWindow(engine, *primary, width / 20, height / 8, w, h);
        if (!primary->bKept)
            KeepTilts(*primary);
        // Without a second pie or a sector for it, the primary has its window and nothing else is
        // to be placed.
        if (!facing)
            return;
        // Turning the pie by the sector's middle angle brings that sector to direction 0, towards
        // the secondary pie on the right: a sector from 30 to 90 gives a rotation of 60.
        primary->nRotation = (facing->nStartAngle + facing->nEndAngle) / 2;
        PieWindow(engine, *secondary, width / 20 + w, height / 8, w, h);
        if (!secondary->bKept) {
            secondary->nTiltH = 90 - bend;
            KeepTilts(*secondary);
        }
        return;
    }
    const int W = width / 3;
    const int H = height / 3;
    PieWindow(engine, *primary, W, H, W, H);
    if (!primary->bKept)
        KeepTilts(*primary);
    for (PIESTRUCT* pie = PieChart::Pie(primary->hNextPie); pie; pie = PieChart::Pie(pie->hNextPie)) {
        const SECTORSTRUCT* sector = DetailedSector(engine, *primary, pie->nKey);
        // A pie whose key matches no sector stays in the window it had.
        if (!sector)
            continue;
        // The direction in which the sector's middle faces after the primary's rotation, 0 to 359;
        // it picks one of four quarters, centred on right, up, left and down.
        const int g = Wrap360((sector->nStartAngle + sector->nEndAngle) / 2 - primary->nRotation + 360LL);
        const int ph = 5 * H / 8;
        int x = 0;
        int y = 0;
        // Pies to the left and right are tilted through nTiltH, those above and below through
        // nTiltV. The value falls short of 90 by the bend above and on the right, and exceeds it
        // by the bend below and on the left.
        int* tilt = &pie->nTiltH;
        int value = 90 - bend;
        if (g > 45 && g <= 135) {
            // Slides the pie along the top edge with the direction. With W 300, g 90 gives x 300,
            // straight above the primary, and g 46 gives 447. Its bottom edge meets the primary's
            // top edge at H.
            x = W + MulDiv(135 - g, W, 90) - W / 2;
            y = H - ph;
            tilt = &pie->nTiltV;
        } else if (g > 225 && g <= 315) {
            x = W + MulDiv(g - 225, W, 90) - W / 2;
            y = 2 * H;
            tilt = &pie->nTiltV;
            value = 90 + bend;
        } else if (g > 135 && g <= 225) {
            x = 0;
            // Subtracting 5H/16, half the pie's height, centres it on the sector's direction: with
            // H 300 and g 180, y is 357 and the middle lies at 450, level with the primary's.
            y = H + MulDiv(g - 135, H, 90) - 5 * H / 16;
            value = 90 + bend;
        } else {
            x = 2 * W;
            // This quarter runs through 0, so 45 is added before the remainder to get one unbroken
            // range: g 350 becomes 35 and g 0 becomes 45, which lands level with the primary.
            y = H + MulDiv(90 - (g + 45) % 360, H, 90) - 5 * H / 16;
        }
        PieWindow(engine, *pie, x, y, W, ph);
        if (!pie->bKept) {
            *tilt = value;
            KeepTilts(*pie);
        }
    }
}

// A vertical tilt beyond 90 mirrors top and bottom (30 becomes 330), otherwise a horizontal one
// beyond 90 mirrors left and right (30 becomes 150). The first case can return 360, which PieSin
// and PieCos accept.
int DrawDirection(const PIESTRUCT& pie, int angle)
{
    int d = Wrap360(static_cast<long long>(angle) - pie.nRotation);
    if (pie.nTiltV > 90)
        d = 360 - d;
    else if (pie.nTiltH > 90)
        d = (540 - d) % 360;
    return d;
}

void ShiftPoint(const PIESTRUCT& pie, const SECTORSTRUCT& sector, POINT& pt)
{
    if (!pie.bStepped)
        return;
    // The height is a percentage of three thicknesses, counted from one thickness below the plane
    // of an unstepped pie. With thickness 500, height 50 raises the top by 250 and height 0 lowers
    // it by 500.
    const int h = MulDiv(sector.nHeight, 3 * pie.nThickness, 100) - pie.nThickness;
    const int dx = Scaled(h, PieSin(pie.nTiltH));
    const int dy = Scaled(h, PieSin(pie.nTiltV));
    pt.x += pie.nTiltH > 90 ? -dx : dx;
    pt.y += pie.nTiltV > 90 ? -dy : dy;
}

// Projects a sector angle onto the ellipse with half axes rx and ry, pulled in by a ninth of the
// radius, then raised for stepped pies. With radius 2500, rx 2500 and direction 0, x is 2500 - 277
// = 2223.
POINT ArcPoint(const PIESTRUCT& pie, const SECTORSTRUCT& sector, int angle, int rx, int ry)
{
    const int d = DrawDirection(pie, angle);
    const int inset = pie.nRadius / 9;
    POINT pt { Scaled(rx, PieCos(d)) - Scaled(inset, PieCos(d)),
        Scaled(ry, PieSin(d)) - Scaled(inset, PieSin(d)) };
    ShiftPoint(pie, sector, pt);
    return pt;
}

SectorFrame TurnSectorAxes(const PIESTRUCT& pie, const SECTORSTRUCT& sector, int start, int end, int cut)
{
    SectorFrame frame {};
    // Cosines beyond 90 degrees are negative; the axes stay positive because DrawDirection does
    // the mirroring. Radius 2500 with nTiltV 60 gives ry 1250.
    frame.rx = std::abs(Scaled(pie.nRadius, PieCos(pie.nTiltH)));
    frame.ry = std::abs(Scaled(pie.nRadius, PieCos(pie.nTiltV)));
    // Cut levels 0 and 1 leave the sector in place; each further level moves it out by a tenth of
    // its middle rim point. A rim x of 2223 at level 3 gives 222 * 2 = 444.
    if (cut >= 2) {
        POINT rim = ArcPoint(pie, sector, (start + end) / 2, frame.rx, frame.ry);
        POINT shift {};
        // Takes the step height back out of the rim point, so that a tall sector is cut outwards
        // in the pie's plane and not upwards as well.
        ShiftPoint(pie, sector, shift);
        rim.x -= shift.x;
        rim.y -= shift.y;
        frame.offset = { rim.x / 10 * (cut - 1), (cut - 1) * (rim.y / 10) };
    }
    return frame;
}

SectorFrame TurnSector(const PIESTRUCT& pie, const SECTORSTRUCT& sector, int start, int end, int cut)
{
    SectorFrame frame = TurnSectorAxes(pie, sector, start, end, cut);
    frame.pt1 = ArcPoint(pie, sector, start, frame.rx, frame.ry);
    frame.pt2 = ArcPoint(pie, sector, end, frame.rx, frame.ry);
    // Mirroring reverses the sense of rotation, so the corners change places to keep their order
    // for the drawing.
    if (pie.nTiltV > 90 || pie.nTiltH > 90)
        std::swap(frame.pt1, frame.pt2);
    return frame;
}

// Matches ShiftPoint so that stepped sectors share one base: with thickness 500 and height 50 the
// top is at +250 and the side is 750 long, ending at -500, where the side of an unstepped pie ends
// too. Change both together.
POINT SideDrop(const PIESTRUCT& pie, const SECTORSTRUCT& sector)
{
    const int side = pie.bStepped ? MulDiv(3 * pie.nThickness, sector.nHeight, 100) : pie.nThickness;
    const int dx = Scaled(side, PieSin(pie.nTiltH));
    const int dy = Scaled(side, PieSin(pie.nTiltV));
    return { pie.nTiltH > 90 ? -dx : dx, pie.nTiltV > 90 ? -dy : dy };
}

POINT SelectionMark(const PIESTRUCT& pie, const SECTORSTRUCT& sector)
{
    const SectorFrame frame = TurnSectorAxes(pie, sector, sector.nStartAngle, sector.nEndAngle, sector.bCut);
    const POINT rim = ArcPoint(pie, sector, (sector.nStartAngle + sector.nEndAngle) / 2, frame.rx, frame.ry);
    if (pie.bStepped)
        return { rim.x + frame.offset.x, rim.y + frame.offset.y };
    return { rim.x / 2 + frame.offset.x, rim.y / 2 + frame.offset.y };
}

// The vertical tilt is tested first, so a pie with both tilts at 90 counts as form 1.
int PieForm(const PIESTRUCT& pie)
{
    if (pie.nTiltV == 90)
        return 1;
    if (pie.nTiltH == 90)
        return 2;
    return 0;
}

void LabelAnchors(const PieChart& engine, PIESTRUCT& pie, const SECTORSTRUCT& sector, SIZE value, SIZE label,
    int form, int index, POINT& valuePos, POINT& labelPos)
{
    const int R = pie.nRadius;
    const int g = R - R / 9;
    const int T = pie.nThickness;
    const int vw = value.cx;
    const int vh = value.cy;
    const int lw = label.cx;
    const int lh = label.cy;
    const bool odd = index % 2 == 1;
    const int start = sector.nStartAngle;
    const int end = sector.nEndAngle;
    const int mid = (start + end) / 2;
    // The connector's base ends lie across the pie when it is tilted just vertically, and one
    // above the other otherwise, an untilted pie included.
    if (pie.nTiltH < 1 && pie.nTiltV > 0) {
        pie.ptBarEnds[0] = { -g, 0 };
        pie.ptBarEnds[1] = { g, 0 };
    } else {
        pie.ptBarEnds[0] = { 0, g };
        pie.ptBarEnds[1] = { 0, -g };
    }
    const int columns = std::max(pie.nLastSector + 1, 1);
    const int s = 2 * g / columns;
    // Both ends of the sector are scaled and rounded down before subtracting, so the shares of
    // neighbouring sectors add up without gaps; a full turn gives 2g.
    const int v = engine.m_Data.bComplex ? MulDiv(sector.nHeight, g, 100) : g * end / 180 - g * start / 180;
    const bool first = index == 0;
    const bool last = index == pie.nLastSector;
    if (form == 1) {
        if (pie.bStepped) {
            valuePos = { index * s + s / 2 - g - vw / 2, 2 * v + vh - MulDiv(15, T, 16) };
            labelPos = { index * s + s / 2 - g - lw / 2, -MulDiv(17, T, 16) - (odd ? 0 : lh) };
            return;
        }
        // The end sectors have their texts beyond the ends of the bar, the others alternate above
        // and below it. A single sector is both first and last and is handled as first.
        if (first)
            valuePos = { -g - T / 10 - vw, vh / 2 };
        else if (last)
            valuePos = { T / 10 + g, vh / 2 };
        else
            valuePos = { g * mid / 180 - g - vw / 2, odd ? T / 2 + T / 5 + vh : -T / 5 - T / 2 };
        labelPos.x = first || last ? valuePos.x + vw / 2 - lw / 2 : g * mid / 180 - g - lw / 2;
        labelPos.y = odd && !first ? T / 5 + valuePos.y + lh : valuePos.y - T / 5 - vh;
        return;
    }
    if (form == 2) {
        if (pie.bStepped) {
            valuePos = { 2 * v - MulDiv(7, T, 8), index * s + s / 2 + vh / 2 - g };
            labelPos = { -lw - MulDiv(9, T, 8), index * s + s / 2 + lh / 2 - g };
            return;
        }
        // Edge-on, the angle runs evenly along the bar, from -g at 0 to g at 360; with g 2223, a
        // middle angle of 90 lies at -1112 before the half text height is added.
        const int y = vh / 2 + g * mid / 180 - g;
        const int vx = odd ? T / 2 + T / 5 : -T / 2 - T / 5 - vw;
        valuePos = { vx, y };
        labelPos = { odd ? vx + vw : vx - lw, y };
        return;
    }
    const SectorFrame frame = TurnSectorAxes(pie, sector, start, end, sector.bCut);
    // One cut level's offset, taken a quarter of the way into the sector, serves as clearance
    // between rim and text even for an uncut sector.
    const SectorFrame nudge = TurnSectorAxes(pie, sector, start, mid, 2);
    POINT anchor = ArcPoint(pie, sector, mid, frame.rx, frame.ry);
    anchor.x += frame.offset.x + nudge.offset.x;
    anchor.y += frame.offset.y + nudge.offset.y;
    const int side = pie.bStepped ? MulDiv(3 * T, sector.nHeight, 100) : T;
    // The centre of the sector's top after cut and step. A text on the side of that centre where
    // the sector's side shows is moved on by the length of the side, so that it doesn't cover it.
    POINT raised = frame.offset;
    ShiftPoint(pie, sector, raised);
    const int dropY = Scaled(side, PieSin(pie.nTiltV));
    const int dropX = Scaled(side, PieSin(pie.nTiltH));
    if (pie.nTiltV > 90 && anchor.y >= raised.y)
        anchor.y += dropY;
    else if (pie.nTiltV < 90 && raised.y >= anchor.y)
        anchor.y -= dropY;
    if (pie.nTiltH > 90 && anchor.x >= raised.x)
        anchor.x += dropX;
    else if (pie.nTiltH < 90 && raised.x >= anchor.x)
        anchor.x -= dropX;
    int d = DrawDirection(pie, mid);
    if (pie.nTiltV > 90)
        d = 360 - d;
    anchor.y += vh / 2 + Scaled(vh * 2 / 3, PieSin(d));
    const bool leftSide = anchor.x <= 0;
    // Left of the centre the value box ends at the anchor instead of starting there; the label
    // then continues outwards on the same side.
    if (leftSide)
        anchor.x -= vw;
    valuePos = anchor;
    const int gap = engine.m_bMetafile ? 100 : 0;
    labelPos = { leftSide ? anchor.x - lw - gap : anchor.x + vw + gap, anchor.y };
}

} // namespace jvchart

// Shrinks radius and thickness when the window, weighed by the device's pixel aspect, is narrower
// than twice its height: a 300 x 300 window with square pixels turns 2500 into 1250. It scales the
// present values, so a second call shrinks them again. A zero or negative height returns before
// the division.
void PieChart::PieSize(HDC hdc, PIESTRUCT& pie, int width, int height)
{
    const long long across = static_cast<long long>(width) * std::max(1, GetDeviceCaps(hdc, ASPECTX));
    const long long twiceHigh = 2LL * height * std::max(1, GetDeviceCaps(hdc, ASPECTY));
    if (across <= 0 || across >= twiceHigh)
        return;
    pie.nRadius = static_cast<int>(pie.nRadius * across / twiceHigh);
    pie.nThickness = static_cast<int>(pie.nThickness * across / twiceHigh);
}

// Folds the four quadrants onto the table's 0 to 90: 210 reads entry 30 and gives -5000. Angles
// outside 0 to 360 give 0, so they have to be wrapped beforehand.
int jvchart::PieSin(int angle)
{
    const auto& T = Sines();
    if (angle >= 0 && angle <= 90)
        return T[static_cast<size_t>(angle)];
    if (angle > 90 && angle <= 180)
        return T[static_cast<size_t>(180 - angle)];
    if (angle > 180 && angle <= 270)
        return -T[static_cast<size_t>(angle - 180)];
    if (angle > 270 && angle <= 360)
        return -T[static_cast<size_t>(360 - angle)];
    return 0;
}

// Reads the sine table from its other end, 120 giving -5000; the range rule is that of PieSin.
int jvchart::PieCos(int angle)
{
    const auto& T = Sines();
    if (angle >= 0 && angle <= 90)
        return T[static_cast<size_t>(90 - angle)];
    if (angle > 90 && angle <= 180)
        return -T[static_cast<size_t>(angle - 90)];
    if (angle > 180 && angle <= 270)
        return -T[static_cast<size_t>(270 - angle)];
    if (angle > 270 && angle <= 360)
        return T[static_cast<size_t>(angle - 270)];
    return 0;
}
