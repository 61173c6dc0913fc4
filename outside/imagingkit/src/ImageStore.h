// The storage of kit images: one locked global block each, laid out as a packed DIB, and the
// record of which blocks are the kit's, so that a view or a stranger's descriptor is never freed.
#pragma once

#include <imagingkit/ImagingKit.h>

#include <cstddef>
#include <span>

namespace imagingkit {

// The table entries an image of `bits` carries: 2^bits up to 8 bits, else none.
size_t TableEntries(int bits);

// Checks a requested image before anything is allocated: 0, -1 for a side below 1, -14 past the
// platform's limits, -26 for a depth the kit does not hold.
int CheckImageSize(LONG width, LONG height, int bits);

// A new zeroed kit image with a gray ramp (black and white at 1 bit) and the whole picture as
// its working area.
int NewImage(ImageDescriptor& image, LONG width, LONG height, int bits);

// Whether the descriptor's storage is a kit block.
bool IsKitImage(const ImageDescriptor& image);

// Takes the descriptor's block out of the kit's record, unlocked; null when it holds none.
HGLOBAL ReleaseImageBlock(ImageDescriptor& image);

// The image's geometry, read from its header.
struct ImageShape {
    LONG width = 0;
    LONG height = 0;
    int bits = 0;
    size_t stride = 0;
};
// Nothing-filled shape (width 0) for an empty descriptor.
ImageShape ShapeOf(const ImageDescriptor& image);

// Row y counted from the top.
inline BYTE* RowOf(const ImageDescriptor& image, const ImageShape& shape, LONG y)
{
    return image.pixels + static_cast<size_t>(shape.height - 1 - y) * shape.stride;
}

// Pixel x of an indexed row at 1, 4 or 8 bits.
inline BYTE IndexAt(const BYTE* row, LONG x, int bits)
{
    switch (bits) {
    case 1:
        return (row[x >> 3] >> (7 - (x & 7))) & 1;
    case 4:
        return (x & 1) ? (row[x >> 1] & 0x0F) : (row[x >> 1] >> 4);
    default:
        return row[x];
    }
}
inline void SetIndex(BYTE* row, LONG x, int bits, BYTE index)
{
    switch (bits) {
    case 1: {
        const BYTE bit = static_cast<BYTE>(0x80 >> (x & 7));
        row[x >> 3] = static_cast<BYTE>((index & 1) ? (row[x >> 3] | bit) : (row[x >> 3] & ~bit));
        return;
    }
    case 4:
        row[x >> 1] = static_cast<BYTE>(
            (x & 1) ? ((row[x >> 1] & 0xF0) | (index & 0x0F)) : ((row[x >> 1] & 0x0F) | (index << 4)));
        return;
    default:
        row[x] = index;
    }
}

// Widens an indexed image's colour count to cover every index its pixels use, so that no writer
// meets an index past the table; the entries taken in keep the colours they already show.
void CoverUsedIndices(ImageDescriptor& image);

} // namespace imagingkit
