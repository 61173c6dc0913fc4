// Bitmap files as bytes: the file header checked against the packed DIB behind it.
#include <dib/BmpFile.h>

#include <pravane/gdi/PackedDib.h>
#include <pravane/kernel/ByteReader.h>
#include <pravane/kernel/ByteWriter.h>
#include <pravane/kernel/Corruption.h>

#include <algorithm>
#include <cstring>
#include <limits>

namespace dib {

namespace {

struct FileLayout {
    gdi::DibInfo info;
    uint64_t bitsOffset = 0; // from the start of the file
};

std::optional<FileLayout> ReadFileLayout(std::span<const std::byte> file)
{
    kernel::ByteReader in(file);
    uint16_t type = 0;
    uint32_t size = 0;
    uint32_t reserved = 0;
    uint32_t bitsOffset = 0;
    if (!in.ReadU16LE(type) || !in.ReadU32LE(size) || !in.ReadU32LE(reserved) || !in.ReadU32LE(bitsOffset))
        return kernel::Corrupt("bitmap file shorter than its file header");
    if (type != kBitmapFileType)
        return kernel::Corrupt("bitmap file type is not \"BM\"");
    std::optional<gdi::DibInfo> info = gdi::ReadDibInfo(file.subspan(kFileHeaderSize), gdi::DibColors::Rgb);
    if (!info)
        return std::nullopt;
    // bfOffBits may leave a gap after the colour table, never point into it.
    if (bitsOffset < kFileHeaderSize + info->bitsOffset)
        return kernel::Corrupt("bitmap file's pixels start inside its header or colour table");
    return FileLayout { *info, bitsOffset };
}

} // namespace

size_t BmpPrefixSize()
{
    return kFileHeaderSize + gdi::kMaxDibHeaderSize + 3 * 4 + gdi::kMaxDibColors * 4;
}

std::optional<BmpLayout> ReadBmpLayout(std::span<const std::byte> prefix)
{
    const std::optional<FileLayout> layout = ReadFileLayout(prefix);
    if (!layout)
        return std::nullopt;
    return BmpLayout { layout->info.bitsOffset, layout->bitsOffset, layout->info.imageSize };
}

std::optional<uint64_t> BmpFileLength(std::span<const std::byte> prefix)
{
    const std::optional<BmpLayout> layout = ReadBmpLayout(prefix);
    if (!layout)
        return std::nullopt;
    return layout->FileLength();
}

std::optional<gdi::PackedDib> ReadBmpFile(std::span<const std::byte> file)
{
    const std::optional<FileLayout> layout = ReadFileLayout(file);
    if (!layout)
        return std::nullopt;
    if (layout->bitsOffset > file.size() || layout->info.imageSize > file.size() - layout->bitsOffset)
        return kernel::Corrupt("bitmap file's pixels run past its end");
    return gdi::PackedDib { layout->info, file.subspan(layout->bitsOffset, layout->info.imageSize), {}, 0 };
}

std::optional<std::vector<std::byte>> ParseBmpFile(std::span<const std::byte> file)
{
    const std::optional<gdi::PackedDib> dib = ReadBmpFile(file);
    if (!dib)
        return std::nullopt;
    const auto front = file.subspan(kFileHeaderSize, dib->info.bitsOffset);
    std::vector<std::byte> packed;
    packed.reserve(front.size() + dib->bits.size());
    packed.insert(packed.end(), front.begin(), front.end());
    packed.insert(packed.end(), dib->bits.begin(), dib->bits.end());
    return packed;
}

std::optional<std::array<std::byte, kFileHeaderSize>> BmpFileHeader(uint64_t headerSize, uint64_t imageSize)
{
    const uint64_t fileSize = kFileHeaderSize + headerSize + imageSize;
    if (headerSize > std::numeric_limits<uint32_t>::max() || imageSize > std::numeric_limits<uint32_t>::max()
        || fileSize > std::numeric_limits<uint32_t>::max())
        return std::nullopt;
    kernel::ByteWriter out;
    out.WriteU16LE(kBitmapFileType);
    out.WriteU32LE(static_cast<uint32_t>(fileSize));
    out.WriteU32LE(0); // bfReserved1, bfReserved2
    out.WriteU32LE(static_cast<uint32_t>(kFileHeaderSize + headerSize));
    const std::vector<uint8_t> bytes = out.Take();
    std::array<std::byte, kFileHeaderSize> header {};
    std::memcpy(header.data(), bytes.data(), header.size());
    return header;
}

std::optional<std::vector<std::byte>> FormatBmpFile(std::span<const std::byte> packedDib)
{
    const std::optional<gdi::PackedDib> dib = gdi::ReadPackedDib(packedDib, gdi::DibColors::Rgb);
    if (!dib)
        return std::nullopt;
    const std::optional<std::array<std::byte, kFileHeaderSize>> header
        = BmpFileHeader(dib->info.bitsOffset, dib->bits.size());
    if (!header)
        return std::nullopt;
    std::vector<std::byte> file;
    file.reserve(header->size() + dib->info.bitsOffset + dib->bits.size());
    file.insert(file.end(), header->begin(), header->end());
    file.insert(
        file.end(), packedDib.begin(), packedDib.begin() + static_cast<std::ptrdiff_t>(dib->info.bitsOffset));
    file.insert(file.end(), dib->bits.begin(), dib->bits.end());
    return file;
}

std::optional<size_t> PackedDibSize(std::span<const std::byte> bytes)
{
    const std::optional<gdi::PackedDib> dib = gdi::ReadPackedDib(bytes, gdi::DibColors::Rgb);
    if (!dib)
        return std::nullopt;
    return dib->info.bitsOffset + dib->bits.size();
}

} // namespace dib
