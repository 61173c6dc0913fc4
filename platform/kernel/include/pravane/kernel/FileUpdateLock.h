// An exclusive lock on a file for one read-modify-replace, held across processes and threads:
// writers that each read a file, change it and replace it whole take turns, so no writer
// replaces the file from contents another has replaced meanwhile.
#pragma once

#include <win32/WinTypes.h>

#include <string>

namespace kernel {

enum class MissingFile {
    Fail, // a missing file is an error (ENOENT)
    LockFolder, // a missing file is locked through its folder until some writer makes it
};

class PLATFORM_API FileUpdateLock {
public:
    // Waits for the lock on the file now at `posixPath` (a link is followed). A replacement
    // that happens while waiting moves the wait to the new file, so the lock is always on the
    // file the name holds. IsHeld() is false when the file cannot be opened; Errno() says why.
    FileUpdateLock(const std::string& posixPath, MissingFile missing);
    FileUpdateLock(const FileUpdateLock&) = delete;
    FileUpdateLock& operator=(const FileUpdateLock&) = delete;
    // Releases the lock: after the replacement, which the next holder then reads.
    ~FileUpdateLock();

    bool IsHeld() const { return m_fd >= 0; }
    int Errno() const { return m_errno; }
    DWORD Win32Error() const; // Errno() as a last-error value

    // Whether an open file handle is on the locked file: false once another writer has
    // replaced the file the handle was opened on, which the holder then opens and reads anew.
    bool IsFileOf(HANDLE hFile) const;

private:
    int m_fd = -1;
    int m_errno = 0;
};

} // namespace kernel
