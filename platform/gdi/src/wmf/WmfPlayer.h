// Reading Windows metafiles: the header, the chain of records, and playing one record onto a
// DC through the GDI calls, with the object table the records fill.
#pragma once

#include <win32/GdiTypes.h>

#include <pravane/gdi/MetafileRecords.h>

#include <cstdint>
#include <optional>
#include <span>

namespace gdi::wmf {

struct Header {
    uint16_t type = 0;
    uint32_t sizeWords = 0;
    uint16_t objects = 0; // slots the object table needs
    uint32_t largestRecord = 0; // words
};

// The header at the start of `bytes`; nothing (reported) when it is not a metafile header.
std::optional<Header> ReadHeader(std::span<const uint8_t> bytes);

// Checks the records after the header: each at least a record header long and within the
// bytes, up to the end record or the end of the bytes. False (reported) at the first that is not.
bool CheckRecords(std::span<const uint8_t> bytes);

// Calls `visit` with each record (header included) of a metafile that passed CheckRecords, the
// end record last; stops early when `visit` answers false. Answers whether it went through.
template <class Visit>
bool ForEachRecord(std::span<const uint8_t> bytes, Visit&& visit);

// Plays one record onto `hdc`; objects it creates go into the lowest free slot of `table`,
// which the caller deletes. False when its parameters are damaged (reported) or the drawing
// call failed; records the player does not know are passed over.
bool PlayRecord(HDC hdc, std::span<HGDIOBJ> table, std::span<const uint8_t> record);

template <class Visit>
bool ForEachRecord(std::span<const uint8_t> bytes, Visit&& visit)
{
    kernel::ByteReader in(bytes);
    in.Skip(kWmfHeaderBytes);
    WmfRecordHeader header;
    for (kernel::ByteReader at = in; ReadWmfRecordHeader(at, header); at = in) {
        std::span<const std::byte> record;
        if (header.sizeWords < kWmfRecordHeaderWords || !in.ReadBytes(size_t(header.sizeWords) * 2, record))
            break; // not after CheckRecords
        if (!visit(std::span(reinterpret_cast<const uint8_t*>(record.data()), record.size())))
            return false;
        if (header.function == META_EOF)
            break;
    }
    return true;
}

} // namespace gdi::wmf
