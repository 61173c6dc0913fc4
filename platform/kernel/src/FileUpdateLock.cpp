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

// Takes the lock on fd, waiting for it or not; flock belongs to the open file, not the process,
// so threads of one process exclude each other too.
bool LockExclusive(int fd, LockWait wait)
{
    const int operation = wait == LockWait::Wait ? LOCK_EX : LOCK_EX | LOCK_NB;
    int locked;
    do
        locked = flock(fd, operation);
    while (locked != 0 && errno == EINTR);
    return locked == 0;
}

} // namespace

FileUpdateLock::FileUpdateLock(const std::string& posixPath, MissingFile missing, LockWait wait)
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
        if (!LockExclusive(fd, wait) || fstat(fd, &held) != 0) {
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

bool FileUpdateLock::NameIsFreeOrHeld(const std::string& posixPath) const
{
    struct stat named;
    if (stat(posixPath.c_str(), &named) != 0)
        return true; // nothing there, or a path the commit then fails on with its own reason
    struct stat held;
    return m_fd >= 0 && fstat(m_fd, &held) == 0 && SameFile(held, named);
}

bool FileUpdateLock::CommitHolding(FileReplace& replacement)
{
    if (!replacement.IsReady())
        return replacement.Commit();
    // A file at the name that is not the one held is another writer's, made or put there after
    // this lock was taken: it is theirs to keep.
    if (!NameIsFreeOrHeld(replacement.Target())) {
        errno = EEXIST;
        return false;
    }
    // A duplicate shares the temporary's open file, and keeps it (and the lock) after the commit
    // closes the replacement's own descriptor.
    const int fd = fcntl(replacement.Descriptor(), F_DUPFD_CLOEXEC, 0);
    if (fd < 0 || !LockExclusive(fd, LockWait::Refuse)) {
        const int error = errno;
        if (fd >= 0)
            close(fd);
        errno = error;
        return false;
    }
    if (!replacement.Commit()) {
        close(fd);
        return false;
    }
    if (m_fd >= 0)
        close(m_fd);
    m_fd = fd;
    m_errno = 0;
    return true;
}

} // namespace kernel
