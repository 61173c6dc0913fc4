// The borders of DrawEdge and their colours.
#include "Edges.h"

#include "SysColors.h"

#include <win32/GdiDraw.h>

namespace gdi {
namespace {

// The 3-D colours of edges: the system's when the window manager provides them, else the
// classic ones (system colour indices of button face, highlight, light, shadow, dark shadow).
struct EdgeColor {
    int index;
    COLORREF classic;
};
constexpr EdgeColor kFace { 15, RGB(192, 192, 192) };
constexpr EdgeColor kHighlight { 20, RGB(255, 255, 255) };
constexpr EdgeColor kLight { 22, RGB(192, 192, 192) };
constexpr EdgeColor kShadow { 16, RGB(128, 128, 128) };
constexpr EdgeColor kDarkShadow { 21, RGB(0, 0, 0) };

COLORREF ColorOf(const EdgeColor& c)
{
    return SysColorOr(c.index, c.classic);
}

} // namespace

EdgeLayout LayoutEdge(RECT rc, UINT edge, UINT flags)
{
    EdgeLayout layout;
    // Each border is one pixel: the outer one first, then the inner one inside it.
    struct Border {
        UINT raised, sunken;
        EdgeColor raisedTopLeft, raisedBottomRight, sunkenTopLeft, sunkenBottomRight;
    };
    const Border borders[] = {
        { BDR_RAISEDOUTER, BDR_SUNKENOUTER, kLight, kDarkShadow, kShadow, kHighlight },
        { BDR_RAISEDINNER, BDR_SUNKENINNER, kHighlight, kShadow, kDarkShadow, kLight },
    };
    for (const Border& b : borders) {
        const bool raised = edge & b.raised, sunken = edge & b.sunken;
        if (!raised && !sunken)
            continue;
        COLORREF topLeft = ColorOf(raised ? b.raisedTopLeft : b.sunkenTopLeft);
        COLORREF bottomRight = ColorOf(raised ? b.raisedBottomRight : b.sunkenBottomRight);
        if (flags & BF_MONO)
            topLeft = bottomRight = ColorOf(kDarkShadow);
        else if (flags & BF_FLAT)
            topLeft = bottomRight = ColorOf(kShadow);
        if (flags & BF_BOTTOM)
            layout.fills.push_back({ { rc.left, rc.bottom - 1, rc.right, rc.bottom }, bottomRight });
        if (flags & BF_RIGHT)
            layout.fills.push_back({ { rc.right - 1, rc.top, rc.right, rc.bottom }, bottomRight });
        if (flags & BF_TOP)
            layout.fills.push_back({ { rc.left, rc.top, rc.right - 1, rc.top + 1 }, topLeft });
        if (flags & BF_LEFT)
            layout.fills.push_back({ { rc.left, rc.top, rc.left + 1, rc.bottom - 1 }, topLeft });
        rc.left += (flags & BF_LEFT) ? 1 : 0;
        rc.top += (flags & BF_TOP) ? 1 : 0;
        rc.right -= (flags & BF_RIGHT) ? 1 : 0;
        rc.bottom -= (flags & BF_BOTTOM) ? 1 : 0;
    }
    if (flags & BF_MIDDLE)
        layout.fills.push_back({ rc, ColorOf(kFace) });
    layout.inside = rc;
    return layout;
}

} // namespace gdi
