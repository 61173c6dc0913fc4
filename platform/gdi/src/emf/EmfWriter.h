// Writing enhanced metafile records: one record at a time into a growing body, then the whole
// metafile with its header record in front and its end record behind.
#pragma once

#include <pravane/kernel/ByteWriter.h>

#include <platform/GdiRegion.h>

#include <win32/GdiDC.h>
#include <win32/GdiEnhMetafiles.h>

#include <bit>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace gdi::emf {

// What the header says about the picture besides what the records leave.
struct HeaderFields {
    RECTL bounds; // inclusive, device units of the reference device
    RECTL frame; // inclusive, 0.01 mm
    SIZEL devicePixels;
    SIZEL deviceMillimeters; // rounded to whole millimetres, as GetDeviceCaps gives them
    SIZEL deviceMicrometers; // as the device's resolution gives them
    uint16_t handles; // slots of the object table, slot 0 included
    std::u16string_view description; // its two strings with their terminators, or empty
};

class RecordWriter {
public:
    void Begin(uint32_t type);
    void Int(int32_t value) { m_out.WriteU32LE(static_cast<uint32_t>(value)); }
    void UInt(uint32_t value) { m_out.WriteU32LE(value); }
    void Point(POINT pt)
    {
        Int(pt.x);
        Int(pt.y);
    }
    void Box(const RECT& rc)
    {
        Int(rc.left);
        Int(rc.top);
        Int(rc.right);
        Int(rc.bottom);
    }
    // A transform: six IEEE single-precision values.
    void Xform(const XFORM& x)
    {
        for (FLOAT v : { x.eM11, x.eM12, x.eM21, x.eM22, x.eDx, x.eDy })
            UInt(std::bit_cast<uint32_t>(v));
    }
    // Bytes, padded to a whole 32-bit unit when the record ends.
    void Bytes(std::span<const uint8_t> bytes) { m_out.WriteBytes(bytes); }
    // Zeros up to a whole 32-bit unit, before a part an offset names.
    void Pad() { m_out.AlignTo(4); }
    // The offset from the start of the open record, for the offset fields that name its parts.
    uint32_t Offset() const { return static_cast<uint32_t>(m_out.Size() - m_recordStart); }
    void End();

    // A record of 32-bit values only.
    void Record(uint32_t type, std::initializer_list<int32_t> values)
    {
        Begin(type);
        for (int32_t v : values)
            Int(v);
        End();
    }

    // The metafile: header record, the records written, the end record.
    std::vector<uint8_t> Finish(const HeaderFields& fields);

private:
    kernel::ByteWriter m_out;
    size_t m_recordStart = 0;
    uint32_t m_records = 0;
};

// A picture's fields in a record: the offset and size of its header (with the colour table),
// then of its rows, for a picture placed `at` bytes from the record's start. Answers where the
// next part may start.
uint32_t PictureFields(RecordWriter& out, uint32_t at, uint32_t headerBytes, uint32_t bitsBytes);
// The picture itself where PictureFields placed it: the header and the rows, each padded.
void PictureBytes(RecordWriter& out, std::span<const uint8_t> header, std::span<const uint8_t> bits);

// CREATEDIBPATTERNBRUSHPT, or CREATEMONOBRUSH for a 1-bit picture that takes the text and
// background colours where it is drawn, of a packed DIB whose rows start at `headerBytes`.
void WritePatternBrush(
    RecordWriter& out, uint32_t slot, std::span<const uint8_t> packed, uint32_t headerBytes, bool monochrome);

// Region data: its header (size, type, count, size of the rectangles, bounds), then one
// rectangle per span of each band; and its size in bytes.
void AppendRegionData(RecordWriter& out, const Region& region);
uint32_t RegionDataBytes(const Region& region);

} // namespace gdi::emf
