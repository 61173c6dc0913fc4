// Rows of kit images as colours.
#include "PixelRows.h"

namespace imagingkit {

void ReadColors(const ImageDescriptor& image, const ImageShape& shape, LONG y, LONG x0, std::span<Rgb> colors)
{
    const BYTE* row = RowOf(image, shape, y);
    const auto count = static_cast<LONG>(colors.size());
    if (shape.bits == 24) {
        for (LONG i = 0; i < count; ++i) {
            const BYTE* pixel = row + static_cast<size_t>(x0 + i) * 3;
            // A 24-bit pixel is stored blue, green, red, so the bytes are taken in reverse.
            colors[static_cast<size_t>(i)] = { pixel[2], pixel[1], pixel[0] };
        }
        return;
    }
    // The limit is the depth's full table and not the colour count, so an index past the count
    // still shows the entry stored there. UsedPalette is the stricter one.
    const size_t entries = TableEntries(shape.bits);
    for (LONG i = 0; i < count; ++i) {
        const BYTE index = IndexAt(row, x0 + i, shape.bits);
        colors[static_cast<size_t>(i)]
            = image.palette && index < entries ? RgbOf(image.palette[index]) : Rgb {};
    }
}

void WriteColors(
    ImageDescriptor& image, const ImageShape& shape, LONG y, LONG x0, std::span<const Rgb> colors)
{
    // The depth is not tested here: three bytes go out per pixel, so the caller must have made
    // sure of 24 bits.
    BYTE* row = RowOf(image, shape, y);
    for (size_t i = 0; i < colors.size(); ++i) {
        BYTE* pixel = row + (static_cast<size_t>(x0) + i) * 3;
        pixel[0] = colors[i].blue;
        pixel[1] = colors[i].green;
        pixel[2] = colors[i].red;
    }
}

std::span<const RGBQUAD> UsedPalette(const ImageDescriptor& image, const ImageShape& shape)
{
    const size_t table = TableEntries(shape.bits);
    if (!image.palette || !table)
        return {};
    // At 4 bits a count of 10 gives 10 entries, while 0, -1 or 20 gives 16. The sign is tested
    // before the cast, which would turn a negative count into a huge one.
    const size_t count = image.colorCount > 0 && static_cast<size_t>(image.colorCount) < table
        ? static_cast<size_t>(image.colorCount)
        : table;
    return { image.palette, count };
}

} // namespace imagingkit
