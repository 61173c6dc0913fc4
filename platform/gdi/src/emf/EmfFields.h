// The fields of one enhanced metafile record, read within the record, and the objects and
// pictures records name.
#pragma once

#include <win32/Gdi.h>
#include <win32/GdiEnhMetafiles.h>

#include <pravane/gdi/PackedDib.h>
#include <pravane/kernel/ByteReader.h>
#include <pravane/kernel/Corruption.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <optional>
#include <span>
#include <vector>

namespace gdi::emf {

inline bool CutShort(const char* file = __builtin_FILE(), int line = __builtin_LINE())
{
    return kernel::Corrupt("enhanced metafile record parameters cut short", file, line);
}

// The fields of one record after its type and size, and the parts of it that offsets name
// (counted from the record's start).
class Fields {
public:
    explicit Fields(std::span<const uint8_t> record)
        : m_record(record)
        , m_in(record.subspan(8))
    {
    }

    template <size_t N>
    std::optional<std::array<int32_t, N>> Ints()
    {
        std::array<int32_t, N> out {};
        for (int32_t& v : out) {
            if (!m_in.ReadS32LE(v))
                return std::nullopt;
        }
        return out;
    }
    bool Unsigned(uint32_t& out) { return m_in.ReadU32LE(out); }
    // A transform: six IEEE single-precision values.
    bool Xform(XFORM& out)
    {
        for (FLOAT* v : { &out.eM11, &out.eM12, &out.eM21, &out.eM22, &out.eDx, &out.eDy }) {
            uint32_t bits = 0;
            if (!m_in.ReadU32LE(bits))
                return false;
            *v = std::bit_cast<FLOAT>(bits);
        }
        return true;
    }
    bool Skip(size_t bytes) { return m_in.Skip(bytes); }
    // `count` points of 32-bit or 16-bit coordinates.
    bool Points(uint64_t count, bool small, std::vector<POINT>& out)
    {
        if (!m_in.FitsRecords(count, small ? 4 : 8))
            return false;
        out.resize(static_cast<size_t>(count));
        for (POINT& p : out) {
            if (small) {
                int16_t x = 0, y = 0;
                m_in.ReadS16LE(x);
                m_in.ReadS16LE(y);
                p = { x, y };
            } else {
                int32_t x = 0, y = 0;
                m_in.ReadS32LE(x);
                m_in.ReadS32LE(y);
                p = { x, y };
            }
        }
        return true;
    }
    // The bytes [offset, offset + size) of the record, when they lie within it.
    std::optional<std::span<const uint8_t>> At(uint64_t offset, uint64_t size) const
    {
        if (offset > m_record.size() || size > m_record.size() - offset)
            return std::nullopt;
        return m_record.subspan(static_cast<size_t>(offset), static_cast<size_t>(size));
    }

private:
    std::span<const uint8_t> m_record;
    kernel::ByteReader m_in;
};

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

inline std::optional<DibCopy> ReadDib(const Fields& f, uint32_t offBmi, uint32_t cbBmi, uint32_t offBits,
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
