// Colours: HLS conversions against a floating-point model over the whole 6-bit cube, the
// documented fixed points, colour changes, grey, and copies of global memory blocks.
#include <jv32/Drawing.h>

#include <pravane/kernel/Faults.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

struct Hls {
    double h, l, s;
};

// The HLS model in real numbers on the same 0 to 240 scale.
Hls ReferenceHls(int r, int g, int b)
{
    const double maxC = std::max({ r, g, b });
    const double minC = std::min({ r, g, b });
    Hls out { 0, (maxC + minC) * 240.0 / 510.0, 0 };
    if (maxC == minC)
        return out;
    const double diff = maxC - minC;
    const double sum = maxC + minC;
    out.s = diff * 240.0 / (sum > 255 ? 510 - sum : sum);
    if (r == maxC)
        out.h = (g - b) * 40.0 / diff;
    else if (g == maxC)
        out.h = 80 + (b - r) * 40.0 / diff;
    else
        out.h = 160 + (r - g) * 40.0 / diff;
    if (out.h < 0)
        out.h += 240;
    return out;
}

double ReferenceComponent(double h, double low, double high)
{
    h = std::fmod(h + 240.0, 240.0);
    if (h < 40)
        return low + (high - low) * h / 40;
    if (h < 120)
        return high;
    if (h < 160)
        return low + (high - low) * (160 - h) / 40;
    return low;
}

void ReferenceRgb(double h, double l, double s, double rgb[3])
{
    const double high = l <= 120 ? l + l * s / 240 : l + s - l * s / 240;
    const double low = 2 * l - high;
    const double hues[3] = { h + 80, h, h - 80 };
    for (int i = 0; i < 3; ++i)
        rgb[i] = (s == 0 ? l : ReferenceComponent(hues[i], low, high)) * 255 / 240;
}

double HueDistance(double a, double b)
{
    double d = std::fabs(a - b);
    return std::min(d, 240 - d);
}

int SixBit(int i)
{
    return i << 2 | i >> 4;
}

TEST(Colors, RgbToHlsFollowsTheRealModelOverTheCube)
{
    double worstH = 0, worstL = 0, worstS = 0;
    for (int ri = 0; ri < 64; ++ri)
        for (int gi = 0; gi < 64; ++gi)
            for (int bi = 0; bi < 64; ++bi) {
                const int r = SixBit(ri), g = SixBit(gi), b = SixBit(bi);
                const DWORD hls = RGBtoHLS(RGB(r, g, b));
                const Hls want = ReferenceHls(r, g, b);
                worstH = std::max(worstH, HueDistance(hls & 0xFF, want.h));
                worstL = std::max(worstL, std::fabs(((hls >> 8) & 0xFF) - want.l));
                worstS = std::max(worstS, std::fabs(((hls >> 16) & 0xFF) - want.s));
                EXPECT_LT(hls & 0xFF, 240u);
            }
    EXPECT_LE(worstH, 1.0);
    EXPECT_LE(worstL, 1.0);
    EXPECT_LE(worstS, 1.0);
}

TEST(Colors, HlsToRgbFollowsTheRealModelOverTheCube)
{
    double worst = 0;
    for (int hi = 0; hi < 64; ++hi)
        for (int li = 0; li < 64; ++li)
            for (int si = 0; si < 64; ++si) {
                const int h = hi * 239 / 63, l = li * 240 / 63, s = si * 240 / 63;
                const COLORREF rgb = HLStoRGB(h | l << 8 | s << 16);
                double want[3];
                ReferenceRgb(h, l, s, want);
                worst = std::max({ worst, std::fabs(GetRValue(rgb) - want[0]),
                    std::fabs(GetGValue(rgb) - want[1]), std::fabs(GetBValue(rgb) - want[2]) });
            }
    EXPECT_LE(worst, 1.0);
}

