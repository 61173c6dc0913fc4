// Handle-file access for the block layer over the kernel's CreateFileA family, through a window
// of the file held in memory.
#include "BlockFile.h"

#include <chunkio32/chunkio32.h>
#include <win32/Files.h>
#include <win32/WinError.h>

#include <algorithm>
#include <cstring>

namespace chunkio {

namespace {

constexpr DWORD kAccessMask = 0x3;
constexpr DWORD kShareMask = 0x70;
// The most the kernel's calls move at once.
constexpr size_t kMaxTransfer = 0x40000000;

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

BlockFile::BlockFile()
    : m_window(std::make_unique_for_overwrite<BYTE[]>(kWindowCapacity))
{
}

std::unique_ptr<BlockFile> BlockFile::Open(const char* fileName, DWORD mmioFlags)
{
    if (!fileName)
        return nullptr;
    std::unique_ptr<BlockFile> file(new BlockFile()); // the buffer first: nothing to undo if it fails
    // Create makes a new file or empties an existing one.
    DWORD disposition = (mmioFlags & MMIO_CREATE) ? CREATE_ALWAYS : OPEN_EXISTING;
    DWORD access = DesiredAccess(mmioFlags);
    HANDLE hFile = CreateFileA(fileName, access, ShareMode(mmioFlags), nullptr, disposition,
        FILE_ATTRIBUTE_NORMAL | FILE_FLAG_RANDOM_ACCESS, nullptr);
    if (hFile == INVALID_HANDLE_VALUE || !hFile)
        return nullptr;
    file->m_hFile = hFile;
    file->m_writable = (access & GENERIC_WRITE) != 0;
    return file;
}

BlockFile::~BlockFile()
{
    if (m_hFile)
        CloseHandle(m_hFile);
}

std::optional<size_t> BlockFile::ReadPastWindow(void* buffer, size_t count)
{
    // The file must hold every byte written before it is read again.
    if (!Flush())
        return std::nullopt;
    if (count >= kWindowCapacity) {
        auto got = ReadFromFile(m_position, buffer, count);
        if (got)
            m_position += *got;
        return got;
    }
    MoveWindowToPosition();
    auto got = ReadFromFile(m_position, m_window.get(), kWindowCapacity);
    if (!got)
        return std::nullopt;
    m_windowSize = *got;
    size_t n = std::min(count, m_windowSize);
    std::memcpy(buffer, m_window.get(), n);
    m_position += n;
    return n;
}

bool BlockFile::WritePastWindow(const void* data, size_t count)
{
    if (AddPatch(data, count))
        return true;
    if (!Flush())
        return false;
    if (count >= kWindowCapacity) {
        if (!WriteToFile(m_position, data, count))
            return false;
        // The window may hold older bytes of the range; it starts again past it.
        m_windowStart = m_position + count;
        m_windowSize = 0;
        return true;
    }
    MoveWindowToPosition();
    return WriteIntoWindow(data, count); // an empty window at the position takes it
}

bool BlockFile::AddPatch(const void* data, size_t count)
{
    // Patches lie wholly before the window, so the window never hides one; the window moves only
    // after a flush, which writes them all.
    if (count > kPatchBytes || m_position + count > m_windowStart)
        return false;
    for (size_t i = 0; i < m_patchCount; ++i) {
        Patch& patch = m_patches[i];
        if (patch.offset == m_position && patch.size == count) {
            std::memcpy(patch.bytes.data(), data, count);
            return true;
        }
        if (m_position < patch.offset + patch.size && patch.offset < m_position + count)
            return false; // overlaps another patch in part: flush, so the file holds the older one
    }
    if (m_patchCount == m_patches.size())
        return false;
    Patch& patch = m_patches[m_patchCount++];
    patch.offset = m_position;
    patch.size = static_cast<uint8_t>(count);
    std::memcpy(patch.bytes.data(), data, count);
    return true;
}

bool BlockFile::Flush()
{
    if (m_dirty) {
        if (!WriteToFile(m_windowStart, m_window.get(), m_windowSize))
            return false; // all of it stays to be written again
        m_dirty = false;
    }
    for (; m_patchCount > 0; --m_patchCount) {
        const Patch& patch = m_patches[m_patchCount - 1];
        if (!WriteToFile(patch.offset, patch.bytes.data(), patch.size))
            return false;
    }
    return true;
}

void BlockFile::MoveWindowToPosition()
{
    m_windowStart = m_position;
    m_windowSize = 0;
    m_dirty = false;
}

bool BlockFile::MoveFilePointer(uint64_t offset)
{
    if (m_filePointer == offset)
        return true;
    m_filePointer.reset();
    LONG high = static_cast<LONG>(offset >> 32);
    SetLastError(NO_ERROR);
    DWORD low = SetFilePointer(m_hFile, static_cast<LONG>(static_cast<DWORD>(offset)), &high, FILE_BEGIN);
    if (low == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR)
        return false;
    m_filePointer = offset;
    return true;
}

std::optional<size_t> BlockFile::ReadFromFile(uint64_t offset, void* buffer, size_t count)
{
    if (!MoveFilePointer(offset))
        return std::nullopt;
    size_t total = 0;
    auto* bytes = static_cast<BYTE*>(buffer);
    while (total < count) {
        DWORD chunk = static_cast<DWORD>(std::min(count - total, kMaxTransfer));
        DWORD got = 0;
        if (!ReadFile(m_hFile, bytes + total, chunk, &got, nullptr)) {
            m_filePointer.reset();
            return std::nullopt;
        }
        total += got;
        if (got < chunk)
            break;
    }
    m_filePointer = offset + total;
    return total;
}

bool BlockFile::WriteToFile(uint64_t offset, const void* data, size_t count)
{
    if (!MoveFilePointer(offset))
        return false;
    size_t total = 0;
    auto* bytes = static_cast<const BYTE*>(data);
    while (total < count) {
        DWORD chunk = static_cast<DWORD>(std::min(count - total, kMaxTransfer));
        DWORD put = 0;
        if (!WriteFile(m_hFile, bytes + total, chunk, &put, nullptr) || put < chunk) {
            m_filePointer.reset();
            return false;
        }
        total += put;
    }
    m_filePointer = offset + count;
    if (m_fileLength)
        m_fileLength = std::max(*m_fileLength, offset + count);
    return true;
}

std::optional<uint64_t> BlockFile::Length()
{
    if (!m_fileLength) {
        DWORD high = 0;
        SetLastError(NO_ERROR);
        DWORD low = GetFileSize(m_hFile, &high);
        if (low == INVALID_FILE_SIZE && GetLastError() != NO_ERROR)
            return std::nullopt;
        m_fileLength = (static_cast<uint64_t>(high) << 32) | low;
    }
    uint64_t length = *m_fileLength;
    if (m_dirty)
        length = std::max(length, m_windowStart + m_windowSize);
    for (size_t i = 0; i < m_patchCount; ++i)
        length = std::max(length, m_patches[i].offset + m_patches[i].size);
    return length;
}

DWORD BlockFile::Close()
{
    if (!Flush())
        return MMIOERR_CANNOTWRITE;
    if (!CloseHandle(m_hFile))
        return MMIOERR_CANNOTCLOSE;
    m_hFile = nullptr;
    return 0;
}

} // namespace chunkio
