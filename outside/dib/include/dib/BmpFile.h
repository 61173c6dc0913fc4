// Bitmap files as bytes: a BITMAPFILEHEADER ("BM", the file's size, the offset of the pixels)
// before a packed DIB. The DIB library's reader and writer of the form, apart from any file.
#pragma once

#include <dib/Dib.h>

#include <pravane/gdi/PackedDib.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace dib {

constexpr size_t kFileHeaderSize = 14;
constexpr uint16_t kBitmapFileType = 0x4D42; // "BM"

// Bytes a reader needs to see to learn a file's length: the file header, the longest info
// header, masks and colour table.
DIB_API size_t BmpPrefixSize();

// Where the parts of a bitmap file lie: the packed DIB's header, masks and colour table right
// after the file header, its pixels from `bitsOffset` (any gap before them is not part of it).
struct BmpLayout {
    uint64_t headerSize = 0; // header, masks and colour table
    uint64_t bitsOffset = 0; // from the start of the file
    uint64_t imageSize = 0;

    uint64_t FileLength() const { return bitsOffset + imageSize; }
    uint64_t PackedSize() const { return headerSize + imageSize; }
};

// The layout of the bitmap file that starts `prefix` (its first BmpPrefixSize() bytes, or all
// of a shorter file). Nothing when it is not a sound bitmap file.
DIB_API std::optional<BmpLayout> ReadBmpLayout(std::span<const std::byte> prefix);

// The length of the bitmap file that starts `prefix`: up to the end of its pixels.
DIB_API std::optional<uint64_t> BmpFileLength(std::span<const std::byte> prefix);

// The packed DIB of the bitmap file at the start of `file`, read where it lies: its header,
// masks and table after the file header, its pixels at the file header's offset. Nothing when
// the file is not sound.
DIB_API std::optional<gdi::PackedDib> ReadBmpFile(std::span<const std::byte> file);

// The packed DIB of the bitmap file at the start of `file` (header, masks, colour table, then
// the pixels, any gap before them dropped). Nothing when the file is not sound.
DIB_API std::optional<std::vector<std::byte>> ParseBmpFile(std::span<const std::byte> file);

// The file header that goes before a packed DIB whose header, masks and table take `headerSize`
// bytes and its pixels `imageSize`; nothing when the file would not fit its 32-bit size field.
DIB_API std::optional<std::array<std::byte, kFileHeaderSize>> BmpFileHeader(
    uint64_t headerSize, uint64_t imageSize);

// A bitmap file of the packed DIB, which must be sound; nothing otherwise.
DIB_API std::optional<std::vector<std::byte>> FormatBmpFile(std::span<const std::byte> packedDib);

// The byte size of the sound packed DIB at the start of `bytes`: header, masks, colour table and
// pixels. Nothing when it is damaged or runs past the end.
DIB_API std::optional<size_t> PackedDibSize(std::span<const std::byte> bytes);

} // namespace dib