TEST(Colors, FixedPoints)
{
    struct Case {
        COLORREF rgb;
        DWORD hls;
    };
    const Case kToHls[] = {
        { RGB(255, 0, 0), 0 | 120 << 8 | 240 << 16 },
        { RGB(0, 255, 0), 80 | 120 << 8 | 240 << 16 },
        { RGB(0, 0, 255), 160 | 120 << 8 | 240 << 16 },
        { RGB(128, 128, 128), 0 | 120 << 8 | 0 << 16 },
    };
    for (const Case& c : kToHls) {
        SCOPED_TRACE(testing::Message() << std::hex << c.rgb);
        EXPECT_EQ(RGBtoHLS(c.rgb), c.hls);
    }
    EXPECT_EQ(HLStoRGB(0 | 120 << 8 | 240 << 16), RGB(255, 0, 0));
    for (int hue : { 0, 57, 239, 250 })
        EXPECT_EQ(HLStoRGB(hue | 240 << 8), RGB(255, 255, 255)) << hue;
    EXPECT_EQ(ChangeColorToGray(RGB(255, 0, 0)), RGB(63, 63, 63));
}

TEST(Colors, ChangeHls)
{
    const COLORREF colors[] = { RGB(200, 40, 90), RGB(10, 250, 10), RGB(77, 77, 200) };
    for (COLORREF c : colors)
        EXPECT_EQ(ChangeHLS(c, 0), HLStoRGB(RGBtoHLS(c))) << std::hex << c;
    const COLORREF red = RGB(255, 0, 0);
    EXPECT_EQ(ChangeHLS(red, 100 << 8), RGB(255, 255, 255)); // lightness up 100 %
    EXPECT_EQ(ChangeHLS(red, 0x9C << 8), RGB(0, 0, 0)); // down 100 %
    EXPECT_EQ(ChangeHLS(red, 0x80 << 8), RGB(0, 0, 0)); // down 128 %: black, not wrapped
    EXPECT_EQ(ChangeHLS(red, 127 << 8), RGB(255, 255, 255)); // up 127 %: white
    EXPECT_EQ(ChangeHLS(red, 0x9C << 16), RGB(128, 128, 128)); // saturation down 100 %
    EXPECT_EQ(RGBtoHLS(ChangeHLS(red, 50)) & 0xFF, 60u); // hue + 50 * 1.2
    EXPECT_EQ(RGBtoHLS(ChangeHLS(red, 0xCE)) & 0xFF, 180u); // hue - 50 * 1.2, wrapped
}

TEST(Colors, CopyHandle32CopiesAtMostTheSource)
{
    HGLOBAL source = GlobalAlloc(GMEM_MOVEABLE, 8);
    std::memcpy(GlobalLock(source), "abcdefgh", 8);
    GlobalUnlock(source);
    struct Case {
        ULONG bytes;
        SIZE_T size;
    };
    for (const Case& c : { Case { 0, 8 }, Case { 3, 3 }, Case { 8, 8 }, Case { 1000, 8 } }) {
        SCOPED_TRACE(c.bytes);
        HGLOBAL copy = CopyHandle32(source, c.bytes);
        ASSERT_TRUE(copy);
        EXPECT_EQ(GlobalSize(copy), c.size);
        EXPECT_EQ(std::memcmp(GlobalLock(copy), "abcdefgh", c.size), 0);
        GlobalUnlock(copy);
        EXPECT_EQ(GlobalFlags(copy) & GMEM_LOCKCOUNT, 0u);
        GlobalFree(copy);
    }
    EXPECT_EQ(GlobalFlags(source) & GMEM_LOCKCOUNT, 0u);
    EXPECT_FALSE(CopyHandle32(nullptr, 0));
    kernel::ScopedFaults faults;
    kernel::InjectFault(kernel::Fault::GlobalAlloc);
    EXPECT_FALSE(CopyHandle32(source, 0));
    GlobalFree(source);
    EXPECT_FALSE(CopyHandle32(source, 0)); // freed: no longer a block
}

} // namespace
