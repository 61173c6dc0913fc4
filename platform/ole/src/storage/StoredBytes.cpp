/*
 * Positioned reads and writes on a file descriptor the object owns and closes, with streams laid
 * over it as runs. StoredBytes::Read turns a stream position into file offsets for ReadAt. Offsets
 * go with each call, so users of one file share no file position.
 */
#include "storage/StoredBytes.h"

#include <algorithm>
#include <cerrno>
#include <unistd.h>

namespace ole {

BackingFile::BackingFile(int fd)
    : m_fd(fd)
{
}

BackingFile::~BackingFile()
{
    if (m_fd >= 0)
        close(m_fd);
}

bool BackingFile::ReadAt(uint64_t offset, std::span<uint8_t> into) const
{
    size_t done = 0;
    while (done < into.size()) {
        const ssize_t got
            = pread(m_fd, into.data() + done, into.size() - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        // Zero means the file ended before the span was full, which fails like an error.
        if (got <= 0)
            return false;
        done += static_cast<size_t>(got);
    }
    return true;
}

bool BackingFile::WriteAt(uint64_t offset, std::span<const uint8_t> bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put
            = pwrite(m_fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(offset + done));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        done += static_cast<size_t>(put);
    }
    return true;
}

// A gap before offset is allowed, going back is not: with m_end at 1000, 100 bytes at 1024 move it
// to 1124. A failed write leaves m_end alone, so the same place can be written again.
bool BackingFile::Append(uint64_t offset, std::span<const uint8_t> bytes)
{
    if (offset < m_end || !WriteAt(offset, bytes))
        return false;
    m_end = offset + bytes.size();
    m_appended += bytes.size();
    return true;
}

bool StoredBytes::Read(uint64_t at, std::span<uint8_t> into) const
{
    if (at >= size)
        return into.empty();
    // A read across the end is cut and still succeeds: 20 bytes at 90 of 100 fill only the first
    // 10.
    into = into.first(static_cast<size_t>(std::min<uint64_t>(into.size(), size - at)));
    // A fragmented stream has a run per sector: find the first one by halves.
    auto run = std::partition_point(
        runs.begin(), runs.end(), [&](const FileRun& r) { return r.start + r.length <= at; });
    for (; !into.empty() && run != runs.end(); ++run) {
        // Runs must be sorted and follow on without gaps. With two runs of 512, position 600 lies
        // 88 into the second; later runs are entered at 0.
        const uint64_t within = at - run->start;
        const auto count = static_cast<size_t>(std::min<uint64_t>(into.size(), run->length - within));
        if (!file->ReadAt(run->offset + within, into.first(count)))
            return false;
        into = into.subspan(count);
        at += count;
    }
    return into.empty();
}

} // namespace ole
