// The control's window: a child window of the library's class that owns its grid.
#pragma once

#include "GridControl.h"

namespace outside {

HWND CreateGridWindow(HWND parent, const RECT& rc, UINT id);
// The grid of a window of the grid's class; null for any other window.
GridControl* GridFromWindow(HWND hwnd);

} // namespace outside
