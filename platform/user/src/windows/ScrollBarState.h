// The state of a window's own scroll bar: range, page, position and the tracked thumb.
#pragma once

#include <win32/WinTypes.h>

namespace user {

struct ScrollBarState {
    int min = 0;
    int max = 100;
    UINT page = 0;
    int pos = 0;
    int trackPos = 0;
    bool disabled = false;
};

} // namespace user
