// Page moves of a position: by the view's page height, or to the corners of what the view shows.
#include <jvword32/DPoint.h>

#include <jvword32/DWord.h>

namespace {

int Page(DPoint& p, int sign)
{
    DWord* flow = p.GetWord();
    if (!flow)
        return 0;
    POINT at {};
    p.ToXY(&at, WP_METRICS_LAZY, nullptr);
    at.y += sign * flow->GetYScrollPage();
    p.FromXY(&at, WP_METRICS_LAZY, nullptr, WP_POINT_NEAREST);
    return 1;
}

int Corner(DPoint& p, bool bottomRight)
{
    DWord* flow = p.GetWord();
    if (!flow)
        return 0;
    RECT shown {};
    flow->GetScrollRect(&shown);
    POINT at = bottomRight ? POINT { shown.right, shown.bottom } : POINT { shown.left, shown.top };
    p.FromXY(&at, WP_METRICS_LAZY, nullptr, WP_POINT_NEAREST);
    return 1;
}

} // namespace

int DPoint::PageUp()
{
    return Page(*this, -1);
}

int DPoint::PageDown()
{
    return Page(*this, 1);
}

int DPoint::VisualPageUp()
{
    return Corner(*this, false);
}

int DPoint::VisualPageDown()
{
    return Corner(*this, true);
}
