// Handle-file access for the block layer over the kernel's CreateFileA family.
#include "BlockFile.h"

#include <chunkio32/chunkio32.h>
#include <win32/Files.h>
#include <win32/WinError.h>

#include <algorithm>
#include <limits>

namespace chunkio {

namespace {

constexpr DWORD kAccessMask = 0x3;
constexpr DWORD kShareMask = 0x70;

DWORD DesiredAccess(DWORD mmioFlags)
{
    switch (mmioFlags & kAccessMask) {
    case MMIO_WRITE:
        return GENERIC_WRITE;
    case MMIO_READWRITE:
        return GENERIC_READ | GENERIC_WRITE;
    default:
        return GENERIC_READ;
    }
}

DWORD ShareMode(DWORD mmioFlags)
{
    switch (mmioFlags & kShareMask) {
    case MMIO_EXCLUSIVE:
        return 0;
    case MMIO_DENYWRITE:
        return FILE_SHARE_READ;
    case MMIO_DENYREAD:
        return FILE_SHARE_WRITE;
    default:
        return FILE_SHARE_READ | FILE_SHARE_WRITE; // compatibility mode and deny-none
    }
}

} // namespace

std::unique_ptr<BlockFile> BlockFile::Open(const char* fileName, DWORD mmioFlags)
{
    if (!fileName)
        return nullptr;
    // Create makes a new file or empties an existing one.
    DWORD disposition = (mmioFlags & MMIO_CREATE) ? CREATE_ALWAYS : OPEN_EXISTING;
    HANDLE hFile = CreateFileA(fileName, DesiredAccess(mmioFlags), ShareMode(mmioFlags), nullptr, disposition,
        FILE_ATTRIBUTE_NORMAL | FILE_FLAG_RANDOM_ACCESS, nullptr);
    if (hFile == INVALID_HANDLE_VALUE || !hFile)
        return nullptr;
    std::unique_ptr<BlockFile> file(new (std::nothrow) BlockFile(hFile));
    if (!file)
        CloseHandle(hFile);
    return file;
}

BlockFile::~BlockFile()
{
    if (m_hFile)
        CloseHandle(m_hFile);
}

bool BlockFile::Seek(uint64_t offset)
{
    if (offset > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
        return false;
    LONG high = static_cast<LONG>(offset >> 32);
    SetLastError(NO_ERROR);
    DWORD low = SetFilePointer(m_hFile, static_cast<LONG>(static_cast<DWORD>(offset)), &high, FILE_BEGIN);
    if (low == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR)
        return false;
    m_position = offset;
    return true;
}

std::optional<size_t> BlockFile::Read(void* buffer, size_t count)
{
    size_t total = 0;
    auto* bytes = static_cast<BYTE*>(buffer);
    while (total < count) {
        DWORD chunk = static_cast<DWORD>(std::min<size_t>(count - total, 0x40000000));
        DWORD got = 0;
        if (!ReadFile(m_hFile, bytes + total, chunk, &got, nullptr))
            return std::nullopt;
        total += got;
        m_position += got;
        if (got < chunk)
            break;
    }
    return total;
}

bool BlockFile::Write(const void* data, size_t count)
{
    size_t total = 0;
    auto* bytes = static_cast<const BYTE*>(data);
    while (total < count) {
        DWORD chunk = static_cast<DWORD>(std::min<size_t>(count - total, 0x40000000));
        DWORD put = 0;
        if (!WriteFile(m_hFile, bytes + total, chunk, &put, nullptr))
            return false;
        total += put;
        m_position += put;
        if (put < chunk)
            return false;
    }
    return true;
}

std::optional<uint64_t> BlockFile::Length()
{
    DWORD high = 0;
    SetLastError(NO_ERROR);
    DWORD low = GetFileSize(m_hFile, &high);
    if (low == INVALID_FILE_SIZE && GetLastError() != NO_ERROR)
        return std::nullopt;
    return (static_cast<uint64_t>(high) << 32) | low;
}

DWORD BlockFile::Close()
{
    if (!CloseHandle(m_hFile))
        return MMIOERR_CANNOTCLOSE;
    m_hFile = nullptr;
    return 0;
}

} // namespace chunkio
