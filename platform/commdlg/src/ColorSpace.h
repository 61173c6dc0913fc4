// Hue, saturation and lightness on the colour dialog's 0..240 scale (hue 0..239).
#pragma once

#include <win32/WinTypes.h>

namespace commdlg {

struct Hls {
    int hue;
    int lum;
    int sat;
};

Hls RgbToHls(COLORREF color);
COLORREF HlsToRgb(Hls hls);

} // namespace commdlg
