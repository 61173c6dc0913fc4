// Packed DIBs into kit images and back.
#include "DibConversion.h"

#include <pravane/kernel/ByteWriter.h>

#include <algorithm>
#include <bit>
#include <cstring>

namespace imagingkit {

namespace {

// Run-length data decoded to one index per pixel, top row first; pixels the data leaves unset
// stay 0. Runs past a line's end are cut there; a delta or a line past the last row ends the
// picture, so the reads stay within the data and the writes within the picture.
std::vector<BYTE> DecodeRle(const gdi::PackedDib& dib)
{
    const LONG width = dib.info.width;
    const LONG height = dib.info.height;
    const bool four = dib.info.compression == BI_RLE4;
    // The vector starts zeroed, which is what gives unset pixels their index 0.
    std::vector<BYTE> indices(static_cast<size_t>(width) * static_cast<size_t>(height));
    const auto* data = reinterpret_cast<const BYTE*>(dib.bits.data());
    const size_t size = dib.bits.size();
    size_t at = 0;
    LONG x = 0;
    LONG y = 0; // from the bottom
    // The data counts rows from the bottom and the result from the top: with a height of 3, y 0
    // lands in row 2. x keeps growing past the width, so the rest of a long run is dropped, not
    // wrapped. y is not tested here; the loop condition below keeps it under the height.
    auto put = [&](BYTE index) {
        if (x < width)
            indices[static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) + static_cast<size_t>(x)]
                = index;
        ++x;
    };
    // Each code is a pair of bytes. A delta or line end that moves y past the last row is caught
    // here before another pixel is put.
    while (at + 2 <= size && y < height) {
        const BYTE count = data[at];
        const BYTE value = data[at + 1];
        at += 2;
        if (count > 0) {
            // With 4 bits the two halves of the byte alternate, high half first: count 3 and value
            // 0x5A give 5, 10, 5.
            for (int i = 0; i < count; ++i)
                put(four ? static_cast<BYTE>((i & 1) ? (value & 0x0F) : (value >> 4)) : value);
            continue;
        }
        if (value == 0) { // end of line
            x = 0;
            ++y;
        } else if (value == 1) { // end of picture
            break;
        } else if (value == 2) { // delta
            if (at + 2 > size)
                break;
            x += data[at];
            y += data[at + 1];
            at += 2;
        } else { // absolute run of `value` pixels, padded to a 16-bit boundary
            // Five 4-bit pixels take 3 bytes, and the step at the end of this branch adds one of
            // padding, so the next code starts 4 bytes on.
            const size_t bytes = four ? (value + 1u) / 2 : value;
            // `at` is at most `size` here, so the subtraction cannot wrap.
            if (bytes > size - at)
                break;
            for (int i = 0; i < value; ++i)
                put(four ? static_cast<BYTE>((i & 1) ? (data[at + i / 2] & 0x0F) : (data[at + i / 2] >> 4))
                         : data[at + i]);
            // When the padding byte is absent at the very end, `at` goes one past `size`, and the
            // loop condition stops the decoding.
            at += bytes + (bytes & 1);
        }
    }
    return indices;
}

// A colour channel of a 16- or 32-bit pixel, scaled to 8 bits.
BYTE Channel(uint32_t pixel, uint32_t mask)
{
    // The mask must have at least one bit set, as `top`, its highest channel value, is the
    // divisor. For mask 0x7C00 the shift is 10 and `top` is 31, so a channel of 16 becomes (16 *
    // 255 + 15) / 31 = 132. Adding half of `top` rounds to nearest, and the 64-bit product leaves
    // room for wide masks.
    const int shift = std::countr_zero(mask);
    const uint32_t top = mask >> shift;
    return static_cast<BYTE>((static_cast<uint64_t>((pixel & mask) >> shift) * 255 + top / 2) / top);
}

// Writes one row of a DIB deeper than 8 bits as 24-bit pixels, three bytes each. Plain 24-bit rows
// already have that layout and are copied without their padding; the others go through the channel
// masks.
void FillDeepRow(const BYTE* source, const gdi::DibInfo& info, BYTE* target)
{
    if (info.bitCount == 24 && info.compression == BI_RGB) {
        std::memcpy(target, source, static_cast<size_t>(info.width) * 3);
        return;
    }
    const int bytes = info.bitCount / 8;
    for (LONG x = 0; x < info.width; ++x) {
        uint32_t pixel = 0;
        // Pixels are stored low byte first, so bytes 0x34 0x12 make the pixel 0x1234 that the
        // masks apply to.
        for (int i = 0; i < bytes; ++i)
            pixel |= static_cast<uint32_t>(source[x * bytes + i]) << (8 * i);
        // 24-bit rows hold blue first, while the masks run from red to blue, hence the reversed
        // order.
        target[x * 3 + 0] = Channel(pixel, info.masks[2]);
        target[x * 3 + 1] = Channel(pixel, info.masks[1]);
        target[x * 3 + 2] = Channel(pixel, info.masks[0]);
    }
}

} // namespace

