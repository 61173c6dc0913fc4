// A file or folder marked immutable or append-only while a test runs: then no one may replace
// it, the superuser included. Marking needs the superuser's capability and a file system that
// keeps the marks; a test that cannot mark says so and skips.
#pragma once

#include <fcntl.h>
#include <filesystem>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace testkit {

enum class FileMark { Immutable, AppendOnly };

class ScopedFileMark {
public:
    ScopedFileMark(std::filesystem::path path, FileMark mark)
        : m_path(std::move(path))
        , m_flag(mark == FileMark::Immutable ? FS_IMMUTABLE_FL : FS_APPEND_FL)
    {
        m_set = Change(true);
    }
    // Unmarks, so that the test's folder can be removed.
    ~ScopedFileMark()
    {
        if (m_set)
            Change(false);
    }
    ScopedFileMark(const ScopedFileMark&) = delete;
    ScopedFileMark& operator=(const ScopedFileMark&) = delete;

    bool IsSet() const { return m_set; }

private:
    bool Change(bool on) const
    {
        const int fd = open(m_path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return false;
        int flags = 0; // the call reads and writes an int, whatever its declared type
        bool changed = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (changed) {
            flags = on ? flags | m_flag : flags & ~m_flag;
            changed = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        close(fd);
        return changed;
    }

    std::filesystem::path m_path;
    int m_flag;
    bool m_set = false;
};

} // namespace testkit
