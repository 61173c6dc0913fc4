// The image a masked picture's GIF file is made of: its transparent pixels all at one index.
#include "GifTransparency.h"

#include <dib/Dib.h>
#include <pravane/kernel/Guards.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>

namespace zqlib {
namespace {

// The rows of a locked, checked packed DIB with a colour table of up to 256 entries.
struct IndexedDib {
    const BITMAPINFOHEADER* header;
    const RGBQUAD* table;
    size_t tableSize;
    const uint8_t* bits;
    size_t stride;
    LONG width;
    LONG height; // rows, always positive

    // The colour index of pixel (x, y), y counted from the top row.
    uint8_t Index(LONG x, LONG y) const
    {
        const LONG row = header->biHeight > 0 ? height - 1 - y : y;
        const uint8_t* line = bits + stride * static_cast<size_t>(row);
        switch (header->biBitCount) {
        case 1:
            return (line[x / 8] >> (7 - x % 8)) & 1;
        case 4:
            return x % 2 ? line[x / 2] & 0x0F : line[x / 2] >> 4;
        default:
            return line[x];
        }
    }
};

std::optional<IndexedDib> ReadIndexed(const kernel::GlobalLockGuard& lock, HGLOBAL block)
{
    if (!lock)
        return std::nullopt;
    const SIZE_T size = GlobalSize(block);
    if (size < sizeof(BITMAPINFOHEADER))
        return std::nullopt;
    const auto* header = lock.As<const BITMAPINFOHEADER>();
    const WORD bits = header->biBitCount;
    if (header->biSize < sizeof(BITMAPINFOHEADER) || header->biCompression != BI_RGB
        || (bits != 1 && bits != 4 && bits != 8) || header->biWidth <= 0 || header->biHeight == 0
        || header->biHeight == INT32_MIN)
        return std::nullopt;
    const size_t fullTable = size_t(1) << bits;
    if (header->biClrUsed > fullTable)
        return std::nullopt;
    IndexedDib dib {};
    dib.header = header;
    dib.tableSize = header->biClrUsed ? header->biClrUsed : fullTable;
    dib.width = header->biWidth;
    dib.height = header->biHeight > 0 ? header->biHeight : -header->biHeight;
    dib.stride = (static_cast<size_t>(dib.width) * bits + 31) / 32 * 4;
    const uint64_t tableEnd = uint64_t(header->biSize) + dib.tableSize * sizeof(RGBQUAD);
    if (tableEnd + uint64_t(dib.stride) * static_cast<uint64_t>(dib.height) > size)
        return std::nullopt;
    const auto* bytes = lock.As<const uint8_t>();
    dib.table = reinterpret_cast<const RGBQUAD*>(bytes + header->biSize);
    dib.bits = bytes + tableEnd;
    return dib;
}

// A colour that no entry a visible pixel uses has, the moved entry included.
RGBQUAD UnusedColour(const RGBQUAD* table, const std::array<bool, 256>& used, int moved)
{
    auto taken = [&](const RGBQUAD& colour) {
        for (int i = 0; i < 256; ++i)
            if ((used[i] || i == moved) && i != kGifTransparentIndex && table[i].rgbRed == colour.rgbRed
                && table[i].rgbGreen == colour.rgbGreen && table[i].rgbBlue == colour.rgbBlue)
                return true;
        return false;
    };
    // At most 255 entries are in use, so one of 256 candidates is free.
    RGBQUAD colour { 0, 0, 0, 0 };
    for (int i = 0; i < 256; ++i) {
        colour = RGBQUAD { static_cast<BYTE>(i), 0, 0xFF, 0 }; // reds with a little blue
        if (!taken(colour))
            break;
    }
    return colour;
}

} // namespace

HGLOBAL ImageWithTransparentIndex(HGLOBAL image, HGLOBAL mask)
{
    const kernel::GlobalLockGuard imageLock(image);
    const kernel::GlobalLockGuard maskLock(mask);
    const std::optional<IndexedDib> source = ReadIndexed(imageLock, image);
    const std::optional<IndexedDib> marks = ReadIndexed(maskLock, mask);
    if (!source || !marks || marks->header->biBitCount != 1 || marks->width != source->width
        || marks->height != source->height)
        return nullptr;
    const LONG width = source->width;
    const LONG height = source->height;
    auto transparent = [&](LONG x, LONG y) { return marks->Index(x, y) != 0; };

    // A visible pixel already at the transparent index moves to an index no visible pixel uses.
    std::array<bool, 256> used {};
    for (LONG y = 0; y < height; ++y)
        for (LONG x = 0; x < width; ++x)
            if (!transparent(x, y))
                used[source->Index(x, y)] = true;
    int moved = kGifTransparentIndex;
    if (used[kGifTransparentIndex]) {
        moved = -1;
        for (int i = 0; i < kGifTransparentIndex && moved < 0; ++i)
            if (!used[i])
                moved = i;
        if (moved < 0)
            return nullptr;
    }

    const size_t stride = (static_cast<size_t>(width) + 3) & ~size_t(3);
    const size_t tableBytes = 256 * sizeof(RGBQUAD);
    kernel::GlobalMemory copy(GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT,
        sizeof(BITMAPINFOHEADER) + tableBytes + stride * static_cast<size_t>(height)));
    const kernel::GlobalLockGuard copyLock(copy.Get());
    if (!copyLock)
        return nullptr;
    auto* header = copyLock.As<BITMAPINFOHEADER>();
    *header = BITMAPINFOHEADER {};
    header->biSize = sizeof(BITMAPINFOHEADER);
    header->biWidth = width;
    header->biHeight = height;
    header->biPlanes = 1;
    header->biBitCount = 8;
    header->biCompression = BI_RGB;
    header->biXPelsPerMeter = source->header->biXPelsPerMeter;
    header->biYPelsPerMeter = source->header->biYPelsPerMeter;
    auto* table = reinterpret_cast<RGBQUAD*>(header + 1);
    std::memcpy(table, source->table, source->tableSize * sizeof(RGBQUAD));
    if (moved != kGifTransparentIndex)
        table[moved] = table[kGifTransparentIndex];
    // Readers may find the transparent pixels by the colour of their entry, so it must be one
    // that no visible pixel has.
    table[kGifTransparentIndex] = UnusedColour(table, used, moved);
    uint8_t* rows = reinterpret_cast<uint8_t*>(table + 256);
    for (LONG y = 0; y < height; ++y) {
        uint8_t* line = rows + stride * static_cast<size_t>(height - 1 - y); // bottom-up
        for (LONG x = 0; x < width; ++x) {
            const uint8_t index = source->Index(x, y);
            line[x] = transparent(x, y)
                ? kGifTransparentIndex
                : (index == kGifTransparentIndex ? static_cast<uint8_t>(moved) : index);
        }
    }
    return copy.Detach();
}

} // namespace zqlib
