// Enhanced metafile records as they are written: sizes patched when each record ends, the header
// made last from the figures the records left.
#include "EmfWriter.h"

namespace gdi::emf {
namespace {

constexpr uint32_t kHeaderBytes = sizeof(ENHMETAHEADER);
constexpr uint32_t kVersion = 0x10000;
constexpr uint32_t kEofBytes = 20;
constexpr uint32_t kRegionHeaderBytes = 32;
constexpr uint32_t kRegionRectangles = 1; // the region data's one type

} // namespace

void RecordWriter::Begin(uint32_t type)
{
    m_recordStart = m_out.Size();
    m_out.WriteU32LE(type);
    m_out.WriteU32LE(0); // size, patched by End
}

void RecordWriter::End()
{
    m_out.AlignTo(4);
    m_out.PatchU32LE(m_recordStart + 4, static_cast<uint32_t>(m_out.Size() - m_recordStart));
    ++m_records;
}

std::vector<uint8_t> RecordWriter::Finish(const HeaderFields& fields)
{
    // The end record: no palette, the palette's offset, and its own size last.
    Record(EMR_EOF, { 0, 16, static_cast<int32_t>(kEofBytes) });
    const uint32_t descriptionBytes = static_cast<uint32_t>((fields.description.size() * 2 + 3) / 4 * 4);
    const uint32_t headerSize = kHeaderBytes + descriptionBytes;
    kernel::ByteWriter file;
    file.WriteU32LE(EMR_HEADER);
    file.WriteU32LE(headerSize);
    for (LONG v : { fields.bounds.left, fields.bounds.top, fields.bounds.right, fields.bounds.bottom,
             fields.frame.left, fields.frame.top, fields.frame.right, fields.frame.bottom })
        file.WriteU32LE(static_cast<uint32_t>(v));
    file.WriteU32LE(ENHMETA_SIGNATURE);
    file.WriteU32LE(kVersion);
    file.WriteU32LE(static_cast<uint32_t>(headerSize + m_out.Size()));
    file.WriteU32LE(m_records + 1);
    file.WriteU16LE(fields.handles);
    file.WriteU16LE(0);
    file.WriteU32LE(static_cast<uint32_t>(fields.description.size()));
    file.WriteU32LE(fields.description.empty() ? 0 : kHeaderBytes);
    file.WriteU32LE(0); // palette entries
    file.WriteU32LE(static_cast<uint32_t>(fields.devicePixels.cx));
    file.WriteU32LE(static_cast<uint32_t>(fields.devicePixels.cy));
    file.WriteU32LE(static_cast<uint32_t>(fields.deviceMillimeters.cx));
    file.WriteU32LE(static_cast<uint32_t>(fields.deviceMillimeters.cy));
    file.WriteU32LE(0); // no pixel format
    file.WriteU32LE(0);
    file.WriteU32LE(0); // no OpenGL records
    file.WriteU32LE(static_cast<uint32_t>(fields.deviceMicrometers.cx));
    file.WriteU32LE(static_cast<uint32_t>(fields.deviceMicrometers.cy));
    for (char16_t unit : fields.description)
        file.WriteU16LE(unit);
    file.AlignTo(4);
    file.WriteBytes(m_out.Bytes());
    return file.Take();
}

uint32_t PictureFields(RecordWriter& out, uint32_t at, uint32_t headerBytes, uint32_t bitsBytes)
{
    const uint32_t bitsAt = at + (headerBytes + 3) / 4 * 4;
    out.UInt(at);
    out.UInt(headerBytes);
    out.UInt(bitsAt);
    out.UInt(bitsBytes);
    return bitsAt + (bitsBytes + 3) / 4 * 4;
}

void PictureBytes(RecordWriter& out, std::span<const uint8_t> header, std::span<const uint8_t> bits)
{
    out.Bytes(header);
    out.Pad();
    out.Bytes(bits);
    out.Pad();
}

void WritePatternBrush(
    RecordWriter& out, uint32_t slot, std::span<const uint8_t> packed, uint32_t headerBytes, bool monochrome)
{
    constexpr uint32_t kFixedBytes = 32;
    out.Begin(monochrome ? EMR_CREATEMONOBRUSH : EMR_CREATEDIBPATTERNBRUSHPT);
    out.UInt(slot);
    out.UInt(DIB_RGB_COLORS);
    PictureFields(out, kFixedBytes, headerBytes, static_cast<uint32_t>(packed.size() - headerBytes));
    PictureBytes(out, packed.first(headerBytes), packed.subspan(headerBytes));
    out.End();
}

uint32_t RegionDataBytes(const Region& region)
{
    uint32_t spans = 0;
    for (const Band& band : region.Bands())
        spans += static_cast<uint32_t>(band.spans.size());
    return kRegionHeaderBytes + spans * 16;
}

void AppendRegionData(RecordWriter& out, const Region& region)
{
    const uint32_t bytes = RegionDataBytes(region);
    out.UInt(kRegionHeaderBytes);
    out.UInt(kRegionRectangles);
    out.UInt((bytes - kRegionHeaderBytes) / 16);
    out.UInt(bytes - kRegionHeaderBytes);
    out.Box(region.Bounds());
    for (const Band& band : region.Bands()) {
        for (const Span& span : band.spans)
            out.Box({ span.left, band.top, span.right, band.bottom });
    }
}

} // namespace gdi::emf