int KitDepthOf(const gdi::DibInfo& info)
{
    return info.bitCount <= 8 ? info.bitCount : 24;
}

// The size and depth are checked before anything is written, so a refused image is left unchanged.
// Deep DIBs then return early; indexed ones take the table first, next the pixels, and last the
// colour count.
int FillFromDib(const gdi::PackedDib& dib, ImageDescriptor& image)
{
    const gdi::DibInfo& info = dib.info;
    const ImageShape shape = ShapeOf(image);
    const int depth = KitDepthOf(info);
    // Only an 8-bit image may take a shallower DIB: 1 or 4 bits widen to 8, but 1 bit into a 4-bit
    // image is refused.
    const bool widens = depth <= 8 && shape.bits == 8;
    if (shape.width != info.width || shape.height != info.height || (shape.bits != depth && !widens))
        return kOutOfRange;
    if (depth > 8) {
        for (LONG y = 0; y < info.height; ++y) {
            // Bottom-up DIBs store the last row first: with a height of 4, row 0 is read from
            // stored row 3.
            const LONG stored = info.topDown ? y : info.height - 1 - y;
            FillDeepRow(
                reinterpret_cast<const BYTE*>(dib.bits.data()) + static_cast<size_t>(stored) * info.stride,
                info, RowOf(image, shape, y));
        }
        return kOk;
    }
    const size_t entries = std::min(dib.info.colorsUsed, TableEntries(shape.bits));
    // The whole table is cleared before the copy, so a 16-colour DIB in an 8-bit image leaves
    // entries 16 to 255 black instead of keeping old colours.
    std::memset(image.palette, 0, TableEntries(shape.bits) * sizeof(RGBQUAD));
    std::memcpy(image.palette, info.colorTable.data(), entries * sizeof(RGBQUAD));
    if (info.IsRle()) {
        // DecodeRle has already put the top row first, so these rows need no flip.
        const std::vector<BYTE> indices = DecodeRle(dib);
        for (LONG y = 0; y < info.height; ++y) {
            BYTE* row = RowOf(image, shape, y);
            const BYTE* from = indices.data() + static_cast<size_t>(y) * static_cast<size_t>(info.width);
            for (LONG x = 0; x < info.width; ++x)
                SetIndex(row, x, shape.bits, from[x]);
        }
    } else {
        for (LONG y = 0; y < info.height; ++y) {
            const LONG stored = info.topDown ? y : info.height - 1 - y;
            const BYTE* from
                = reinterpret_cast<const BYTE*>(dib.bits.data()) + static_cast<size_t>(stored) * info.stride;
            BYTE* row = RowOf(image, shape, y);
            // At equal depth the packed indices are copied as they stand, padding included.
            if (shape.bits == depth) {
                std::memcpy(row, from, RowBytes(info.width, depth));
                continue;
            }
            // The depths differ only when the image has 8 bits, so each index fills a whole byte.
            for (LONG x = 0; x < info.width; ++x)
                row[x] = IndexAt(from, x, depth);
        }
    }
    // The count has to be set before CoverUsedIndices, which raises it to reach the highest index
    // in the pixels: 16 entries and a pixel of 20 give 21. A count of 0 stays, as it means the
    // whole table.
    image.colorCount = static_cast<int>(entries);
    CoverUsedIndices(image); // the entries the DIB's table lacks are black
    return kOk;
}

