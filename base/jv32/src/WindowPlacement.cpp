// Keeping windows on the screen and moving them by screen position.
#include "WindowPlacement.h"

#include <win32/User.h>

#include <algorithm>
#include <cstdint>

namespace {

// The start of a span of `extent` moved inside [0, limit): back by what passes the far edge,
// but never before 0, so that a window larger than the screen keeps its caption and its
// left edge where they can be reached.
LONG KeepInside(LONG start, LONG extent, LONG limit)
{
    const int64_t latest = static_cast<int64_t>(limit) - extent;
    return static_cast<LONG>(std::max<int64_t>(0, std::min<int64_t>(start, latest)));
}

} // namespace

POINT jv32::KeepOnScreen(POINT topLeft, LONG width, LONG height)
{
    return { KeepInside(topLeft.x, width, GetSystemMetrics(SM_CXSCREEN)),
        KeepInside(topLeft.y, height, GetSystemMetrics(SM_CYSCREEN)) };
}

bool jv32::PlaceWindow(HWND window, POINT screenTopLeft, jv32::ApplySize applySize, LONG width, LONG height)
{
    POINT at = screenTopLeft;
    if ((GetWindowLongA(window, GWL_STYLE) & WS_CHILD) && !ScreenToClient(GetParent(window), &at))
        return false;
    UINT flags = SWP_NOZORDER | (applySize == jv32::ApplySize::Yes ? 0 : SWP_NOSIZE);
    return SetWindowPos(window, nullptr, at.x, at.y, width, height, flags) != FALSE;
}
