// Packed device-independent bitmaps from outside (resources, the clipboard, files, a caller's
// BITMAPINFO): the header, the bit-field masks and the colour table, checked field by field
// against the bytes that hold them, and where the pixels lie. The layer's one reader of the form.
//
// The form: a BITMAPINFOHEADER (40 bytes) or a longer header that starts like it (52, 56, 108
// or 124 bytes; at most kMaxDibHeaderSize); for BI_BITFIELDS with the 40-byte header, the red,
// green and blue masks after it (longer headers hold them at offset 40); the colour table of
// biClrUsed entries, or 2^biBitCount when that is 0 at 8 bits or fewer; then the rows, each
// padded to 4 bytes, bottom-up unless biHeight is negative, or run-length data of biSizeImage
// bytes (BI_RLE8 at 8 bits, BI_RLE4 at 4, always bottom-up). The 12-byte core header is not taken.
#pragma once

#include <win32/GdiTypes.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace gdi {

// What the layer takes: sides and pixels of a picture, the header's length, colour entries.
constexpr LONG kMaxDibSide = 32768;
constexpr uint64_t kMaxDibPixels = 64ull * 1024 * 1024;
constexpr DWORD kMaxDibHeaderSize = 1024;
constexpr uint64_t kMaxDibColors = 256;

// How the colour table stores an entry: an RGBQUAD (DIB_RGB_COLORS) or a 16-bit index into
// the palette of the DC it is drawn in (DIB_PAL_COLORS).
enum class DibColors { Rgb, PaletteIndices };

// Icon and cursor pictures carry a 1-bit AND mask after their colour rows, and their header's
// height counts the rows of both.
enum class DibMask { None, Follows };

struct DibInfo {
    DWORD headerSize = 0;
    LONG width = 0;
    LONG height = 0; // rows of the picture, positive; a mask's rows are not counted
    bool topDown = false;
    WORD bitCount = 0; // 1, 4, 8, 16, 24 or 32
    DWORD compression = BI_RGB; // BI_RGB, BI_BITFIELDS, BI_RLE8 or BI_RLE4
    // Red, green and blue as 16- and 32-bit pixels hold them: the stored masks of BI_BITFIELDS
    // (each nonzero and contiguous), else 5-5-5 and 8-8-8.
    DWORD masks[3] {};
    std::span<const std::byte> colorTable; // every entry the header announces
    size_t colorsUsed = 0; // leading entries the pixels can index: at most 2^bitCount, none past 8 bits
    size_t bitsOffset = 0; // from the header's first byte to the pixels
    size_t stride = 0; // bytes per row, a multiple of 4
    uint64_t imageSize = 0; // stride × height, or biSizeImage for run-length data

    bool IsRle() const { return compression == BI_RLE8 || compression == BI_RLE4; }
};

struct PackedDib {
    DibInfo info;
    std::span<const std::byte> bits; // info.imageSize bytes
    std::span<const std::byte> mask; // with DibMask::Follows: height rows of maskStride bytes
    size_t maskStride = 0;
};

// Reads the header, masks and colour table at the start of `bytes`; the pixels need not follow.
// Nothing when a field is out of range or runs past the end (reported as corruption).
PLATFORM_API std::optional<DibInfo> ReadDibInfo(
    std::span<const std::byte> bytes, DibColors colors, DibMask mask = DibMask::None);

// Reads a whole packed DIB: the above, and the pixels (and mask) within `bytes`.
PLATFORM_API std::optional<PackedDib> ReadPackedDib(
    std::span<const std::byte> bytes, DibColors colors, DibMask mask = DibMask::None);

} // namespace gdi
