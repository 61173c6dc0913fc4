// Reading enhanced metafiles: the header, the chain of records, and playing one record onto a
// DC through the GDI calls, with the object table the records fill by index.
#pragma once

#include <win32/GdiEnhMetafiles.h>

#include <pravane/gdi/MetafileRecords.h>

#include <cstdint>
#include <optional>
#include <span>

namespace gdi::emf {

// The header record at the start of `bytes`, its extensions zero when the record's fixed part
// (up to its description or pixel format) does not hold them;
// nothing (reported) when it is not an enhanced metafile header.
std::optional<ENHMETAHEADER> ReadHeader(std::span<const uint8_t> bytes);

// The picture's frame (0.01 mm) in the reference device's pixels, through the device's size in
// micrometres when the header has its second extension, else in millimetres; each side held
// within ±2^29.
PLATFORM_API RECT FrameInPixels(const ENHMETAHEADER& header); // exported for the tests

// Checks the records: each at least 8 bytes, a multiple of 4 and within the bytes, up to the end
// record or the end of the bytes. False (reported) at the first that is not.
bool CheckRecords(std::span<const uint8_t> bytes);

// Calls `visit` with each record of a metafile that passed CheckRecords, the header first and
// the end record last; stops early when `visit` answers false.
template <class Visit>
void ForEachRecord(std::span<const uint8_t> bytes, Visit&& visit)
{
    kernel::ByteReader in(bytes);
    EmfRecord record;
    while (!ReadEmfRecord(in, record)) {
        if (!visit(record.bytes) || record.type == EMR_EOF)
            return;
    }
}

// Plays one record onto `hdc`; objects go into the slot the record names in `table`, which the
// caller deletes. False when its parameters are damaged (reported); records the player does not
// know are passed over.
bool PlayRecord(HDC hdc, std::span<HGDIOBJ> table, std::span<const uint8_t> record);

} // namespace gdi::emf