namespace {

// The table entries a packed DIB of the image carries: a colour count of 0, or past the depth's
// table, stands for the whole table.
size_t PackedEntries(const ImageDescriptor& image, const ImageShape& shape)
{
    // At 24 bits the table is 0, so whatever the count says the result is 0. At 8 bits a count of
    // 16 gives 16, and 0 or 300 gives 256.
    const size_t table = TableEntries(shape.bits);
    return image.colorCount > 0 && static_cast<size_t>(image.colorCount) < table
        ? static_cast<size_t>(image.colorCount)
        : table;
}

} // namespace

// The size PackedDibOf would give, found without building it; 0 for a null image or one lacking a
// header or pixels. A 10 by 10 image of 8 bits with 16 colours takes 40 + 64 + 12 * 10 = 224
// bytes. The sum must follow any change to the layout written below.
size_t PackedDibBytes(const ImageDescriptor* image)
{
    const ImageShape shape = image ? ShapeOf(*image) : ImageShape {};
    if (!shape.width)
        return 0;
    return sizeof(BITMAPINFOHEADER) + PackedEntries(*image, shape) * sizeof(RGBQUAD)
        + shape.stride * static_cast<size_t>(shape.height);
}

std::vector<std::byte> PackedDibFrontOf(const ImageDescriptor& image, size_t before)
{
    const ImageShape shape = ShapeOf(image);
    const size_t entries = PackedEntries(image, shape);
    const size_t pixelBytes = shape.stride * static_cast<size_t>(shape.height);
    kernel::ByteWriter header;
    // The fields go out in the order of BITMAPINFOHEADER, whose size is also what the table's
    // offset rests on, so none may be skipped or moved.
    header.WriteU32LE(sizeof(BITMAPINFOHEADER));
    header.WriteU32LE(static_cast<uint32_t>(shape.width));
    header.WriteU32LE(static_cast<uint32_t>(shape.height));
    header.WriteU16LE(1);
    header.WriteU16LE(static_cast<uint16_t>(shape.bits));
    header.WriteU32LE(BI_RGB);
    header.WriteU32LE(static_cast<uint32_t>(pixelBytes));
    header.WriteU32LE(0); // biXPelsPerMeter
    header.WriteU32LE(0); // biYPelsPerMeter
    // This must equal the number of entries copied below, since a reader finds the pixels by it.
    header.WriteU32LE(static_cast<uint32_t>(entries));
    header.WriteU32LE(0); // biClrImportant
    const std::vector<uint8_t> headerBytes = header.Take();
    // The `before` bytes are zero until the caller fills them.
    std::vector<std::byte> front(before + headerBytes.size() + entries * sizeof(RGBQUAD));
    std::memcpy(front.data() + before, headerBytes.data(), headerBytes.size());
    if (entries)
        std::memcpy(front.data() + before + headerBytes.size(), image.palette, entries * sizeof(RGBQUAD));
    return front;
}

std::vector<std::byte> PackedDibOf(const ImageDescriptor& image)
{
    const ImageShape shape = ShapeOf(image);
    const size_t pixelBytes = shape.stride * static_cast<size_t>(shape.height);
    // The front is sized by the same shape, so the rows that follow it match its biSizeImage.
    std::vector<std::byte> packed = PackedDibFrontOf(image);
    const size_t front = packed.size();
    packed.resize(front + pixelBytes);
    std::memcpy(packed.data() + front, image.pixels, pixelBytes);
    return packed;
}

} // namespace imagingkit
