// What enhanced metafile records name beyond their fields (read through gdi::EmfFields): the
// objects of the player's table and the pictures the records carry.
#pragma once

#include <win32/Gdi.h>
#include <win32/GdiEnhMetafiles.h>

#include <pravane/gdi/MetafileRecords.h>
#include <pravane/gdi/PackedDib.h>
#include <pravane/kernel/Corruption.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <span>
#include <vector>

namespace gdi::emf {

inline bool CutShort(const char* file = __builtin_FILE(), int line = __builtin_LINE())
{
    return kernel::Corrupt("enhanced metafile record parameters cut short", file, line);
}

// The slot a create record names: slot 0 stands for the metafile itself and is never filled.
inline HGDIOBJ* CreateSlot(std::span<HGDIOBJ> table, uint32_t index)
{
    if (index == 0 || index >= table.size())
        return nullptr;
    if (table[index])
        DeleteObject(table[index]);
    table[index] = nullptr;
    return &table[index];
}

inline HGDIOBJ ObjectAt(std::span<HGDIOBJ> table, uint32_t index)
{
    if (index & ENHMETA_STOCK_OBJECT)
        return GetStockObject(static_cast<int>(index & ~ENHMETA_STOCK_OBJECT));
    return index < table.size() ? table[index] : nullptr;
}

// A packed DIB assembled from a record's header and bits, in memory of its own: aligned, and as
// long as the longest header and table the DIB calls read.
struct DibCopy {
    std::vector<uint8_t> bytes;
    size_t bitsOffset = 0;
    const BITMAPINFO* Info() const { return reinterpret_cast<const BITMAPINFO*>(bytes.data()); }
    const uint8_t* Bits() const { return bytes.data() + bitsOffset; }
    std::span<const uint8_t> Header() const { return std::span(bytes).first(bitsOffset); }
    std::span<const uint8_t> Pixels() const { return std::span(bytes).subspan(bitsOffset); }
};

inline std::optional<DibCopy> ReadDib(const EmfFields& f, uint32_t offBmi, uint32_t cbBmi, uint32_t offBits,
    uint32_t cbBits, uint32_t usage, std::optional<uint64_t> rows = {})
{
    const auto bmi = f.At(offBmi, cbBmi);
    const auto bits = f.At(offBits, cbBits);
    if (!bmi || !bits)
        return kernel::Corrupt("enhanced metafile picture outside its record");
    const std::optional<DibInfo> info = ReadDibInfo(
        std::as_bytes(*bmi), usage == DIB_PAL_COLORS ? DibColors::PaletteIndices : DibColors::Rgb);
    if (!info)
        return std::nullopt;
    const uint64_t needed = rows && !info->IsRle() ? *rows * info->stride : info->imageSize;
    if (needed > bits->size())
        return kernel::Corrupt("enhanced metafile picture rows cut short");
    constexpr size_t kHeaderBound = kMaxDibHeaderSize + 3 * 4 + kMaxDibColors * 4;
    DibCopy copy;
    copy.bitsOffset = std::max<size_t>(bmi->size(), kHeaderBound);
    copy.bytes.assign(copy.bitsOffset + bits->size(), 0);
    std::memcpy(copy.bytes.data(), bmi->data(), bmi->size());
    std::memcpy(copy.bytes.data() + copy.bitsOffset, bits->data(), bits->size());
    return copy;
}

} // namespace gdi::emf
