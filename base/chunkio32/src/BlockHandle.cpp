// Header reading, header writing and size fixing shared by the block functions.
#include "BlockHandle.h"

#include <pravane/kernel/ByteOrder.h>
#include <pravane/kernel/Corruption.h>

namespace chunkio {

DWORD Corrupt(const char* what, const char* file, int line)
{
    kernel::ReportCorrupt(what, file, line);
    return MMIOERR_INVALIDFILE;
}

DWORD BlockHandle::ReadHeader(uint64_t offset, uint64_t limit, BlockRecord& record)
{
    BlockRecord found;
    found.dataOffset = offset + kHeaderSize;
    if (const BYTE* header = m_file->WindowToRead(offset, kHeaderSize + kTypeSize)) {
        // The whole header, and a type if it has one, lies in the buffer: the seek and reads
        // below, done in memory.
        found.id = kernel::LoadLE<uint32_t>(header);
        found.size = kernel::LoadLE<uint32_t>(header + 4);
        if (found.IsContainer())
            found.type = kernel::LoadLE<uint32_t>(header + kHeaderSize);
        m_file->SetPosition(found.DataStart());
    } else {
        if (!m_file->Seek(offset))
            return MMIOERR_CANNOTSEEK;
        BYTE bytes[kHeaderSize + kTypeSize];
        auto got = m_file->Read(bytes, kHeaderSize);
        if (!got || *got < kHeaderSize)
            return MMIOERR_CHUNKNOTFOUND;
        found.id = kernel::LoadLE<uint32_t>(bytes);
        found.size = kernel::LoadLE<uint32_t>(bytes + 4);
        if (found.IsContainer()) {
            got = m_file->Read(bytes + kHeaderSize, kTypeSize);
            if (!got || *got < kTypeSize)
                return MMIOERR_CHUNKNOTFOUND;
            found.type = kernel::LoadLE<uint32_t>(bytes + kHeaderSize);
        }
    }
    if (found.IsContainer() && found.size < kTypeSize)
        return Corrupt("container size leaves no room for its type");
    // 64-bit sums: a hostile size cannot wrap the end back into the parent. The pad byte of a
    // last child may lie past its parent (the parent's size can end at the child's last byte).
    if (found.dataOffset + found.size > limit)
        return Corrupt("block runs past its parent or the file");
    record = found;
    return 0;
}

DWORD BlockHandle::FixSize(BlockRecord& record)
{
    if (!(record.flags & kFlagWritten))
        return 0;
    uint64_t end = m_file->Position();
    if (end < record.dataOffset || end - record.dataOffset > 0xFFFFFFFFu)
        return MMIOERR_CANNOTWRITE; // a block's size must fit its 32-bit field
    DWORD size = static_cast<DWORD>(end - record.dataOffset);
    if (size & 1) {
        const BYTE pad = 0;
        if (!m_file->Write(&pad, 1))
            return MMIOERR_CANNOTWRITE;
    }
    if (size != record.size) {
        uint64_t past = m_file->Position();
        BYTE field[4];
        kernel::StoreLE<uint32_t>(field, size);
        if (!m_file->Seek(record.dataOffset - 4))
            return MMIOERR_CANNOTSEEK;
        if (!m_file->Write(field, sizeof field))
            return MMIOERR_CANNOTWRITE;
        if (!m_file->Seek(past))
            return MMIOERR_CANNOTSEEK;
    }
    record.size = size;
    return 0;
}

bool BlockHandle::WriteHeader(const BlockRecord& block, HeaderForm form)
{
    BYTE header[kHeaderSize + kTypeSize];
    kernel::StoreLE<uint32_t>(header, block.id);
    kernel::StoreLE<uint32_t>(header + 4, block.size);
    if (form == HeaderForm::Plain)
        return m_file->Write(header, kHeaderSize);
    kernel::StoreLE<uint32_t>(header + kHeaderSize, block.type);
    return m_file->Write(header, sizeof header);
}

} // namespace chunkio
