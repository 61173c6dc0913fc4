// Where pies go and how their rims project: the multiple and linked layouts, drawing
// directions, rim points of tilted and stepped pies, cut offsets and text anchors. Pie units
// throughout except for the layouts, which work in chart units.
#pragma once

#include <jvchart/Export.h>
#include <jvchart/PieRecords.h>

#include <win32/WinTypes.h>

class PieChart;

namespace jvchart {

// The window of a pie, moved by the chart area's origin.
void PieWindow(PieChart& engine, PIESTRUCT& pie, int x, int y, int cx, int cy);
void LayMultiplePies(PieChart& engine, int count, int width, int height);
void LayLinkedPies(PieChart& engine, int count, int width, int height);

// The drawing direction of a sector angle: 0 right, 90 up, mirrored for pies seen from below.
int DrawDirection(const PIESTRUCT& pie, int angle);
JVCHART_API POINT ArcPoint(const PIESTRUCT& pie, const SECTORSTRUCT& sector, int angle, int rx, int ry);
void ShiftPoint(const PIESTRUCT& pie, const SECTORSTRUCT& sector, POINT& pt);
// The projected half axes, the rim corners at `start` and `end` and the cut offset.
struct SectorFrame {
    int rx;
    int ry;
    POINT pt1;
    POINT pt2;
    POINT offset;
};
JVCHART_API SectorFrame TurnSector(
    const PIESTRUCT& pie, const SECTORSTRUCT& sector, int start, int end, int cut);
// The half axes and the cut offset alone (the rim corners left 0), for callers that draw no edge.
SectorFrame TurnSectorAxes(const PIESTRUCT& pie, const SECTORSTRUCT& sector, int start, int end, int cut);
// How far the side of a sector reaches below its top, in x and y.
POINT SideDrop(const PIESTRUCT& pie, const SECTORSTRUCT& sector);

// The primary pie's sector that the secondary pie of `key` details (with a secondary pie split
// by series, the first); null when there is none.
const SECTORSTRUCT* DetailedSector(const PieChart& engine, const PIESTRUCT& primary, int key);

// Where the selection arrow of a selected sector points, in pie units: its rim at the mid angle
// for stepped pies, half way to it otherwise, moved out by its cut.
POINT SelectionMark(const PIESTRUCT& pie, const SECTORSTRUCT& sector);

// 0 a pie, 1 edge-on from the front (a horizontal bar), 2 edge-on from the side.
int PieForm(const PIESTRUCT& pie);
// The first corners of a sector's value and label boxes, in pie units, for the box sizes given;
// also sets the pie's connector base ends.
void LabelAnchors(const PieChart& engine, PIESTRUCT& pie, const SECTORSTRUCT& sector, SIZE value, SIZE label,
    int form, int index, POINT& valuePos, POINT& labelPos);

} // namespace jvchart
