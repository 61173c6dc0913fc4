// The records of both metafile forms as readers meet them: typed views over the format kit's
// ByteReader, every read bounded by its record. The players, metagfx32, mftool and the tests read
// records through these, so each layout is written down once. Header-only.
#pragma once

#include <pravane/kernel/ByteReader.h>

#include <win32/GdiDC.h>
#include <win32/GdiEnhMetafiles.h>
#include <win32/GdiMetafiles.h>
#include <win32/GdiText.h>

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace gdi {

// ---- Windows metafiles ----
// A record: its size in 16-bit words (header included), its function, then parameter words.

constexpr size_t kWmfHeaderBytes = 18; // the metafile header before the first record
constexpr uint32_t kWmfRecordHeaderWords = 3;
constexpr size_t kWmfRecordHeaderBytes = kWmfRecordHeaderWords * 2;

struct WmfRecordHeader {
    uint32_t sizeWords = 0;
    uint16_t function = 0;
};

// The record header at the reader, which moves past it; false when it is cut short.
inline bool ReadWmfRecordHeader(kernel::ByteReader& in, WmfRecordHeader& out)
{
    kernel::ByteReader head = in;
    if (!head.ReadU32LE(out.sizeWords) || !head.ReadU16LE(out.function))
        return false;
    in = head;
    return true;
}

// The header of the record at the start of `record`; a zero header when it is cut short.
inline WmfRecordHeader WmfRecordHeaderOf(std::span<const uint8_t> record)
{
    kernel::ByteReader in(record);
    WmfRecordHeader header;
    ReadWmfRecordHeader(in, header);
    return header;
}

// The parameters of one record, read in order as the record's words, or by word index.
class WmfParams {
public:
    // Over a whole record (header included).
    explicit WmfParams(std::span<const uint8_t> record)
        : WmfParams(
            std::as_bytes(record.size() >= kWmfRecordHeaderBytes ? record.subspan(kWmfRecordHeaderBytes)
                                                                 : std::span<const uint8_t> {}))
    {
    }
    // Over the parameter bytes alone.
    explicit WmfParams(std::span<const std::byte> params)
        : m_params(params)
        , m_in(params)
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
    // Two words, low word first.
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

    // By index, counted in words from the first parameter, whatever has been read in order.
    size_t WordCount() const { return m_params.size() / 2; }
    bool Fits(size_t at, size_t count) const { return at <= WordCount() && count <= WordCount() - at; }
    // The word at `at`, signed or not, and the two words from `at`, low word first; 0 when the
    // record does not hold them (callers check Fits first).
    int16_t IntAt(size_t at) const { return static_cast<int16_t>(WordAt(at)); }
    uint16_t WordAt(size_t at) const
    {
        uint16_t out = 0;
        kernel::ByteReader in = From(at);
        in.ReadU16LE(out);
        return out;
    }
    uint32_t DWordAt(size_t at) const
    {
        uint32_t out = 0;
        kernel::ByteReader in = From(at);
        in.ReadU32LE(out);
        return out;
    }
    // The bytes of the parameters from word `at` on; none when `at` lies past them.
    std::span<const std::byte> BytesFrom(size_t at) const { return From(at).Rest(); }

private:
    kernel::ByteReader From(size_t at) const
    {
        kernel::ByteReader in(m_params);
        return in.Skip(at * 2) ? in : kernel::ByteReader {};
    }

    std::span<const std::byte> m_params;
    kernel::ByteReader m_in;
};

// The text of a TEXTOUT or EXTTEXTOUT record; nothing for another record or one cut short.
inline std::optional<std::string_view> WmfRecordText(std::span<const uint8_t> record)
{
    WmfParams params(record);
    std::string_view text;
    uint16_t length = 0;
    switch (WmfRecordHeaderOf(record).function) {
    case META_TEXTOUT:
        // the length, the text padded to whole words, y, x
        if (!params.Unsigned(length) || !params.Text(length, text))
            return std::nullopt;
        return text;
    case META_EXTTEXTOUT: {
        // y, x, the length, the options, the rectangle when the options use one, the text
        uint16_t options = 0;
        if (!params.Words<2>() || !params.Unsigned(length) || !params.Unsigned(options))
            return std::nullopt;
        if ((options & (ETO_OPAQUE | ETO_CLIPPED)) && !params.Words<4>())
            return std::nullopt;
        if (!params.Text(length, text))
            return std::nullopt;
        return text;
    }
    default:
        return std::nullopt;
    }
}

// ---- Enhanced metafiles ----
// A record: its type and its size in bytes (header included, a multiple of 4), then its fields.
// Offsets in the fields count from the record's start.

constexpr size_t kEmfRecordHeaderBytes = 8;

struct EmfRecord {
    uint32_t type = 0;
    std::span<const uint8_t> bytes; // the whole record
};

// Takes the record at the reader, which moves past it: nullptr when its header is whole and its
// size at least the header, a multiple of 4 and within the bytes left; else what is wrong, the
// reader unmoved.
inline const char* ReadEmfRecord(kernel::ByteReader& in, EmfRecord& out)
{
    kernel::ByteReader head = in;
    uint32_t size = 0;
    if (!head.ReadU32LE(out.type) || !head.ReadU32LE(size))
        return "enhanced metafile record header cut short";
    if (size < kEmfRecordHeaderBytes || size % 4 != 0)
        return "enhanced metafile record of a bad size";
    std::span<const std::byte> bytes;
    if (!in.FitsRecords(1, size))
        return "enhanced metafile record runs past the end";
    in.ReadBytes(size, bytes);
    out.bytes = { reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size() };
    return nullptr;
}

// The type of the record at the start of `record`; 0 when its header is cut short.
inline uint32_t EmfRecordType(std::span<const uint8_t> record)
{
    kernel::ByteReader in(record);
    uint32_t type = 0;
    in.ReadU32LE(type);
    return type;
}

// The fields of one record after its type and size, and the parts of it that offsets name.
class EmfFields {
public:
    explicit EmfFields(std::span<const uint8_t> record)
        : m_record(record)
        , m_in(record.size() >= kEmfRecordHeaderBytes ? record.subspan(kEmfRecordHeaderBytes)
                                                      : std::span<const uint8_t> {})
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
    // `count` UTF-16 units at `offset`, when they lie within the record.
    std::optional<std::u16string> Utf16At(uint64_t offset, uint64_t count) const
    {
        const auto bytes = count <= SIZE_MAX / 2 ? At(offset, count * 2) : std::nullopt;
        std::u16string out;
        if (!bytes || !kernel::ByteReader(*bytes).ReadUtf16(static_cast<size_t>(count), out))
            return std::nullopt;
        return out;
    }
    // `count` 32-bit signed values at `offset`, when they lie within the record.
    std::optional<std::vector<int32_t>> IntsAt(uint64_t offset, uint64_t count) const
    {
        const auto bytes = count <= SIZE_MAX / 4 ? At(offset, count * 4) : std::nullopt;
        if (!bytes)
            return std::nullopt;
        kernel::ByteReader in(*bytes);
        std::vector<int32_t> out(static_cast<size_t>(count));
        for (int32_t& v : out)
            in.ReadS32LE(v);
        return out;
    }

private:
    std::span<const uint8_t> m_record;
    kernel::ByteReader m_in;
};

// Whether `bytes` start as an enhanced metafile does: its header record, bounds, frame, then the
// signature.
inline bool StartsEnhancedMetafile(std::span<const uint8_t> bytes)
{
    EmfFields f(bytes);
    uint32_t signature = 0;
    return EmfRecordType(bytes) == EMR_HEADER && f.Skip(32) && f.Unsigned(signature)
        && signature == ENHMETA_SIGNATURE;
}

} // namespace gdi
