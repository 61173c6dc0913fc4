// The one door between the block layer and the kernel's handle files: open by multimedia flags,
// seek, read, write, length and close, buffered in user space as the multimedia functions'
// buffered mode is. A writer makes a dozen small writes and seeks per block, a reader a few, so
// each goes to a window of the file held in memory, and the size fields patched behind the
// window wait for the next flush beside it. A write error of the kernel surfaces at the flush,
// as the failure of the operation that needed it (a write, a seek, a read, or the close, which
// then keeps the file open for another try), so no error goes unreported. Each operation is
// also an injection point of the kernel's file faults, as the kernel's own calls are, so tests
// can fail any step of a block function. The commonest block functions may also work on the
// window's bytes directly while no fault is armed.
#pragma once

#include <pravane/kernel/Faults.h>
#include <win32/WinTypes.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>

namespace chunkio {

class BlockFile {
public:
    // Opens with multimedia open flags (access, share and create bits); null on failure.
    // Throws std::bad_alloc when no buffer can be had, with nothing left open.
    static std::unique_ptr<BlockFile> Open(const char* fileName, DWORD mmioFlags);

    BlockFile(const BlockFile&) = delete;
    BlockFile& operator=(const BlockFile&) = delete;
    // Closes the file if Close did not succeed before; what was not flushed is lost.
    ~BlockFile();

    // The small reads and writes of the block functions stay in the window; they are inline,
    // as a writer makes about ten of them per block.
    bool Seek(uint64_t offset)
    {
        if (kernel::ShouldFail(kernel::Fault::FileSeek) || offset > kMaxOffset)
            return false;
        m_position = offset;
        return true;
    }
    // Reads up to count bytes at the position; the number read (0 at the end), or nothing when
    // the read, or the flush before it, failed.
    std::optional<size_t> Read(void* buffer, size_t count)
    {
        if (kernel::ShouldFail(kernel::Fault::FileRead))
            return std::nullopt;
        uint64_t from = m_position - m_windowStart; // huge, so outside, when before the window
        if (from > m_windowSize || count > m_windowSize - from)
            return ReadPastWindow(buffer, count);
        std::memcpy(buffer, m_window.get() + from, count);
        m_position += count;
        return count;
    }
    // Writes all count bytes at the position; false when the write, or a flush it needed,
    // failed. A failed write leaves the position where it was; only one of at least a window's
    // size, which goes to the file directly, may have reached the file in part.
    bool Write(const void* data, size_t count)
    {
        // A file opened for reading refuses at once, rather than at a flush it could never make.
        if (kernel::ShouldFail(kernel::Fault::FileWrite) || !m_writable)
            return false;
        if (count == 0)
            return true;
        if (!WriteIntoWindow(data, count) && !WritePastWindow(data, count))
            return false;
        m_position += count;
        return true;
    }
    // Direct access for a block function that does a whole step in memory, as its seeks, reads
    // and writes would: the window's bytes [offset, offset + count), or null when they do not
    // all lie there or when any fault is armed (the function then takes its steps one by one,
    // where faults are counted). For writing, the range may also extend the window's content;
    // it then holds the bytes the caller puts there, to be flushed. The position is the
    // caller's to set afterwards.
    const BYTE* WindowToRead(uint64_t offset, size_t count) const
    {
        uint64_t from = offset - m_windowStart; // huge, so outside, when before the window
        if (kernel::g_armedFaults != 0 || from > m_windowSize || count > m_windowSize - from)
            return nullptr;
        return m_window.get() + from;
    }
    BYTE* WindowToWrite(uint64_t offset, size_t count)
    {
        uint64_t from = offset - m_windowStart;
        if (kernel::g_armedFaults != 0 || !m_writable || from > m_windowSize
            || count > kWindowCapacity - from)
            return nullptr;
        m_windowSize = std::max<size_t>(m_windowSize, from + count);
        m_dirty = true;
        return m_window.get() + from;
    }
    void SetPosition(uint64_t offset) { m_position = offset; }

    // The file's length with what is still buffered.
    std::optional<uint64_t> Length();
    uint64_t Position() const { return m_position; }

    // Flushes and closes: 0, MMIOERR_CANNOTWRITE when the flush failed or MMIOERR_CANNOTCLOSE
    // when the close did, each with the file still open and the buffer kept for another try.
    DWORD Close();

private:
    static constexpr size_t kPatchBytes = 8; // a header's id and size at most

    // A small write before the window, such as a block's size field: written at the next flush.
    struct Patch {
        uint64_t offset = 0;
        uint8_t size = 0;
        std::array<BYTE, kPatchBytes> bytes {};
    };

    static constexpr uint64_t kMaxOffset = std::numeric_limits<int64_t>::max();
    // Large enough that a flush costs a few system calls per thousand small blocks; reads and
    // writes of at least this size go to the file directly.
    static constexpr size_t kWindowCapacity = 64 * 1024;

    BlockFile();

    // The window takes bytes that overlap or extend its content, without a gap, up to its size.
    bool WriteIntoWindow(const void* data, size_t count)
    {
        uint64_t from = m_position - m_windowStart; // huge, so outside, when before the window
        if (from > m_windowSize || count > kWindowCapacity - from)
            return false;
        std::memcpy(m_window.get() + from, data, count);
        m_windowSize = std::max<size_t>(m_windowSize, from + count);
        m_dirty = true;
        return true;
    }
    std::optional<size_t> ReadPastWindow(void* buffer, size_t count);
    // A patch, or a flush and a new window (or, for a large write, the file itself).
    bool WritePastWindow(const void* data, size_t count);
    bool AddPatch(const void* data, size_t count);
    // Writes the window, when it changed, and every patch to the file.
    bool Flush();
    // Starts an empty window at the position; the window must be flushed.
    void MoveWindowToPosition();
    std::optional<size_t> ReadFromFile(uint64_t offset, void* buffer, size_t count);
    bool WriteToFile(uint64_t offset, const void* data, size_t count);
    bool MoveFilePointer(uint64_t offset);

    HANDLE m_hFile = nullptr;
    bool m_writable = false;
    uint64_t m_position = 0;

    std::unique_ptr<BYTE[]> m_window; // bytes of the file from m_windowStart on
    uint64_t m_windowStart = 0;
    size_t m_windowSize = 0; // bytes that hold the file's content, as read or written
    bool m_dirty = false; // the window holds bytes the file does not yet; a flush writes it whole
    std::array<Patch, 8> m_patches; // each wholly before the window, none overlapping
    size_t m_patchCount = 0;

    std::optional<uint64_t> m_filePointer; // the kernel handle's position, when known
    std::optional<uint64_t> m_fileLength; // the length on disk, learnt once and kept up to date
};

} // namespace chunkio
