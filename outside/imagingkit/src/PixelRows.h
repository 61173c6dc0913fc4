// Rows of kit images read as colours and written back, whatever their depth, so that the colour
// roles need one path for every depth.
#pragma once

#include "ImageStore.h"

#include <span>

namespace imagingkit {

struct Rgb {
    BYTE red = 0;
    BYTE green = 0;
    BYTE blue = 0;
    bool operator==(const Rgb&) const = default;
};

inline Rgb RgbOf(const RGBQUAD& quad)
{
    return { quad.rgbRed, quad.rgbGreen, quad.rgbBlue };
}

inline RGBQUAD QuadOf(Rgb color)
{
    return { color.blue, color.green, color.red, 0 };
}

// Pixels x0..x0 + colors.size() - 1 of row y (from the top) as colours; indices past the image's
// table read black.
void ReadColors(
    const ImageDescriptor& image, const ImageShape& shape, LONG y, LONG x0, std::span<Rgb> colors);

// Writes a 24-bit row's pixels x0.. from colours.
void WriteColors(
    ImageDescriptor& image, const ImageShape& shape, LONG y, LONG x0, std::span<const Rgb> colors);

// The palette of an indexed image as colours: its colour count (the whole table when the count is
// 0 or past it).
std::span<const RGBQUAD> UsedPalette(const ImageDescriptor& image, const ImageShape& shape);

// Luminance of a colour, 0..255 (ITU-R 601 weights).
inline BYTE LumaOf(Rgb color)
{
    return static_cast<BYTE>((299 * color.red + 587 * color.green + 114 * color.blue + 500) / 1000);
}

} // namespace imagingkit
