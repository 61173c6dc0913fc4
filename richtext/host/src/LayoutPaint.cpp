#include <wordhost/LayoutPaint.h>

#include <jvword32/DWord.h>

namespace wordhost {

DPaint LayoutPaint(DWord& flow, HDC dc)
{
    DPaint paint;
    paint.dc = dc;
    paint.metricsMode = WP_METRICS_LAZY;
    paint.deviceTextOutput = flow.IsTextOutMode();
    flow.GetWrapRect(&paint.wrapRect);
    paint.flow = &flow;
    return paint;
}

} // namespace wordhost
