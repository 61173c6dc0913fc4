// The writing side: open, make and close blocks and append to a plain block. Blocks are added
// at the end of the current block, which a writer keeps as the last thing in the file.
#include "BlockHandle.h"

#include <pravane/kernel/ByteOrder.h>
#include <pravane/kernel/ExportBoundary.h>

#include <cstring>
#include <optional>

using chunkio::BlockFile;
using chunkio::BlockHandle;
using chunkio::BlockRecord;
using chunkio::HeaderForm;

namespace {

// Where a new block of the current level goes: after the current block, or at the end of the
// file at file level.
std::optional<uint64_t> AppendOffset(BlockHandle& handle)
{
    if (handle.Depth() == 0)
        return handle.FileLength();
    return handle.Current().End();
}

// After writing, a writer goes back to the current block's first child or data byte.
DWORD SeekToCurrentStart(BlockHandle& handle)
{
    uint64_t target = handle.Depth() == 0 ? 0 : handle.Current().DataStart();
    return handle.File().Seek(target) ? 0 : MMIOERR_CANNOTSEEK;
}

// The usual make in one step, in memory: the new block goes into the buffer after the current
// block, which is a written block whose size field lies in the buffer too and whose size stays
// even, and no fault is armed. The bytes, records and position come out as BIO_MakeBlock's
// steps leave them; false, with nothing changed, when the step cannot be taken so.
bool MakeBlockInWindow(BlockHandle& handle, DWORD id, const char* data, DWORD length)
{
    if (handle.Depth() == 0)
        return false;
    BlockRecord& parent = handle.Current();
    uint64_t offset = parent.End();
    size_t bytes = chunkio::kHeaderSize + length + (length & 1);
    uint64_t parentSize = offset + bytes - parent.dataOffset;
    if (!(parent.flags & chunkio::kFlagWritten) || (parentSize & 1) || parentSize > 0xFFFFFFFFu)
        return false;
    BlockFile& file = handle.File();
    // The field first: it lies in the window's content, so asking for it changes nothing there.
    BYTE* sizeField = file.WindowToWrite(parent.dataOffset - 4, 4);
    BYTE* block = sizeField ? file.WindowToWrite(offset, bytes) : nullptr;
    if (!block)
        return false;
    kernel::StoreLE<uint32_t>(block, id);
    kernel::StoreLE<uint32_t>(block + 4, length);
    if (length)
        std::memcpy(block + chunkio::kHeaderSize, data, length);
    if (length & 1)
        block[chunkio::kHeaderSize + length] = 0;
    parent.size = static_cast<DWORD>(parentSize);
    kernel::StoreLE<uint32_t>(sizeField, parent.size);
    file.SetPosition(parent.DataStart());
    return true;
}

// Brings the current block's size up to the position.
DWORD FixCurrentSize(BlockHandle& handle)
{
    return handle.FixSize(handle.Current());
}

} // namespace

