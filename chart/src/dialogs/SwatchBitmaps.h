// The small colour bitmaps the chart dialogs put in their lists and trees.
#pragma once

#include <pravane/gdi/Guards.h>
#include <win32/WinTypes.h>

namespace jvchart {

// 16 x 16 pixels, screen-compatible, filled with the colour (its low 24 bits).
gdi::GdiObject<HBITMAP> MakeSwatch(COLORREF color);
// 16 x 16 pixels: a 2-pixel white border around a 12 x 12 square of the colour.
gdi::GdiObject<HBITMAP> MakeFramedSwatch(COLORREF color);
// A new 16 x 16 colour image list growing by one, for swatches.
HIMAGELIST MakeSwatchList();

} // namespace jvchart
