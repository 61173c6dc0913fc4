// The parameters of one Windows metafile record, read as the record's words, bounded by the
// record's size.
#pragma once

#include <pravane/kernel/ByteReader.h>

#include <win32/GdiTypes.h>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace gdi::wmf {

class Params {
public:
    explicit Params(std::span<const uint8_t> record)
        : m_in(record.subspan(6))
    {
    }

    // N signed words.
    template <size_t N>
    std::optional<std::array<int, N>> Words()
    {
        std::array<int, N> out {};
        for (int& value : out) {
            int16_t word = 0;
            if (!m_in.ReadS16LE(word))
                return std::nullopt;
            value = word;
        }
        return out;
    }
    bool Unsigned(uint16_t& out) { return m_in.ReadU16LE(out); }
    bool DWord(uint32_t& out) { return m_in.ReadU32LE(out); }
    // `count` bytes of text, then the pad byte that evens an odd count.
    bool Text(size_t count, std::string_view& out)
    {
        std::span<const std::byte> bytes;
        if (!m_in.ReadBytes(count, bytes))
            return false;
        out = { reinterpret_cast<const char*>(bytes.data()), bytes.size() };
        return count % 2 == 0 || m_in.Skip(1) || m_in.AtEnd();
    }
    // `count` points of (x, y) words.
    bool Points(size_t count, std::vector<POINT>& out)
    {
        if (!m_in.FitsRecords(count, 4))
            return false;
        out.resize(count);
        for (POINT& p : out) {
            int16_t x = 0, y = 0;
            m_in.ReadS16LE(x);
            m_in.ReadS16LE(y);
            p = { x, y };
        }
        return true;
    }
    size_t Remaining() const { return m_in.Remaining(); }
    std::span<const uint8_t> Rest() const
    {
        const std::span<const std::byte> rest = m_in.Rest();
        return { reinterpret_cast<const uint8_t*>(rest.data()), rest.size() };
    }
    kernel::ByteReader& Reader() { return m_in; }

private:
    kernel::ByteReader m_in;
};

} // namespace gdi::wmf
