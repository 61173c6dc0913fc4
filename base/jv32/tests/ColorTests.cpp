// Colours: RGB to HLS against a floating-point model over the whole 6-bit cube, HLS to RGB
// against its step-by-step results over every input, the documented fixed points, colour
// changes, grey, and copies of global memory blocks.
#include <jv32/Drawing.h>

#include <pravane/kernel/Faults.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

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
    // A grey has no hue, and the divisions by diff below would be by zero; hue and saturation stay
    // 0.
    if (maxC == minC)
        return out;
    const double diff = maxC - minC;
    const double sum = maxC + minC;
    // Saturation is measured against the largest spread possible at this lightness, which shrinks
    // again once the sum passes 255.
    out.s = diff * 240.0 / (sum > 255 ? 510 - sum : sum);
    if (r == maxC)
        out.h = (g - b) * 40.0 / diff;
    else if (g == maxC)
        out.h = 80 + (b - r) * 40.0 / diff;
    else
        out.h = 160 + (r - g) * 40.0 / diff;
    // Red leading with more blue than green falls below 0: magenta (255, 0, 255) gives -40, which
    // wraps to 200.
    if (out.h < 0)
        out.h += 240;
    return out;
}

// Hue is a circle of 240 steps, so 239 and 1 are 2 apart, not 238.
double HueDistance(double a, double b)
{
    double d = std::fabs(a - b);
    return std::min(d, 240 - d);
}

// Spreads 0 to 63 over the full 0 to 255 by repeating the top two bits at the bottom: 63 becomes
// 252 | 3 = 255, and 32 becomes 128 | 2 = 130.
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
                // The result packs hue in the low byte, lightness in the next and saturation in
                // the third.
                const DWORD hls = RGBtoHLS(RGB(r, g, b));
                const Hls want = ReferenceHls(r, g, b);
                worstH = std::max(worstH, HueDistance(hls & 0xFF, want.h));
                worstL = std::max(worstL, std::fabs(((hls >> 8) & 0xFF) - want.l));
                worstS = std::max(worstS, std::fabs(((hls >> 16) & 0xFF) - want.s));
                // Checked on its own because HueDistance treats 240 as equal to 0 and would let it
                // pass.
                EXPECT_LT(hls & 0xFF, 240u);
            }
    EXPECT_LE(worstH, 1.0);
    EXPECT_LE(worstL, 1.0);
    EXPECT_LE(worstS, 1.0);
}

// HLS to RGB rounds at every step, so its results are pinned, not bounded: the digests and
// the cases come from tests/data/hls_to_rgb.py, which works the steps out on its own.
std::vector<uint32_t> ReadDigests()
{
    // A file that cannot be opened yields an empty vector, which the size check in the caller
    // turns into a failure.
    std::ifstream in(JV32_DATA_DIR "/HlsToRgbDigests.txt");
    std::vector<uint32_t> digests;
    for (std::string line; std::getline(in, line);)
        digests.push_back(static_cast<uint32_t>(std::stoul(line, nullptr, 16)));
    return digests;
}

