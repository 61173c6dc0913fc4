// The one door between the block layer and the kernel's handle files: open by multimedia flags,
// seek, read, write, length and close. Every kernel failure surfaces here, so the block
// functions' seek, read, write and close error paths follow the kernel's injected faults.
#pragma once

#include <win32/WinTypes.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

namespace chunkio {

class BlockFile {
public:
    // Opens with multimedia open flags (access, share and create bits); null on failure.
    static std::unique_ptr<BlockFile> Open(const char* fileName, DWORD mmioFlags);

    BlockFile(const BlockFile&) = delete;
    BlockFile& operator=(const BlockFile&) = delete;
    // Closes the file if Close did not succeed before.
    ~BlockFile();

    bool Seek(uint64_t offset);
    // Reads up to count bytes at the position; the number read (0 at the end), or nothing when
    // the read failed.
    std::optional<size_t> Read(void* buffer, size_t count);
    // Writes all count bytes at the position; false when the write failed or fell short.
    bool Write(const void* data, size_t count);
    std::optional<uint64_t> Length();
    uint64_t Position() const { return m_position; }

    // 0, or MMIOERR_CANNOTCLOSE with the file still open so that a later close can be tried.
    DWORD Close();

private:
    explicit BlockFile(HANDLE hFile)
        : m_hFile(hFile)
    {
    }

    HANDLE m_hFile;
    uint64_t m_position = 0;
};

} // namespace chunkio
