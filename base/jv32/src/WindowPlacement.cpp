// Keeping windows on the screen and moving them by screen position.
#include "WindowPlacement.h"

#include <win32/User.h>

#include <cstdint>

namespace {

LONG KeepInside(LONG start, LONG extent, LONG limit)
{
    if (start < 0)
        return 0;
    int64_t excess = static_cast<int64_t>(start) + extent - limit;
    return excess > 0 ? static_cast<LONG>(start - excess) : start;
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