extern "C" {

CHUNKIO32_API DWORD BIO_OpenNewBlock(BIO_HANDLE hBIO, DWORD dwID, UINT uFlags)
{
    BlockHandle* handle = BlockHandle::From(hBIO);
    if (!handle)
        return BIO_ERR_HANDLE;
    if (handle->Depth() > 0 && handle->Current().IsVacant())
        return BIO_ERR_NOTWRITABLE;
    // Room for the level first, so that a header on disk always has its level.
    const bool roomForLevel = kernel::ExportBoundary(false, [&] {
        handle->Levels().reserve(handle->Depth() + 1);
        return true;
    });
    if (!roomForLevel)
        return MMIOERR_OUTOFMEMORY;
    auto offset = AppendOffset(*handle);
    if (!offset || !handle->File().Seek(*offset))
        return MMIOERR_CANNOTSEEK;
    BlockRecord block { .flags = chunkio::kFlagWritten };
    block.dataOffset = *offset + chunkio::kHeaderSize;
    HeaderForm form = HeaderForm::Plain;
    if (uFlags == MMIO_CREATERIFF || uFlags == MMIO_CREATELIST) {
        block.id = uFlags == MMIO_CREATERIFF ? chunkio::kRiffId : chunkio::kListId;
        block.size = chunkio::kTypeSize;
        block.type = dwID;
        form = HeaderForm::Container;
    } else {
        block.id = dwID;
    }
    if (!handle->WriteHeader(block, form))
        return MMIOERR_CANNOTWRITE;
    handle->Levels().push_back(block);
    return 0;
}

CHUNKIO32_API DWORD BIO_MakeBlock(BIO_HANDLE hBIO, DWORD dwID, char* pData, DWORD dwLength)
{
    BlockHandle* handle = BlockHandle::From(hBIO);
    if (!handle)
        return BIO_ERR_HANDLE;
    if (handle->Depth() > 0 && handle->Current().IsVacant())
        return BIO_ERR_NOTWRITABLE;
    if (!pData && dwLength)
        return BIO_ERR_WRITE;
    if (MakeBlockInWindow(*handle, dwID, pData, dwLength))
        return 0;
    auto offset = AppendOffset(*handle);
    if (!offset || !handle->File().Seek(*offset))
        return MMIOERR_CANNOTSEEK;
    BlockRecord made {
        .id = dwID, .dataOffset = *offset + chunkio::kHeaderSize, .flags = chunkio::kFlagWritten
    };
    if (!handle->WriteHeader(made, HeaderForm::Plain))
        return MMIOERR_CANNOTWRITE;
    // A failed content write leaves the header with size 0; the enclosing sizes stay as they were.
    if (!handle->File().Write(pData, dwLength))
        return BIO_ERR_WRITE;
    if (DWORD error = handle->FixSize(made))
        return error;
    DWORD remembered = handle->Depth() > 0 ? FixCurrentSize(*handle) : 0;
    if (DWORD error = SeekToCurrentStart(*handle))
        return error;
    return remembered;
}

CHUNKIO32_API DWORD BIO_CloseBlock(BIO_HANDLE hBIO)
{
    BlockHandle* handle = BlockHandle::From(hBIO);
    if (!handle)
        return BIO_ERR_HANDLE;
    std::vector<BlockRecord>& levels = handle->Levels();
    if (levels.empty())
        return BIO_ERR_NOTOPEN;
    if (levels.back().IsVacant()) {
        // Nothing was opened here: leave the level as an exit would, without touching sizes.
        levels.pop_back();
        return SeekToCurrentStart(*handle);
    }
    const BlockRecord& closing = levels.back();
    // The parent's size is fixed from here: the closed block's last content byte, not its pad.
    if (!handle->File().Seek(closing.dataOffset + closing.size))
        return MMIOERR_CANNOTSEEK;
    levels.pop_back();
    // At the top no size is fixed: the children kept the top-level block's size current.
    DWORD error = levels.empty() ? 0 : FixCurrentSize(*handle);
    if (DWORD seekError = SeekToCurrentStart(*handle))
        return seekError;
    return error;
}

CHUNKIO32_API DWORD BIO_WriteToBlock(BIO_HANDLE hBIO, char* pData, DWORD dwLength)
{
    BlockHandle* handle = BlockHandle::From(hBIO);
    if (!handle)
        return BIO_ERR_HANDLE;
    if (handle->Depth() == 0 || handle->Current().IsContainer() || handle->Current().IsVacant())
        return BIO_ERR_NOTWRITABLE;
    if (!pData && dwLength)
        return BIO_ERR_WRITE;
    const BlockRecord& block = handle->Current();
    // Appending at the content's end writes over the pad byte of an odd size.
    if (!handle->File().Seek(block.dataOffset + block.size))
        return MMIOERR_CANNOTSEEK;
    if (!handle->File().Write(pData, dwLength))
        return BIO_ERR_WRITE;
    DWORD error = FixCurrentSize(*handle);
    if (DWORD seekError = SeekToCurrentStart(*handle))
        return seekError;
    return error;
}

} // extern "C"
