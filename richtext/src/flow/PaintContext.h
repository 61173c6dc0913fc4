// The paint context of one drawing pass over a flow: the DC (the flow's own unless the caller
// gives one), its technology and the modes drawing reads from the flow and its current view.
#pragma once

#include "FlowDC.h"

#include <jvword32/DPiece.h>

namespace richtext {

class PaintContext {
public:
    // Draws on `dc`, or on the flow's DC, which is released when the pass ends, without one.
    PaintContext(DWord* flow, HDC dc = nullptr);
    PaintContext(const PaintContext&) = delete;
    PaintContext& operator=(const PaintContext&) = delete;

    // Draws on another DC from now on; the flow's DC is released at once.
    void UseDC(HDC dc);

    DPaint paint;

private:
    void Fill();

    FlowDC m_dc;
};

} // namespace richtext
