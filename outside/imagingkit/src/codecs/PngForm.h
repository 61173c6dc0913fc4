// The smallest lossless form a PNG file can give a kit image's pixels: gray at 1, 2, 4 or 8 bits
// when every colour used is a gray those bits hold, else a palette of only the colours used at
// the fewest bits that index them, else (a 24-bit picture of more than 256 colours) RGB.
#pragma once

#include "ImageStore.h"

#include <cstdint>
#include <vector>

namespace imagingkit::pngform {

enum class Samples { Gray, Palette, Rgb };

struct PngPixels {
    Samples samples = Samples::Rgb;
    int bits = 8; // a sample's or an index's
    std::vector<uint32_t> palette; // 0x00RRGGBB, for Samples::Palette
    // Rows from the top, `stride` bytes each, in that form; empty for RGB, whose rows are the
    // image's own.
    std::vector<uint8_t> rows;
    size_t stride = 0;
};

PngPixels SmallestForm(const ImageDescriptor& image, const ImageShape& shape);

} // namespace imagingkit::pngform
