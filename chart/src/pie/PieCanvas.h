// Where pie drawing goes: pie units of one pie's window are mapped to the drawing frame (device
// pixels on screen, a frame whose long side is 600 for a metafile) and from there to the
// target context's own units. The isotropic mapping of the pie window is done here, with the
// physically smaller side of the window spanning 10000 units (pixels that are not square count
// by the device's aspect), so metafiles need no mapping of their own.
#pragma once

#include <jvchart/Export.h>
#include <jvchart/PieRecords.h>

#include <win32/WinTypes.h>

#include <vector>

namespace jvchart {

class JVCHART_API PieCanvas {
public:
    // `frame` is the drawing frame; `target` its place in the context's units.
    PieCanvas(HDC hdc, bool metafile, RECT frame, RECT target);

    HDC Dc() const { return m_hdc; }
    const RECT& Frame() const { return m_frame; }
    bool Metafile() const { return m_metafile; }
    // Frame units to the context's units (64-bit scaling; an empty frame maps to its corner).
    POINT Out(POINT frame) const;

    // Sets the pie window in frame units; pie units map onto it from then on.
    void SetPieWindow(const RECT& window);
    // Frame units across 10000 pie units along x.
    int PieSpan() const { return m_spanX; }
    POINT PieToFrame(POINT pie) const;
    POINT PieOut(POINT pie) const { return Out(PieToFrame(pie)); }
    int FrameToPie(int frameLength) const;

    // Drawing in pie units.
    void Polygon(const std::vector<POINT>& piePoints) const;
    void Polyline(const std::vector<POINT>& piePoints) const;

private:
    HDC m_hdc;
    bool m_metafile;
    RECT m_frame;
    RECT m_target;
    // Relative width and height of a frame unit: the device's on screen, square in a metafile.
    int m_aspectX = 1;
    int m_aspectY = 1;
    POINT m_centre {};
    int m_spanX = 1;
    int m_spanY = 1;
};

// The rectangle with corners a and b, left above right and top above bottom.
RECT Normalised(POINT a, POINT b);

// Shades of a sector colour: 0 itself, 1 cut faces, 2 side walls.
JVCHART_API COLORREF ShadeColor(int shade, COLORREF color);
bool IsDarkColor(COLORREF color);
// A solid brush of the shade, or in hatch mode black-and-white hatches chosen by the colour,
// drawn over `background` (the context's background colour while it paints).
HBRUSH CreatePieBrush(COLORREF color, int shade, bool hatch, COLORREF* background);

} // namespace jvchart
