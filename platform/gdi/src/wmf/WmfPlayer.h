// Reading Windows metafiles: the header, the chain of records, and playing one record onto a
// DC through the GDI calls, with the object table the records fill.
#pragma once

#include <win32/GdiTypes.h>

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

// The size in bytes of the record at the start of `bytes`, which CheckRecords accepted.
size_t RecordBytes(std::span<const uint8_t> bytes);

template <class Visit>
bool ForEachRecord(std::span<const uint8_t> bytes, Visit&& visit)
{
    size_t at = 18; // after the header
    while (at + 6 <= bytes.size()) {
        const std::span<const uint8_t> record = bytes.subspan(at, RecordBytes(bytes.subspan(at)));
        if (!visit(record))
            return false;
        if (record[4] == 0 && record[5] == 0) // the end record
            break;
        at += record.size();
    }
    return true;
}

} // namespace gdi::wmf
