// Opening and closing block files, block ids, and the reading side: enter, next, find, exit and
// read. Each function seeks to the offset it needs; none relies on a position another left.
#include "BlockHandle.h"

#include <pravane/kernel/ExportBoundary.h>
#include <win32/Files.h>

#include <algorithm>
#include <cstring>

using chunkio::BlockFile;
using chunkio::BlockHandle;
using chunkio::BlockRecord;

namespace {

// Flags that ask the multimedia open about a name instead of opening a file.
constexpr DWORD kNoFileFlags = MMIO_PARSE | MMIO_EXIST | MMIO_GETTEMP;
// Stands for the multimedia open's "deleted" answer; it is not a handle.
BIO_HANDLE const kDeleted = reinterpret_cast<BIO_HANDLE>(1);

DWORD EmptyCode(const BlockRecord* parent)
{
    if (!parent)
        return BIO_ERR_EMPTYFILE;
    return parent->id == chunkio::kRiffId ? BIO_ERR_EMPTYRIFF
        : parent->id == chunkio::kListId  ? BIO_ERR_EMPTYLIST
                                          : BIO_ERR_EMPTYBLOCK;
}

DWORD EndCode(const BlockRecord* parent)
{
    if (!parent)
        return BIO_ERR_NOBLOCK;
    return parent->id == chunkio::kRiffId ? BIO_ERR_ENDOFRIFF
        : parent->id == chunkio::kListId  ? BIO_ERR_ENDOFLIST
                                          : BIO_ERR_ENDOFBLOCK;
}

void Report(const BlockRecord& block, DWORD* pdwID, DWORD* pdwSize)
{
    if (pdwID)
        *pdwID = block.Name();
    if (pdwSize)
        *pdwSize = block.size;
}

bool IsBlock(DWORD result)
{
    return result == BIO_RIFF || result == BIO_LIST || result == BIO_DATA;
}

} // namespace

