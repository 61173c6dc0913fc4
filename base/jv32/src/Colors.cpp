// Colours in the HLS model on the 0 to 240 scale, colour changes and grey.
#include <jv32/Drawing.h>

#include <windows.h>

#include <algorithm>

namespace {

constexpr int kScale = 240;
constexpr int kSixth = 40;

DWORD PackHls(int hue, int lightness, int saturation)
{
    return static_cast<DWORD>(hue) | static_cast<DWORD>(lightness) << 8
        | static_cast<DWORD>(saturation) << 16;
}

// One component from its hue position on the circle, between `low` and `high`.
int Component(int hue, int low, int high)
{
    if (hue < 0)
        hue += kScale;
    else if (hue >= kScale)
        hue -= kScale;
    switch (hue / kSixth) {
    case 0:
        return low + MulDiv(high - low, hue, kSixth);
    case 1:
    case 2:
        return high;
    case 3:
        return low + MulDiv(high - low, 4 * kSixth - hue, kSixth);
    default:
        return low;
    }
}

// A level on the 0 to 240 scale as a colour byte.
int ToByte(int level)
{
    return MulDiv(level, 255, kScale);
}

// Moves a value toward 0 (negative percent) or toward 240 (positive), kept on the scale: a
// change past 100 percent would otherwise wrap around in its byte.
int ChangeByPercent(int value, signed char percent)
{
    int changed = percent < 0 ? value - value * -percent / 100 : value + percent * (kScale - value) / 100;
    return std::clamp(changed, 0, kScale);
}

} // namespace

DWORD RGBtoHLS(COLORREF color)
{
    const int r = GetRValue(color);
    const int g = GetGValue(color);
    const int b = GetBValue(color);
    const int maxC = std::max({ r, g, b });
    const int minC = std::min({ r, g, b });
    const int lightness = MulDiv(maxC + minC, kScale, 510);
    if (maxC == minC)
        return PackHls(0, lightness, 0);
    const int diff = maxC - minC;
    int sum = maxC + minC;
    if (sum > 255)
        sum = 510 - sum;
    const int saturation = MulDiv(diff, kScale, sum);
    int t;
    int base;
    if (r == maxC) {
        t = g - b;
        base = 0;
    } else if (g == maxC) {
        t = b - r;
        base = 2 * kSixth;
    } else {
        t = r - g;
        base = 4 * kSixth;
    }
    // t * 40 / diff rounded half away from zero.
    int hue = base + (2 * kSixth * t + (t > 0 ? diff : -diff)) / (2 * diff);
    if (hue < 0)
        hue += kScale;
    return PackHls(hue, lightness, saturation);
}

COLORREF HLStoRGB(DWORD hls)
{
    const int hue = std::min<int>(hls & 0xFF, kScale - 1);
    const int lightness = std::min<int>((hls >> 8) & 0xFF, kScale);
    const int saturation = std::min<int>((hls >> 16) & 0xFF, kScale);
    // Every step rounds through MulDiv, as stored colours and other programs' conversions
    // expect: computing exactly and rounding once moves a level in over half of all inputs.
    if (saturation == 0)
        return RGB(ToByte(lightness), ToByte(lightness), ToByte(lightness));
    const int m = MulDiv(lightness, saturation, kScale);
    const int spread = lightness <= kScale / 2 ? m : saturation - m;
    const int high = lightness + spread;
    const int low = lightness - spread;
    return RGB(ToByte(Component(hue + 2 * kSixth, low, high)), ToByte(Component(hue, low, high)),
        ToByte(Component(hue - 2 * kSixth, low, high)));
}

COLORREF ChangeHLS(COLORREF color, DWORD change)
{
    DWORD hls = RGBtoHLS(color);
    int hue = static_cast<int>(hls & 0xFF);
    int lightness = static_cast<int>((hls >> 8) & 0xFF);
    int saturation = static_cast<int>((hls >> 16) & 0xFF);
    hue += static_cast<int>(static_cast<signed char>(change & 0xFF) * 1.2);
    if (hue > kScale)
        hue -= kScale;
    else if (hue < 0)
        hue += kScale;
    lightness = ChangeByPercent(lightness, static_cast<signed char>((change >> 8) & 0xFF));
    saturation = ChangeByPercent(saturation, static_cast<signed char>((change >> 16) & 0xFF));
    return HLStoRGB(PackHls(hue, lightness, saturation));
}

COLORREF ChangeColorToGray(COLORREF color)
{
    int grey = (2 * GetRValue(color) + 5 * GetGValue(color) + GetBValue(color)) / 8;
    return RGB(grey, grey, grey);
}
