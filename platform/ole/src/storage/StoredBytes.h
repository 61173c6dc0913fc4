// Stream bytes that stay in a file instead of memory: the large streams of a compound file opened
// on disk, and those written into the new file a root on disk is building. Read with pread, so a
// file that shrinks under us gives a failed read, never a fault.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace ole {

// An open file, closed when the last holder lets go. Bytes once appended are never written
// again, so every holder of a run sees the same bytes for as long as it lives.
class BackingFile {
public:
    // Takes `fd`, which it closes.
    explicit BackingFile(int fd);
    ~BackingFile();
    BackingFile(const BackingFile&) = delete;
    BackingFile& operator=(const BackingFile&) = delete;

    // Exactly `into.size()` bytes from `offset`; false when the file holds fewer or the read failed.
    bool ReadAt(uint64_t offset, std::span<uint8_t> into) const;
    // Writes `bytes` at `offset`, which must be at or past End(); End() moves past them.
    bool Append(uint64_t offset, std::span<const uint8_t> bytes);
    // Overwrites bytes a writer places at `offset`, below End() or past it (the file's
    // header and tables).
    bool WriteAt(uint64_t offset, std::span<const uint8_t> bytes);

    // Where the next appended run may go on: the end of what was appended.
    uint64_t End() const { return m_end; }
    // How many bytes were appended in all.
    uint64_t AppendedBytes() const { return m_appended; }

private:
    int m_fd;
    uint64_t m_end = 0;
    uint64_t m_appended = 0;
};

// Consecutive bytes of a stream in its file: `length` bytes at `offset` in the file, the
// stream's from `start` on.
struct FileRun {
    uint64_t start = 0;
    uint64_t offset = 0;
    uint64_t length = 0;
};

// A stream's bytes as runs in a file, in order; `size` is their total.
struct StoredBytes {
    std::shared_ptr<BackingFile> file;
    std::vector<FileRun> runs;
    uint64_t size = 0;

    // Bytes from `at`, as many as fit `into` before the end; false when the file fails to give them.
    bool Read(uint64_t at, std::span<uint8_t> into) const;
};

} // namespace ole