extern "C" {

CHUNKIO32_API BIO_HANDLE BIO_OpenFile(const char* pszFileName, DWORD dwFlags)
{
    if (dwFlags == MMIO_DELETE)
        return pszFileName && DeleteFileA(pszFileName) ? kDeleted : nullptr;
    // These answer a question about the name and open nothing, so there is no handle to give.
    if (dwFlags & kNoFileFlags)
        return nullptr;
    return kernel::ExportBoundary(BIO_HANDLE(nullptr), [&]() -> BIO_HANDLE {
        auto file = BlockFile::Open(pszFileName, dwFlags & ~DWORD { MMIO_DELETE });
        if (!file)
            return nullptr;
        auto handle = std::make_unique<BlockHandle>(std::move(file));
        handle->Levels().reserve(8);
        return handle.release();
    });
}

CHUNKIO32_API DWORD BIO_CloseFile(BIO_HANDLE hBIO)
{
    BlockHandle* handle = BlockHandle::From(hBIO);
    if (!handle)
        return BIO_ERR_HANDLE;
    if (DWORD error = handle->File().Close())
        return error; // the handle stays valid for another try
    delete handle;
    return 0;
}

CHUNKIO32_API DWORD BIO_GetBlockID(const char* pszName)
{
    char code[4] = { ' ', ' ', ' ', ' ' };
    for (int i = 0; pszName && i < 4 && pszName[i]; ++i)
        code[i] = pszName[i];
    return chunkio::MakeFourCC(code[0], code[1], code[2], code[3]);
}

CHUNKIO32_API DWORD BIO_EnterIntoBlock(BIO_HANDLE hBIO, DWORD* pdwID, DWORD* pdwSize)
{
    BlockHandle* handle = BlockHandle::From(hBIO);
    if (!handle)
        return BIO_ERR_HANDLE;
    // Only pushing the level can run out of memory, and then no level was pushed.
    return kernel::ExportBoundary(DWORD(MMIOERR_OUTOFMEMORY), [&]() -> DWORD {
        std::vector<BlockRecord>& levels = handle->Levels();
        // The level is pushed before anything can fail, so that every enter pairs with an exit.
        levels.push_back(BlockRecord { .flags = chunkio::kFlagVacant });
        const BlockRecord* parent = levels.size() > 1 ? &levels[levels.size() - 2] : nullptr;
        uint64_t start = 0;
        uint64_t end = 0;
        if (parent) {
            start = parent->DataStart();
            end = parent->End();
        } else {
            auto length = handle->FileLength();
            if (!length)
                return MMIOERR_CANNOTSEEK;
            end = *length;
        }
        if (start >= end)
            return EmptyCode(parent);
        // A failed read leaves the pushed level vacant.
        BlockRecord& child = handle->Current();
        if (DWORD error = handle->ReadHeader(start, end, child))
            return error;
        Report(child, pdwID, pdwSize);
        return child.Result();
    });
}

CHUNKIO32_API DWORD BIO_NextBlock(BIO_HANDLE hBIO, DWORD* pdwID, DWORD* pdwSize)
{
    BlockHandle* handle = BlockHandle::From(hBIO);
    if (!handle)
        return BIO_ERR_HANDLE;
    std::vector<BlockRecord>& levels = handle->Levels();
    if (levels.empty())
        return BIO_ERR_NOBLOCK;
    const BlockRecord* parent = levels.size() > 1 ? &levels[levels.size() - 2] : nullptr;
    const BlockRecord& current = levels.back();
    if (current.IsVacant())
        return EndCode(parent);
    uint64_t limit = 0;
    if (parent) {
        limit = parent->End();
    } else {
        auto length = handle->FileLength();
        if (!length)
            return MMIOERR_CANNOTSEEK;
        limit = *length;
    }
    uint64_t next = current.End();
    if (next >= limit)
        return EndCode(parent);
    // A failed read leaves the current record as it was.
    BlockRecord& sibling = levels.back();
    if (DWORD error = handle->ReadHeader(next, limit, sibling))
        return error;
    Report(sibling, pdwID, pdwSize);
    return sibling.Result();
}

CHUNKIO32_API DWORD BIO_FindBlock(BIO_HANDLE hBIO, DWORD dwID, DWORD* pdwSize)
{
    DWORD id = 0;
    DWORD size = 0;
    // Enter and next give a block or one of the codes that end the search (100004 to 100011,
    // 258, 263, 265, 272, or a null handle), so stopping at any other result is the same rule.
    DWORD result = BIO_EnterIntoBlock(hBIO, &id, &size);
    while (IsBlock(result) && id != dwID)
        result = BIO_NextBlock(hBIO, &id, &size);
    if (IsBlock(result) && pdwSize)
        *pdwSize = size;
    return result;
}

CHUNKIO32_API DWORD BIO_ExitFromBlock(BIO_HANDLE hBIO)
{
    BlockHandle* handle = BlockHandle::From(hBIO);
    if (!handle)
        return BIO_ERR_HANDLE;
    std::vector<BlockRecord>& levels = handle->Levels();
    if (levels.empty())
        return BIO_ERR_NOTOPEN;
    levels.pop_back();
    uint64_t target = levels.empty() ? 0 : levels.back().DataStart();
    return handle->File().Seek(target) ? 0 : MMIOERR_CANNOTSEEK;
}

CHUNKIO32_API DWORD BIO_ReadBlock(BIO_HANDLE hBIO, char* pBuffer, DWORD dwLength)
{
    BlockHandle* handle = BlockHandle::From(hBIO);
    if (!handle)
        return BIO_ERR_HANDLE;
    if (handle->Depth() == 0 || handle->Current().IsContainer())
        return BIO_ERR_NOTDATA;
    const BlockRecord& block = handle->Current();
    if (block.size == 0)
        return BIO_ERR_EMPTYBLOCK;
    if (dwLength == 0)
        return BIO_ERR_SHORTREAD;
    if (!pBuffer)
        return BIO_ERR_READ;
    BlockFile& file = handle->File();
    DWORD count = std::min(dwLength, block.size);
    if (const BYTE* bytes = file.WindowToRead(block.DataStart(), count)) {
        std::memcpy(pBuffer, bytes, count); // the seek and read below, done in memory
        file.SetPosition(block.DataStart() + count);
        return count < block.size ? BIO_ERR_SHORTREAD : 0;
    }
    if (!file.Seek(block.DataStart()))
        return MMIOERR_CANNOTSEEK;
    auto got = file.Read(pBuffer, count);
    if (!got)
        return BIO_ERR_READ;
    if (*got == 0)
        return BIO_ERR_NOBLOCK;
    return *got < block.size ? BIO_ERR_SHORTREAD : 0;
}

} // extern "C"
