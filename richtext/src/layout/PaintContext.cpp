#include "PaintContext.h"

#include <jvword32/DWord.h>

#include <windows.h>

namespace richtext {

PaintContext::PaintContext(DWord* flow, HDC dc)
    : m_ownsDC(dc == nullptr)
{
    paint.flow = flow;
    paint.dc = dc ? dc : flow->GetWordDC();
    Fill();
}

PaintContext::~PaintContext()
{
    if (m_ownsDC && paint.dc)
        paint.flow->ReleaseWordDC(paint.dc);
}

void PaintContext::UseDC(HDC dc)
{
    if (dc == paint.dc)
        return;
    if (m_ownsDC && paint.dc)
        paint.flow->ReleaseWordDC(paint.dc);
    m_ownsDC = false;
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
