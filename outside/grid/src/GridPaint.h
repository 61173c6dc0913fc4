// Painting the grid: only the cells the client area shows are touched.
#pragma once

#include "GridModel.h"

#include <windows.h>

namespace outside {

enum class GridFocus { Without, With };

// Paints the grid into a client area of the given size with the font selected in hdc.
void PaintGrid(HDC hdc, const GridModel& model, SIZE client, GridFocus focus);

} // namespace outside
