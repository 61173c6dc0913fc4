#include "TestHost.h"

namespace testhost {

void Flow::DrawBackground(HDC dc, int technology, RECT* rect)
{
    erased.push_back(*rect);
    wordhost::Flow::DrawBackground(dc, technology, rect);
}

int View::DoEventAction(DWord* flow, DPoint*, UNDO_MODE, void**)
{
    events.push_back(Event { flow, flow->GetEventMask() });
    return eventAnswer;
}

} // namespace testhost
