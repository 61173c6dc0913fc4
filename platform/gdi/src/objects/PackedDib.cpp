// Reading packed DIBs: the header, masks and colour table field by field, then the pixels.
#include <pravane/gdi/PackedDib.h>

#include <pravane/kernel/ByteReader.h>
#include <pravane/kernel/Corruption.h>

#include <algorithm>
#include <bit>

namespace gdi {

namespace {

using kernel::ByteReader;
using kernel::Corrupt;

constexpr DWORD kCoreHeaderSize = 12; // BITMAPCOREHEADER
constexpr DWORD kInfoHeaderSize = 40; // BITMAPINFOHEADER
constexpr DWORD kMaskedHeaderSize = 52; // the first header that holds the masks itself

// The fields of the 40-byte header after its size.
struct HeaderFields {
    int32_t width = 0, height = 0;
    uint16_t planes = 0, bitCount = 0;
    uint32_t compression = 0, sizeImage = 0;
    int32_t xPelsPerMeter = 0, yPelsPerMeter = 0;
    uint32_t clrUsed = 0, clrImportant = 0;
};

bool ReadHeaderFields(ByteReader& in, HeaderFields& h)
{
    return in.ReadS32LE(h.width) && in.ReadS32LE(h.height) && in.ReadU16LE(h.planes)
        && in.ReadU16LE(h.bitCount) && in.ReadU32LE(h.compression) && in.ReadU32LE(h.sizeImage)
        && in.ReadS32LE(h.xPelsPerMeter) && in.ReadS32LE(h.yPelsPerMeter) && in.ReadU32LE(h.clrUsed)
        && in.ReadU32LE(h.clrImportant);
}

bool IsContiguous(DWORD mask)
{
    return mask != 0 && std::has_single_bit((mask >> std::countr_zero(mask)) + 1);
}

// Depth and compression agree: run-length data at 8 and 4 bits, bit fields at 16 and 32.
bool IsKnownFormat(WORD bitCount, DWORD compression)
{
    switch (bitCount) {
    case 1:
    case 24:
        return compression == BI_RGB;
    case 4:
        return compression == BI_RGB || compression == BI_RLE4;
    case 8:
        return compression == BI_RGB || compression == BI_RLE8;
    case 16:
    case 32:
        return compression == BI_RGB || compression == BI_BITFIELDS;
    }
    return false;
}

// The masks of BI_BITFIELDS: inside a header long enough to hold them, else right after it.
bool ReadMasks(ByteReader& header, ByteReader& after, DibInfo& info)
{
    ByteReader& in = info.headerSize >= kMaskedHeaderSize ? header : after;
    if (info.headerSize != kInfoHeaderSize && info.headerSize < kMaskedHeaderSize)
        return Corrupt("header too short for its bit-field masks");
    for (DWORD& mask : info.masks) {
        if (!in.ReadU32LE(mask))
            return Corrupt("bit-field masks cut short");
        if (!IsContiguous(mask))
            return Corrupt("bit-field mask empty or not contiguous");
    }
    return true;
}

void SetDefaultMasks(DibInfo& info)
{
    if (info.bitCount == 16) {
        info.masks[0] = 0x7C00;
        info.masks[1] = 0x03E0;
        info.masks[2] = 0x001F;
    } else if (info.bitCount == 32) {
        info.masks[0] = 0xFF0000;
        info.masks[1] = 0x00FF00;
        info.masks[2] = 0x0000FF;
    }
}

// Width, height, depth and compression from the header's fields, within the layer's limits.
bool TakeGeometry(const HeaderFields& h, DibMask mask, DibInfo& info)
{
    if (h.planes != 1)
        return Corrupt("planes other than 1");
    if (h.width <= 0 || h.width > kMaxDibSide)
        return Corrupt("width out of range");
    // Widened before negating: INT32_MIN has no positive counterpart.
    const int64_t rows = h.height < 0 ? -int64_t { h.height } : h.height;
    const int64_t pictureRows = mask == DibMask::Follows ? rows / 2 : rows;
    if (pictureRows == 0 || pictureRows > kMaxDibSide)
        return Corrupt("height out of range");
    if (!IsKnownFormat(h.bitCount, h.compression))
        return Corrupt("bit count and compression do not go together");
    info.width = h.width;
    info.height = static_cast<LONG>(pictureRows);
    info.topDown = h.height < 0;
    info.bitCount = h.bitCount;
    info.compression = h.compression;
    if (info.IsRle() && (info.topDown || h.sizeImage == 0 || mask == DibMask::Follows))
        return Corrupt("run-length data top-down, of no stated size, or with a mask");
    if (static_cast<uint64_t>(info.width) * static_cast<uint64_t>(info.height) > kMaxDibPixels)
        return Corrupt("more pixels than a bitmap may hold");
    info.stride = static_cast<size_t>((static_cast<uint64_t>(info.width) * info.bitCount + 31) / 32 * 4);
    info.imageSize = info.IsRle() ? h.sizeImage : static_cast<uint64_t>(info.stride) * info.height;
    return true;
}

} // namespace

std::optional<DibInfo> ReadDibInfo(std::span<const std::byte> bytes, DibColors colors, DibMask mask)
{
    ByteReader in(bytes);
    DibInfo info;
    if (!in.ReadU32LE(info.headerSize))
        return Corrupt("header size cut short");
    if (info.headerSize == kCoreHeaderSize)
        return Corrupt("core header form");
    if (info.headerSize < kInfoHeaderSize || info.headerSize > kMaxDibHeaderSize)
        return Corrupt("header size out of range");
    ByteReader header;
    HeaderFields h;
    if (!in.ReadSubReader(info.headerSize - 4, header) || !ReadHeaderFields(header, h))
        return Corrupt("header runs past the end");
    if (!TakeGeometry(h, mask, info))
        return std::nullopt;
    if (info.compression == BI_BITFIELDS) {
        if (!ReadMasks(header, in, info))
            return std::nullopt;
    } else {
        SetDefaultMasks(info);
    }
    const uint64_t entries = h.clrUsed != 0 ? h.clrUsed : (info.bitCount <= 8 ? 1u << info.bitCount : 0);
    if (entries > kMaxDibColors)
        return Corrupt("colour table past 256 entries");
    const size_t entrySize = colors == DibColors::Rgb ? 4 : 2;
    if (!in.ReadBytes(static_cast<size_t>(entries) * entrySize, info.colorTable))
        return Corrupt("colour table runs past the end");
    info.colorsUsed
        = info.bitCount <= 8 ? static_cast<size_t>(std::min<uint64_t>(entries, 1u << info.bitCount)) : 0;
    info.bitsOffset = in.Offset();
    return info;
}

std::optional<PackedDib> ReadPackedDib(std::span<const std::byte> bytes, DibColors colors, DibMask mask)
{
    std::optional<DibInfo> info = ReadDibInfo(bytes, colors, mask);
    if (!info)
        return std::nullopt;
    PackedDib dib { *info, {}, {}, 0 };
    ByteReader in(bytes.subspan(info->bitsOffset));
    if (info->imageSize > in.Remaining() || !in.ReadBytes(static_cast<size_t>(info->imageSize), dib.bits))
        return Corrupt("pixels run past the end");
    if (mask == DibMask::Follows) {
        dib.maskStride = static_cast<size_t>((static_cast<uint64_t>(info->width) + 31) / 32 * 4);
        if (!in.FitsRecords(static_cast<uint64_t>(info->height), dib.maskStride)
            || !in.ReadBytes(dib.maskStride * static_cast<size_t>(info->height), dib.mask))
            return Corrupt("mask runs past the end");
    }
    return dib;
}

} // namespace gdi
