// Where a scroll bar's thumb is being dragged, for the controls that scroll to it.
#pragma once

#include <win32/ScrollBars.h>

namespace comctl {

inline int TrackPosition(HWND hwnd, int bar)
{
    SCROLLINFO si {};
    si.cbSize = sizeof si;
    si.fMask = SIF_TRACKPOS;
    GetScrollInfo(hwnd, bar, &si);
    return si.nTrackPos;
}

} // namespace comctl
