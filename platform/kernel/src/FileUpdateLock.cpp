// A lock on the file a name holds, for one read-modify-replace across processes.
#include <pravane/kernel/FileUpdateLock.h>

#include "FileErrors.h"
#include "FileObjects.h"
#include "Temporaries.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kernel {

namespace {

bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Waits for the lock on fd; flock belongs to the open file, not the process, so threads of one
// process exclude each other too.
bool LockExclusive(int fd)
{
    int locked;
    do
        locked = flock(fd, LOCK_EX);
    while (locked != 0 && errno == EINTR);
    return locked == 0;
}

} // namespace

FileUpdateLock::FileUpdateLock(const std::string& posixPath, MissingFile missing)
{
    for (;;) {
        // Read access is enough for flock, and works on files the user may not write.
        int fd = open(posixPath.c_str(), O_RDONLY | O_CLOEXEC);
        const bool missingFile = fd < 0 && errno == ENOENT;
        if (missingFile && missing == MissingFile::LockFolder)
            fd = open(FolderOfPosixPath(posixPath).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) {
            m_errno = errno;
            return;
        }
        struct stat held;
        if (!LockExclusive(fd) || fstat(fd, &held) != 0) {
            m_errno = errno;
            close(fd);
            return;
        }
        // The holder before us may have replaced the file, or made the missing one: then the
        // lock is on what the name no longer leads to, and the wait starts again.
        struct stat named;
        const bool namedNow = stat(posixPath.c_str(), &named) == 0;
        if (missingFile ? !namedNow && errno == ENOENT : namedNow && SameFile(held, named)) {
            m_fd = fd;
            return;
        }
        close(fd);
    }
}

FileUpdateLock::~FileUpdateLock()
{
    if (m_fd >= 0)
        close(m_fd);
}

DWORD FileUpdateLock::Win32Error() const
{
    return ErrorFromErrno(m_errno);
}

bool FileUpdateLock::IsFileOf(HANDLE hFile) const
{
    const FileObject* file = FindFileObject(hFile);
    struct stat held;
    struct stat other;
    return file && m_fd >= 0 && fstat(m_fd, &held) == 0 && fstat(file->fd, &other) == 0
        && SameFile(held, other);
}

} // namespace kernel
