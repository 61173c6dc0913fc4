// Device-independent bitmap formats: a caller's BITMAPINFO as the raster engine draws it, and
// converting rows between DIB pixels and surface pixels.
#pragma once

#include <platform/GdiSurface.h>

#include <cstdint>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

namespace gdi {

class Palette;

struct DibFormat {
    LONG width = 0;
    LONG height = 0; // rows, always positive
    bool topDown = false;
    int bitCount = 0; // 1, 4, 8, 16, 24 or 32
    DWORD compression = BI_RGB;
    DWORD masks[3] {}; // red, green, blue for 16 and 32 bits
    std::vector<Pixel> colors; // the colour table for 1, 4 and 8 bits (at most 2^bitCount used)
    size_t bitsOffset = 0; // from the header to the pixels of a packed DIB
    size_t stride = 0; // bytes per row, DWORD-aligned
    uint64_t imageSize = 0; // stride × height
    uint64_t compressedSize = 0; // bytes of RLE data (biSizeImage)

    bool IsRle() const { return compression == BI_RLE8 || compression == BI_RLE4; }

    // The memory row that holds image row y (0 is the top of the picture).
    size_t RowOffset(LONG y) const { return (topDown ? y : height - 1 - y) * stride; }
};

// Reads a caller's header and colour table (through ReadDibInfo) and returns the format, or
// nothing when it is not a DIB this layer draws. DIB_PAL_COLORS tables index `palette`.
std::optional<DibFormat> ParseDibInfo(const BITMAPINFO* info, UINT usage, const Palette* palette);

// Converts one row of `format` pixels (count pixels from the row's start) to surface pixels.
void DecodeDibRow(const DibFormat& format, const uint8_t* row, Pixel* out, LONG count);
// Finds the nearest colour-table entry of an indexed format, remembering its answers: one
// indexer serves every row of a conversion.
class ColorIndexer {
public:
    explicit ColorIndexer(const DibFormat& format);
    unsigned operator()(Pixel color);

private:
    std::vector<Pixel> m_colors;
    std::unordered_map<Pixel, unsigned> m_known;
};

// Converts surface pixels to one row of `format` (nearest colour-table entry for ≤ 8 bits).
void EncodeDibRow(const DibFormat& format, const Pixel* in, uint8_t* row, LONG count, ColorIndexer& indexer);

// A picture decoded to surface pixels, with a mark on each pixel its data set: RLE data may
// skip pixels, which then keep what lies under them.
struct DecodedDib {
    Surface pixels;
    std::vector<uint8_t> set;
};
// Decodes RLE8 or RLE4 data (bottom-up), reading no byte outside `data`. Data that ends early
// leaves the rest unset.
DecodedDib DecodeRle(const DibFormat& format, std::span<const uint8_t> data);

// Default colour tables a query gets for 1, 4 and 8 bits.
std::vector<Pixel> DefaultColorTable(int bitCount);

} // namespace gdi
