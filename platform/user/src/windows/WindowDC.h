// Display device contexts handed out for windows.
#pragma once

#include <platform/GdiRegion.h>
#include <win32/WinTypes.h>

namespace user {

// A display DC drawing at `origin` (screen) limited to `visible` (screen), recorded for hwnd.
HDC CreateWindowDC(HWND hwnd, POINT origin, const gdi::Region& visible);

} // namespace user
