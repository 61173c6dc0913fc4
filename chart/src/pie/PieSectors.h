// The parts of one sector: its top face, the visible band of its side wall, its two cut faces,
// and the bar segment of a pie seen edge-on.
#pragma once

#include <jvchart/PieRecords.h>

#include <win32/WinTypes.h>

class PieChart;

namespace jvchart {

class PieCanvas;

// How the front of a sector spanning both the far and the near angle is redrawn over its
// neighbours: 0 not split, 1 the part up to its end, 2 the part from its start.
struct SplitState {
    int mode = 0;
    POINT offset {};
};

class SectorPainter {
public:
    SectorPainter(const PieCanvas& canvas, PIESTRUCT& pie, int arcStep, bool hatch);

    // Degrees between polygon points of a rim.
    int ArcStep() const { return m_step; }
    void TopFace(SECTORSTRUCT& sector, const SplitState& split) const;
    void SideWall(const SECTORSTRUCT& sector, const SplitState& split) const;
    void CutFaces(const SECTORSTRUCT& sector) const;
    // Index counts from 0 along the bar; `alongX` for a bar lying along x.
    void Bar(SECTORSTRUCT& sector, int index, bool alongX) const;

private:
    POINT CutOffset(const SECTORSTRUCT& sector, const SplitState& split) const;
    void SideBand(const SECTORSTRUCT& sector, int from, int to, POINT offset, int split) const;

    const PieCanvas& m_canvas;
    PIESTRUCT& m_pie;
    int m_step;
    bool m_hatch;
};

} // namespace jvchart
