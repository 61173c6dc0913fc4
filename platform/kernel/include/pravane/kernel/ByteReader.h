// A bounded reader of little-endian fields over bytes from outside (files, resources, the
// clipboard, caller buffers): every read checks that its bytes are there and, when they are
// not, fails and leaves the reader where it was. Header-only, for tools that link nothing of
// the layer.
#pragma once

#include <pravane/kernel/ByteOrder.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <type_traits>

namespace kernel {

//     std::optional<ChunkHeader> ReadChunkHeader(kernel::ByteReader& in)
//     {
//         ChunkHeader h;
//         if (!in.ReadU32LE(h.id) || !in.ReadU32LE(h.size))
//             return kernel::Corrupt("chunk header cut short");
//         if (h.size > in.Remaining())
//             return kernel::Corrupt("chunk runs past its parent");
//         return h;
//     }
class ByteReader {
public:
    ByteReader() = default;
    explicit ByteReader(std::span<const std::byte> bytes)
        : m_bytes(bytes)
    {
    }
    explicit ByteReader(std::span<const uint8_t> bytes)
        : m_bytes(std::as_bytes(bytes))
    {
    }

    size_t Offset() const { return m_at; }
    size_t Size() const { return m_bytes.size(); }
    size_t Remaining() const { return m_bytes.size() - m_at; }
    bool AtEnd() const { return m_at == m_bytes.size(); }
    // The bytes not read yet.
    std::span<const std::byte> Rest() const { return m_bytes.subspan(m_at); }

    // True when `count` records of `recordSize` bytes fit in what is left.
    bool FitsRecords(uint64_t count, size_t recordSize) const
    {
        return kernel::FitsRecords(count, recordSize, Remaining());
    }

    bool ReadU8(uint8_t& out) { return Read(out); }
    bool ReadU16LE(uint16_t& out) { return Read(out); }
    bool ReadU32LE(uint32_t& out) { return Read(out); }
    bool ReadU64LE(uint64_t& out) { return Read(out); }
    bool ReadS16LE(int16_t& out) { return ReadSigned(out); }
    bool ReadS32LE(int32_t& out) { return ReadSigned(out); }

    // The next 16-bit field, without moving past it.
    bool PeekU16LE(uint16_t& out) const
    {
        if (Remaining() < 2)
            return false;
        out = LoadLE<uint16_t>(m_bytes.data() + m_at);
        return true;
    }

    bool Skip(size_t count)
    {
        if (count > Remaining())
            return false;
        m_at += count;
        return true;
    }

    // Skips to the next multiple of `boundary` counted from the start of the bytes; fails when
    // the padding runs past the end.
    bool AlignTo(size_t boundary) { return Skip((boundary - m_at % boundary) % boundary); }

    // The next `count` bytes, as a view into the input.
    bool ReadBytes(size_t count, std::span<const std::byte>& out)
    {
        if (count > Remaining())
            return false;
        out = m_bytes.subspan(m_at, count);
        m_at += count;
        return true;
    }

    // A reader over the next `count` bytes (a record whose size is stated before it), which
    // this reader moves past; offsets and alignment in it count from its own start.
    bool ReadSubReader(size_t count, ByteReader& out)
    {
        std::span<const std::byte> range;
        if (!ReadBytes(count, range))
            return false;
        out = ByteReader(range);
        return true;
    }

    // `units` UTF-16 code units.
    bool ReadUtf16(size_t units, std::u16string& out)
    {
        if (!FitsRecords(units, 2))
            return false;
        out.resize(units);
        for (char16_t& unit : out) {
            unit = static_cast<char16_t>(LoadLE<uint16_t>(m_bytes.data() + m_at));
            m_at += 2;
        }
        return true;
    }

    // UTF-16 up to its zero unit, which is read but not kept; fails when the text runs past the
    // end or past `maxUnits` units.
    bool ReadUtf16Z(std::u16string& out, size_t maxUnits)
    {
        size_t units = 0;
        for (size_t at = m_at;; at += 2, ++units) {
            if (m_bytes.size() - at < 2 || units > maxUnits)
                return false;
            if (LoadLE<uint16_t>(m_bytes.data() + at) == 0)
                break;
        }
        ReadUtf16(units, out);
        m_at += 2;
        return true;
    }

private:
    template <std::unsigned_integral T>
    bool Read(T& out)
    {
        if (Remaining() < sizeof(T))
            return false;
        out = LoadLE<T>(m_bytes.data() + m_at);
        m_at += sizeof(T);
        return true;
    }
    template <std::signed_integral T>
    bool ReadSigned(T& out)
    {
        std::make_unsigned_t<T> raw = 0;
        if (!Read(raw))
            return false;
        out = static_cast<T>(raw);
        return true;
    }

    std::span<const std::byte> m_bytes;
    size_t m_at = 0;
};

} // namespace kernel
