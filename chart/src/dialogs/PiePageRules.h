// What the pie page decides without a window: the items of its tree, what an item's data
// stands for, and how the tilt scroll bars and the size buttons move a pie.
#pragma once

#include <jvchart/Export.h>
#include <jvchart/PieRecords.h>

#include <win32/WinTypes.h>

#include <string>
#include <vector>

class PieChart;

namespace jvchart {

// A pie by its place in the list and one of its sectors by its place in the pie, both from 1;
// sector 0 stands for the pie itself.
struct PieItemRef {
    int pie = 0;
    int sector = 0;
    bool operator==(const PieItemRef&) const = default;
};

// Tree item data: the pie and the sector in separate bit fields, so that any number of pies
// and sectors stays apart.
JVCHART_API DWORD_PTR EncodePieItem(PieItemRef ref);
JVCHART_API PieItemRef DecodePieItem(DWORD_PTR data);

// One item of the pie page's tree, in the order items are inserted.
struct PieTreeEntry {
    int parent; // index of the parent entry, -1 at the top
    std::string text;
    PieItemRef ref;
    COLORREF color; // a sector's colour, shown as its swatch; 0 for a pie
};
// The linked subtypes show the primary pie at the top, its sectors under it, and under each
// sector the sectors of the pie it heads; the others one top item per pie with its sectors.
JVCHART_API std::vector<PieTreeEntry> PieTreeEntries(const PieChart& engine);

// Walks of the engine's list that leave its cursors alone; null past the end.
JVCHART_API PIESTRUCT* PieAt(const PieChart& engine, int position);
JVCHART_API SECTORSTRUCT* SectorAt(const PIESTRUCT& pie, int position);
JVCHART_API int PieCount(const PieChart& engine);
JVCHART_API int SectorCount(const PIESTRUCT& pie);

// A tilt bar's new value from the old one: rounded toward zero to a multiple of 5, drawn to 90
// within 10 of it, pushed past the edge-on band when it leaves 90, held to 0..180.
JVCHART_API int SnapTilt(int oldTilt, int newTilt);

// The size buttons: the radius grows by 200 up to a radius of 4999 and shrinks by 200 down from
// above 1000, the thickness keeping its proportion. False when the radius may not move.
JVCHART_API bool GrowPie(PIESTRUCT& pie);
JVCHART_API bool ShrinkPie(PIESTRUCT& pie);

// The rotate buttons: 5 degrees against the clock (`sense` -1) or with it (+1) as a pie seen
// from above turns; a pie tipped past edge-on turns the other way, one edge-on not at all.
JVCHART_API void RotatePie(PIESTRUCT& pie, int sense);

// The tilt at which a pie is seen edge-on.
inline constexpr int kEdgeOnTilt = 90;
// The highest cut level the page allows.
inline constexpr int kMostCut = 50;

} // namespace jvchart
