#include "PaintContext.h"

#include <jvword32/DWord.h>

#include <windows.h>

namespace richtext {

PaintContext::PaintContext(DWord* flow, HDC dc)
    : m_dc(flow, dc)
{
    paint.flow = flow;
    paint.dc = m_dc.Get();
    Fill();
}

void PaintContext::UseDC(HDC dc)
{
    if (dc == paint.dc)
        return;
    m_dc.Use(dc);
    paint.dc = dc;
    Fill();
}

void PaintContext::Fill()
{
    DWord* flow = paint.flow;
    paint.technology = paint.dc ? flow->GetDeviceTechnology(paint.dc) : DT_RASDISPLAY;
    const bool metafile = paint.technology == DT_METAFILE;
    paint.dcUpdatesPosition = paint.dc && !metafile && (GetTextAlign(paint.dc) & TA_UPDATECP) ? 1 : 0;
    paint.showBreaks = paint.technology == DT_RASDISPLAY && flow->IsShowBreaksMode();
    paint.deviceTextOutput = !metafile && flow->IsTextOutMode();
    flow->GetWrapRect(&paint.wrapRect, 1);
    paint.xReversed = paint.wrapRect.right < paint.wrapRect.left;
    paint.yReversed = paint.wrapRect.bottom < paint.wrapRect.top;
    paint.metricsMode = paint.technology == DT_PLOTTER || paint.technology == DT_RASDISPLAY
            || paint.technology == DT_RASPRINTER
        ? WP_METRICS_LAZY
        : WP_METRICS_CACHED;
}

} // namespace richtext
