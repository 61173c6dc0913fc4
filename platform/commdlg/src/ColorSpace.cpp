// Conversions between RGB and the dialog's hue, lightness and saturation.
#include "ColorSpace.h"

#include <algorithm>

namespace commdlg {

namespace {

constexpr int kScale = 240;

int Red(COLORREF c)
{
    return static_cast<int>(c & 0xFF);
}
int Green(COLORREF c)
{
    return static_cast<int>(c >> 8 & 0xFF);
}
int Blue(COLORREF c)
{
    return static_cast<int>(c >> 16 & 0xFF);
}

// One component from the two bounds m1 and m2 (0..240) and a hue, rounded to 0..255.
int Component(int m1, int m2, int hue)
{
    hue = (hue % kScale + kScale) % kScale;
    int value;
    if (hue < kScale / 6)
        value = m1 + ((m2 - m1) * hue + kScale / 12) / (kScale / 6);
    else if (hue < kScale / 2)
        value = m2;
    else if (hue < kScale * 2 / 3)
        value = m1 + ((m2 - m1) * (kScale * 2 / 3 - hue) + kScale / 12) / (kScale / 6);
    else
        value = m1;
    return std::clamp((value * 255 + kScale / 2) / kScale, 0, 255);
}

} // namespace

Hls RgbToHls(COLORREF color)
{
    const int r = Red(color), g = Green(color), b = Blue(color);
    const int high = std::max({ r, g, b }), low = std::min({ r, g, b });
    Hls hls { 0, ((high + low) * kScale + 255) / 510, 0 };
    if (high == low)
        return hls;
    const int delta = high - low;
    hls.sat = hls.lum <= kScale / 2 ? (delta * kScale + (high + low) / 2) / (high + low)
                                    : (delta * kScale + (510 - high - low) / 2) / (510 - high - low);
    int hue;
    if (r == high)
        hue = (g - b) * (kScale / 6) * 2 / delta;
    else if (g == high)
        hue = kScale / 3 * 2 + (b - r) * (kScale / 6) * 2 / delta;
    else
        hue = kScale / 3 * 4 + (r - g) * (kScale / 6) * 2 / delta;
    hls.hue = ((hue + 1) / 2 % kScale + kScale) % kScale;
    return hls;
}

COLORREF HlsToRgb(Hls hls)
{
    const int lum = std::clamp(hls.lum, 0, kScale);
    const int sat = std::clamp(hls.sat, 0, kScale);
    int r, g, b;
    if (sat == 0) {
        r = g = b = (lum * 255 + kScale / 2) / kScale;
    } else {
        const int m2 = lum <= kScale / 2 ? (lum * (kScale + sat) + kScale / 2) / kScale
                                         : lum + sat - (lum * sat + kScale / 2) / kScale;
        const int m1 = 2 * lum - m2;
        r = Component(m1, m2, hls.hue + kScale / 3);
        g = Component(m1, m2, hls.hue);
        b = Component(m1, m2, hls.hue - kScale / 3);
    }
    return static_cast<COLORREF>(r | g << 8 | b << 16);
}

} // namespace commdlg
