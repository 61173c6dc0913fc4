// Windows metafile records as they are written: sizes patched when each record ends, the header
// made last from the figures the records left.
#include "WmfWriter.h"

#include <algorithm>
#include <limits>

namespace gdi::wmf {

int16_t Clamp16(LONG value)
{
    return static_cast<int16_t>(
        std::clamp<LONG>(value, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()));
}

void RecordWriter::Begin(uint16_t function)
{
    m_recordStart = m_out.Size();
    m_out.WriteU32LE(0); // size, patched by End
    m_out.WriteU16LE(function);
}

void RecordWriter::End()
{
    m_out.AlignTo(2);
    const uint32_t words = static_cast<uint32_t>((m_out.Size() - m_recordStart) / 2);
    m_out.PatchU32LE(m_recordStart, words);
    m_largestRecord = std::max(m_largestRecord, words);
}

std::vector<uint8_t> RecordWriter::Finish(uint16_t type, uint16_t objects)
{
    Record(META_EOF, {});
    kernel::ByteWriter file;
    file.WriteU16LE(type);
    file.WriteU16LE(kHeaderWords);
    file.WriteU16LE(kVersion);
    file.WriteU32LE(static_cast<uint32_t>((kHeaderBytes + m_out.Size()) / 2));
    file.WriteU16LE(objects);
    file.WriteU32LE(m_largestRecord);
    file.WriteU16LE(0); // mtNoParameters: unused
    file.WriteBytes(m_out.Bytes());
    return file.Take();
}

} // namespace gdi::wmf
