// The colours of a bar chart's faces: series colours darkened by shade, the label band's faces,
// and the solid brushes they are filled with.
#pragma once

#include "BarFrame.h"

#include <pravane/gdi/Guards.h>

namespace jvchart {

// The series colour darkened by shade/7 (shade 0 is the colour itself, 7 black).
COLORREF B_GetBarColor(const BarFrame& frame, int series, int shade);
// The colour of face 0 to 4 of the label band: a light grey-beige at 100, 85, 70, 40 and 55 %,
// 20 % for any other face.
COLORREF GetSurfaceColor(int face);

// A black pen of width 0 in a grid style: 0 none, 1 dotted, 2 dashed, 3 solid (others held to
// that range).
gdi::GdiObject<HPEN> GridPen(int style);

// Gives the brush its origin at the device point of logical (0, 0), so that patterned fills
// line up across faces.
void AlignBrush(HDC hdc, HBRUSH brush);

// The brush a drawing fills its faces with, selected while it is held. Each new colour's brush
// is selected before the previous one is deleted.
class FaceBrush {
public:
    FaceBrush(const BarFrame& frame);
    FaceBrush(const FaceBrush&) = delete;
    FaceBrush& operator=(const FaceBrush&) = delete;
    ~FaceBrush();

    void Use(COLORREF color);
    // The hollow brush, as for a transparent background.
    void UseHollow();

private:
    const BarFrame& m_frame;
    gdi::GdiObject<HBRUSH> m_brush;
    HGDIOBJ m_previous = nullptr;
};

} // namespace jvchart