TEST(Colors, HlsToRgbMatchesItsStepsForEveryInput)
{
    const std::vector<uint32_t> want = ReadDigests();
    // Must stop the test here, since the loop indexes want by hue.
    ASSERT_EQ(want.size(), 240u);
    for (int hue = 0; hue < 240; ++hue) {
        uint32_t digest = 0x811C9DC5; // FNV-1a over red, green, blue of every lightness, saturation
        for (int lightness = 0; lightness <= 240; ++lightness)
            for (int saturation = 0; saturation <= 240; ++saturation) {
                const COLORREF rgb = HLStoRGB(hue | lightness << 8 | saturation << 16);
                // The digest depends on this byte order and on lightness being the outer loop;
                // changing either invalidates the stored digests.
                for (BYTE b : { GetRValue(rgb), GetGValue(rgb), GetBValue(rgb) })
                    digest = (digest ^ b) * 0x01000193;
            }
        EXPECT_EQ(digest, want[hue]) << "hue " << hue;
    }

    struct Case {
        int h, l, s;
        BYTE rgb[3];
    };
    // A wrong digest names only the hue, while these cases show the exact colour that went wrong.
    constexpr Case kCases[] = {
        { 0, 1, 99, { 1, 1, 1 } }, // rounding once would give (2, 1, 1)
        { 80, 120, 240, { 0, 255, 0 } },
        { 160, 120, 240, { 0, 0, 255 } },
        { 250, 255, 255, { 255, 255, 255 } }, // held to hue 239, lightness and saturation 240
        { 20, 100, 200, { 194, 106, 18 } },
        { 39, 180, 77, { 211, 210, 171 } },
        { 40, 60, 60, { 80, 80, 48 } },
        { 119, 121, 13, { 122, 135, 135 } },
        { 139, 200, 239, { 170, 215, 255 } },
        { 200, 30, 150, { 52, 12, 52 } },
        { 10, 130, 5, { 140, 137, 136 } },
        { 159, 119, 240, { 0, 6, 253 } },
        { 100, 7, 3, { 7, 7, 7 } },
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.h << ',' << c.l << ',' << c.s);
        EXPECT_EQ(HLStoRGB(c.h | c.l << 8 | c.s << 16), RGB(c.rgb[0], c.rgb[1], c.rgb[2]));
    }
}

TEST(Colors, FixedPoints)
{
    struct Case {
        COLORREF rgb;
        DWORD hls;
    };
    // Primaries lie 80 hue steps apart at lightness 255 * 240 / 510 = 120. The grey works out at
    // 120.47, rounded to 120, with hue and saturation 0.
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
    // At full lightness the hue must not matter, even one beyond 239.
    for (int hue : { 0, 57, 239, 250 })
        EXPECT_EQ(HLStoRGB(hue | 240 << 8), RGB(255, 255, 255)) << hue;
    EXPECT_EQ(ChangeColorToGray(RGB(255, 0, 0)), RGB(63, 63, 63));
}

TEST(Colors, ChangeHls)
{
    const COLORREF colors[] = { RGB(200, 40, 90), RGB(10, 250, 10), RGB(77, 77, 200) };
    // No change still means a trip through HLS and back, so the result is compared with that trip
    // and not with the colour itself, which rounding may shift.
    for (COLORREF c : colors)
        EXPECT_EQ(ChangeHLS(c, 0), HLStoRGB(RGBtoHLS(c))) << std::hex << c;
    const COLORREF red = RGB(255, 0, 0);
    // Each byte of the change is a signed percentage, placed as in the HLS value: 0x9C is -100,
    // 0x80 is -128 and 0xCE is -50. Lightness is held at its ends, whereas hue wraps: 0 - 60
    // becomes 180.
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
    // A count of 0 asks for the whole block, and one beyond the source is cut to its 8 bytes.
    for (const Case& c : { Case { 0, 8 }, Case { 3, 3 }, Case { 8, 8 }, Case { 1000, 8 } }) {
        SCOPED_TRACE(c.bytes);
        HGLOBAL copy = CopyHandle32(source, c.bytes);
        ASSERT_TRUE(copy);
        EXPECT_EQ(GlobalSize(copy), c.size);
        EXPECT_EQ(std::memcmp(GlobalLock(copy), "abcdefgh", c.size), 0);
        GlobalUnlock(copy);
        // The test has undone its own lock, so a count left here would come from CopyHandle32.
        EXPECT_EQ(GlobalFlags(copy) & GMEM_LOCKCOUNT, 0u);
        GlobalFree(copy);
    }
    EXPECT_EQ(GlobalFlags(source) & GMEM_LOCKCOUNT, 0u);
    EXPECT_FALSE(CopyHandle32(nullptr, 0));
    kernel::ScopedFaults faults;
    // The source was allocated beforehand, so the failure hits the allocation of the copy, which
    // must come back as null.
    kernel::InjectFault(kernel::Fault::GlobalAlloc);
    EXPECT_FALSE(CopyHandle32(source, 0));
    GlobalFree(source);
    EXPECT_FALSE(CopyHandle32(source, 0)); // freed: no longer a block
}

} // namespace
