// Rewriting core-header bitmap files into the form with the 40-byte header.
#include "codecs/BmpCoreHeader.h"

#include <dib/BmpFile.h>

#include <pravane/kernel/ByteReader.h>
#include <pravane/kernel/ByteWriter.h>
#include <pravane/kernel/Corruption.h>

#include <win32/GdiTypes.h>

#include <algorithm>

namespace imagingkit {

// The file's own helpers, apart from the other codecs' when files are compiled together.
namespace bmpcore {

namespace {

constexpr uint32_t kCoreHeaderSize = 12;
constexpr size_t kCoreColorSize = 3; // blue, green, red
constexpr size_t kCoreTable = dib::kFileHeaderSize + kCoreHeaderSize;

struct CoreHeader {
    uint32_t bitsOffset = 0; // from the file header
    uint16_t width = 0;
    uint16_t height = 0;
    uint16_t planes = 0;
    uint16_t bitCount = 0;
    size_t tableEntries = 0;
};

std::optional<CoreHeader> ReadCoreHeader(std::span<const std::byte> file)
{
    kernel::ByteReader in(file);
    CoreHeader h;
    uint32_t size = 0;
    if (!in.Skip(10) || !in.ReadU32LE(h.bitsOffset) || !in.ReadU32LE(size) || !in.ReadU16LE(h.width)
        || !in.ReadU16LE(h.height) || !in.ReadU16LE(h.planes) || !in.ReadU16LE(h.bitCount))
        return kernel::Corrupt("core header cut short");
    if (h.planes != 1)
        return kernel::Corrupt("core header planes not 1");
    if (h.bitCount != 1 && h.bitCount != 4 && h.bitCount != 8 && h.bitCount != 24)
        return kernel::Corrupt("core header depth not 1, 4, 8 or 24");
    if (h.bitsOffset < kCoreTable || h.bitsOffset > file.size())
        return kernel::Corrupt("core bitmap's rows start outside the file");
    // The table fills the bytes before the rows, up to the depth's whole table: writers store
    // fewer entries than 2^bits when fewer colours are used.
    if (h.bitCount <= 8) {
        h.tableEntries
            = std::min<size_t>(size_t { 1 } << h.bitCount, (h.bitsOffset - kCoreTable) / kCoreColorSize);
        if (h.tableEntries == 0)
            return kernel::Corrupt("core bitmap without its colour table");
    }
    return h;
}

std::optional<std::vector<std::byte>> Rewritten(std::span<const std::byte> file, const CoreHeader& h)
{
    const std::span<const std::byte> table = file.subspan(kCoreTable, h.tableEntries * kCoreColorSize);
    const std::span<const std::byte> rows = file.subspan(h.bitsOffset);
    const size_t front = dib::kFileHeaderSize + sizeof(BITMAPINFOHEADER) + h.tableEntries * sizeof(RGBQUAD);
    if (rows.size() > UINT32_MAX - front)
        return kernel::Corrupt("core bitmap past 4 GiB");
    kernel::ByteWriter out;
    out.WriteU16LE(0x4D42); // "BM"
    out.WriteU32LE(static_cast<uint32_t>(front + rows.size()));
    out.WriteU32LE(0);
    out.WriteU32LE(static_cast<uint32_t>(front));
    out.WriteU32LE(sizeof(BITMAPINFOHEADER));
    out.WriteU32LE(h.width);
    out.WriteU32LE(h.height); // core rows are always bottom-up
    out.WriteU16LE(1);
    out.WriteU16LE(h.bitCount);
    out.WriteU32LE(BI_RGB);
    out.WriteU32LE(0); // the image size, which plain rows need not state
    out.WriteU32LE(0); // no resolution: the core header has none
    out.WriteU32LE(0);
    out.WriteU32LE(static_cast<uint32_t>(h.tableEntries));
    out.WriteU32LE(0);
    for (size_t i = 0; i < h.tableEntries; ++i) {
        for (size_t c = 0; c < kCoreColorSize; ++c)
            out.WriteU8(static_cast<uint8_t>(table[i * kCoreColorSize + c]));
        out.WriteU8(0);
    }
    std::vector<std::byte> converted(front + rows.size());
    std::transform(
        out.Bytes().begin(), out.Bytes().end(), converted.begin(), [](uint8_t b) { return std::byte(b); });
    std::copy(rows.begin(), rows.end(), converted.begin() + static_cast<ptrdiff_t>(front));
    return converted;
}

} // namespace

} // namespace bmpcore

bool HasCoreHeader(std::span<const std::byte> file)
{
    kernel::ByteReader in(file);
    uint32_t size = 0;
    return in.Skip(dib::kFileHeaderSize) && in.ReadU32LE(size) && size == bmpcore::kCoreHeaderSize;
}

std::optional<std::vector<std::byte>> InfoHeaderFormOf(std::span<const std::byte> file)
{
    const std::optional<bmpcore::CoreHeader> header = bmpcore::ReadCoreHeader(file);
    return header ? bmpcore::Rewritten(file, *header) : std::nullopt;
}

} // namespace imagingkit
