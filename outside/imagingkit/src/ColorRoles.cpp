// The colour roles: quantising, matching to a palette, the kit's own palettes, dithering for the
// screen and reduction to black and white.
#include "Quantizer.h"
#include "RoleChecks.h"

#include <imagingkit/ImageRoles.h>

#include <algorithm>
#include <array>

namespace imagingkit {

namespace {

// Maps images onto small palettes and sets the palettes that go with them. Most roles are thin
// fronts for three shared paths: Quantize picks colours from the source, Match uses those already
// in the target, and SetKitPalette stores a fixed palette without touching pixels. The first two
// check the shapes, then leave the pixels to MapToPalette. Where a role brings a new palette, it
// stores it after the mapping: source and target may share a table, and the source's colours must
// be read before it changes.
constexpr std::array<Rgb, 16> kVgaColors { {
    { 0, 0, 0 },
    { 128, 0, 0 },
    { 0, 128, 0 },
    { 128, 128, 0 },
    { 0, 0, 128 },
    { 128, 0, 128 },
    { 0, 128, 128 },
    { 192, 192, 192 },
    { 128, 128, 128 },
    { 255, 0, 0 },
    { 0, 255, 0 },
    { 255, 255, 0 },
    { 0, 0, 255 },
    { 255, 0, 255 },
    { 0, 255, 255 },
    { 255, 255, 255 },
} };

std::vector<Rgb> ColorsOf(std::span<const RGBQUAD> palette)
{
    std::vector<Rgb> colors;
    colors.reserve(palette.size());
    for (const RGBQUAD& quad : palette)
        colors.push_back(RgbOf(quad));
    return colors;
}

// Stores the palette in an indexed target's table, black past it, with its count.
void SetPalette(ImageDescriptor& target, const ImageShape& shape, std::span<const Rgb> palette)
{
    const size_t room = PaletteRoom(target, shape);
    // Writes the whole table, not just the palette: 16 colours in a table of 256 leave 240 black
    // entries and a count of 16. A palette longer than the room is cut to it, and the count with
    // it.
    for (size_t i = 0; i < room; ++i)
        target.palette[i] = i < palette.size() ? QuadOf(palette[i]) : RGBQUAD {};
    target.colorCount = static_cast<int>(std::min(palette.size(), room));
}

// What CheckPair refuses is reported first; only a sound pair gets as far as the test for a target
// deeper than 8 bits.
int CheckIndexedTarget(const ImageShape& source, const ImageShape& target)
{
    if (const int code = CheckPair(source, target))
        return code;
    return target.bits <= 8 ? kOk : kBitsNotSupported;
}

int Quantize(int colors, const ImageDescriptor* source, ImageDescriptor* target, Dither dither)
{
    return RoleBoundary([&] {
        const ImageShape to = PresentShape(target);
        if (const int code = CheckIndexedTarget(PresentShape(source), to))
            return code;
        const auto table = static_cast<int>(PaletteRoom(*target, to));
        // Must come before the clamp below, since std::clamp is undefined when its upper bound (0)
        // is under its lower one (1).
        if (!table)
            return static_cast<int>(kBadImageBuffer);
        // A request of 0 or less becomes one colour, and 300 for a table of 256 becomes 256.
        const std::vector<Rgb> palette = MedianCutPalette(*source, std::clamp(colors, 1, table));
        MapToPalette(*source, *target, palette, dither);
        SetPalette(*target, to, palette);
        return static_cast<int>(kOk);
    });
}

int Match(const ImageDescriptor* source, ImageDescriptor* target, Dither dither)
{
    return RoleBoundary([&] {
        const ImageShape to = PresentShape(target);
        if (const int code = CheckIndexedTarget(PresentShape(source), to))
            return code;
        if (!target->palette)
            return static_cast<int>(kBadImageBuffer);
        // A copy of the entries in use. Only the target's pixels are written here; its table and
        // colour count stay as the caller set them.
        const std::vector<Rgb> palette = ColorsOf(UsedPalette(*target, to));
        MapToPalette(*source, *target, palette, dither);
        return static_cast<int>(kOk);
    });
}

// The kit's palette of the image's depth; `eightBits` fills an 8-bit table.
int SetKitPalette(ImageDescriptor* image, std::vector<Rgb> (*eightBits)())
{
    return RoleBoundary([&] {
        const ImageShape shape = PresentShape(image);
        // A view is turned away because its table lies in the caller's DIB and may hold fewer
        // entries than the depth allows.
        if (!shape.width || !IsKitImage(*image))
            return static_cast<int>(kBadImageBuffer);
        switch (shape.bits) {
        case 1:
            SetPalette(*image, shape, std::array<Rgb, 2> { Rgb { 0, 0, 0 }, Rgb { 255, 255, 255 } });
            return static_cast<int>(kOk);
        case 4:
            SetPalette(*image, shape, kVgaColors);
            return static_cast<int>(kOk);
        case 8:
            // The only depth at which the two public palette roles differ, so the generator is not
            // called for the others.
            SetPalette(*image, shape, eightBits());
            return static_cast<int>(kOk);
        default:
            return static_cast<int>(kBitsNotSupported);
        }
    });
}

// 6 x 6 x 6 colours and 40 grays fill the 256 entries exactly. A cube colour sits at index r * 36
// + g * 6 + b: steps 1, 2, 3 give index 51, the colour (51, 102, 153). The grays start at 216, so
// black is at both 0 and 216, white at both 215 and 255.
std::vector<Rgb> CubeAndGrays()
{
    std::vector<Rgb> palette;
    for (int r = 0; r < 6; ++r) {
        for (int g = 0; g < 6; ++g) {
            for (int b = 0; b < 6; ++b)
                palette.push_back(
                    { static_cast<BYTE>(r * 51), static_cast<BYTE>(g * 51), static_cast<BYTE>(b * 51) });
        }
    }
    for (int i = 0; i < 40; ++i) {
        // Multiplies before dividing so that the ramp ends on 255. Step 20 gives 5100 / 39 = 130;
        // with 255 / 39 cut to 6 first, the last step would reach only 234.
        const auto level = static_cast<BYTE>(i * 255 / 39);
        palette.push_back({ level, level, level });
    }
    return palette;
}

// 8 x 8 x 4 makes 256 entries, at index r * 32 + g * 4 + b. Steps 3, 5, 2 give index 118, the
// colour (109, 182, 170), with the red and green divisions rounded down.
std::vector<Rgb> EvenChannels()
{
    std::vector<Rgb> palette;
    for (int r = 0; r < 8; ++r) {
        for (int g = 0; g < 8; ++g) {
            for (int b = 0; b < 4; ++b)
                palette.push_back({ static_cast<BYTE>(r * 255 / 7), static_cast<BYTE>(g * 255 / 7),
                    static_cast<BYTE>(b * 85) });
        }
    }
    return palette;
}

Dither DitherOf(int method)
{
    return method == 0 ? Dither::None : Dither::FloydSteinberg;
}

} // namespace

int ReduceImageColors(const ImageDescriptor* source, ImageDescriptor* target)
{
    // The 0 only keeps a null target from being read; Quantize then refuses it through its shape
    // check. A real target whose count is 0 is reduced to a single colour by the clamp there.
    return Quantize(target ? target->colorCount : 0, source, target, Dither::None);
}

int QuantizeImage(int colors, const ImageDescriptor* source, ImageDescriptor* target)
{
    return Quantize(colors, source, target, Dither::None);
}

int ReduceAndDither(int colors, const ImageDescriptor* source, ImageDescriptor* target, int method)
{
    return Quantize(colors, source, target, DitherOf(method));
}

int MatchImagePalette(const ImageDescriptor* source, ImageDescriptor* target)
{
    return Match(source, target, Dither::None);
}

int MatchImagePaletteDithered(const ImageDescriptor* source, ImageDescriptor* target, int mode)
{
    return Match(source, target, DitherOf(mode));
}

int CopyImagePalette(const ImageDescriptor* source, ImageDescriptor* target)
{
    const ImageShape from = PresentShape(source);
    const ImageShape to = PresentShape(target);
    if (!from.width || !to.width)
        return kBadImageBuffer;
    if (from.bits > 8 || to.bits > 8 || !source->palette || !target->palette)
        return kBitsNotSupported;
    const std::span<const RGBQUAD> palette = UsedPalette(*source, from);
    const size_t room = PaletteRoom(*target, to);
    // A source with 200 colours gives a 16-entry table its first 16. Unlike SetPalette, this
    // leaves the entries past the count as they were.
    const size_t count = std::min(palette.size(), room);
    std::copy_n(palette.begin(), count, target->palette);
    target->colorCount = static_cast<int>(count);
    return kOk;
}

int SetDefaultPalette(ImageDescriptor* image)
{
    return SetKitPalette(image, CubeAndGrays);
}

int SetStandardPalette(ImageDescriptor* image)
{
    return SetKitPalette(image, EvenChannels);
}

int DitherForScreen(const ImageDescriptor* source, ImageDescriptor* target, int eightBitScreen)
{
    return RoleBoundary([&] {
        const ImageShape from = PresentShape(source);
        const ImageShape to = PresentShape(target);
        if (const int code = CheckPair(from, to))
            return code;
        if (from.bits != 24 || to.bits != 8)
            return static_cast<int>(kBitsNotSupported);
        const std::vector<Rgb> palette
            = eightBitScreen ? EvenChannels() : std::vector<Rgb>(kVgaColors.begin(), kVgaColors.end());
        // The standard palette needs all 256 entries, the VGA colours only 16, so a view with a
        // short table may pass for one and fail for the other. Tested before the mapping, so that
        // a refused target keeps its pixels.
        if (PaletteRoom(*target, to) < palette.size())
            return static_cast<int>(kBadImageBuffer);
        MapToPalette(*source, *target, palette, Dither::FloydSteinberg);
        SetPalette(*target, to, palette);
        return static_cast<int>(kOk);
    });
}

int ConvertToOneBit(int method, const ImageDescriptor* source, ImageDescriptor* target)
{
    return RoleBoundary([&] {
        const ImageShape to = PresentShape(target);
        if (const int code = CheckPair(PresentShape(source), to))
            return code;
        if (to.bits != 1)
            return static_cast<int>(kBitsNotSupported);
        // The order fixes the meaning of the bits: 0 is black and 1 is white.
        const std::array<Rgb, 2> blackAndWhite { Rgb { 0, 0, 0 }, Rgb { 255, 255, 255 } };
        if (PaletteRoom(*target, to) < blackAndWhite.size())
            return static_cast<int>(kBadImageBuffer);
        MapToPalette(*source, *target, blackAndWhite, DitherOf(method));
        SetPalette(*target, to, blackAndWhite);
        return static_cast<int>(kOk);
    });
}

} // namespace imagingkit
