// Little-endian fields appended to a byte vector, for the binary forms the layer writes
// (resource templates, metafile and outline records, stored values). Header-only, for tools
// that link nothing of the layer.
#pragma once

#include <pravane/kernel/ByteOrder.h>

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace kernel {

class ByteWriter {
public:
    void WriteU8(uint8_t value) { m_bytes.push_back(value); }
    void WriteU16LE(uint16_t value) { Write(value); }
    void WriteU32LE(uint32_t value) { Write(value); }
    void WriteU64LE(uint64_t value) { Write(value); }
    void WriteBytes(std::span<const uint8_t> bytes)
    {
        m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
    }

    // `text` as UTF-16 and its zero unit.
    void WriteUtf16Z(std::u16string_view text)
    {
        for (char16_t unit : text)
            WriteU16LE(static_cast<uint16_t>(unit));
        WriteU16LE(0);
    }

    // Zeros up to the next multiple of `boundary` counted from the first byte written.
    void AlignTo(size_t boundary)
    {
        m_bytes.resize((m_bytes.size() + boundary - 1) / boundary * boundary, 0);
    }

    // Overwrites a field written earlier (a count or size known only once what it covers is
    // written); the field lies wholly within what has been written.
    void PatchU16LE(size_t offset, uint16_t value) { Patch(offset, value); }
    void PatchU32LE(size_t offset, uint32_t value) { Patch(offset, value); }

    size_t Size() const { return m_bytes.size(); }
    const std::vector<uint8_t>& Bytes() const { return m_bytes; }
    std::vector<uint8_t> Take() { return std::move(m_bytes); }

private:
    // Once it inlines resize, GCC 12 takes the zeros resize writes into the storage it has just
    // grown for writes past the end of the old storage (a false alarm).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#endif
    template <std::unsigned_integral T>
    void Write(T value)
    {
        m_bytes.resize(m_bytes.size() + sizeof(T));
        StoreLE(m_bytes.data() + m_bytes.size() - sizeof(T), value);
    }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
    template <std::unsigned_integral T>
    void Patch(size_t offset, T value)
    {
        const bool written = offset <= m_bytes.size() && sizeof(T) <= m_bytes.size() - offset;
        assert(written);
        if (written)
            StoreLE(m_bytes.data() + offset, value);
    }

    std::vector<uint8_t> m_bytes;
};

} // namespace kernel
