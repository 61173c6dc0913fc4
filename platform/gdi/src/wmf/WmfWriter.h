// Writing Windows metafile records: one record at a time into a growing body, then the whole
// metafile with its header and end record.
#pragma once

#include "WmfFormat.h"

#include <pravane/kernel/ByteWriter.h>

#include <win32/GdiTypes.h>

#include <cstdint>
#include <span>
#include <vector>

namespace gdi::wmf {

// Coordinates and sizes are 16-bit in the form; values past that range are held at its ends
// rather than wrapped.
int16_t Clamp16(LONG value);

class RecordWriter {
public:
    void Begin(uint16_t function);
    // A signed 16-bit parameter (clamped), an unsigned one, a 32-bit one (low word first).
    void Word(LONG value) { m_out.WriteU16LE(static_cast<uint16_t>(Clamp16(value))); }
    void UWord(uint16_t value) { m_out.WriteU16LE(value); }
    void DWord(uint32_t value) { m_out.WriteU32LE(value); }
    void Point(POINT pt) // a lone point: y first
    {
        Word(pt.y);
        Word(pt.x);
    }
    void Box(const RECT& rc) // bottom, right, top, left
    {
        Word(rc.bottom);
        Word(rc.right);
        Word(rc.top);
        Word(rc.left);
    }
    // Bytes, padded to a whole word when the record ends.
    void Bytes(std::span<const uint8_t> bytes) { m_out.WriteBytes(bytes); }
    void End();

    // A record of 16-bit parameters only.
    void Record(uint16_t function, std::initializer_list<LONG> words)
    {
        Begin(function);
        for (LONG w : words)
            Word(w);
        End();
    }

    // A record naming one slot of the object table.
    void SlotRecord(uint16_t function, uint16_t slot)
    {
        Begin(function);
        UWord(slot);
        End();
    }

    // The metafile: header (in memory or on disk), the records written, the end record.
    std::vector<uint8_t> Finish(uint16_t type, uint16_t objects);

private:
    kernel::ByteWriter m_out;
    size_t m_recordStart = 0;
    uint32_t m_largestRecord = kRecordHeaderWords;
};

} // namespace gdi::wmf
