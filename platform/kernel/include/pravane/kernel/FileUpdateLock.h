// An exclusive lock on a file for one read-modify-replace, held across processes and threads:
// writers that each read a file, change it and replace it whole take turns, so no writer
// replaces the file from contents another has replaced meanwhile. A holder that keeps a file
// open for writing across several replacements carries the lock to each new file
// (CommitHolding), so that the name stays locked for as long as it holds it.
#pragma once

#include <pravane/kernel/FileReplace.h>
#include <win32/WinTypes.h>

#include <string>

namespace kernel {

enum class MissingFile {
    Fail, // a missing file is an error (ENOENT)
    LockFolder, // a missing file is locked through its folder until some writer makes it
};

enum class LockWait {
    Wait, // until the holder releases the lock
    Refuse, // not at all: a lock another holds fails with EWOULDBLOCK
};

class PLATFORM_API FileUpdateLock {
public:
    // Waits for the lock on the file now at `posixPath` (a link is followed). A replacement
    // that happens while waiting moves the wait to the new file, so the lock is always on the
    // file the name holds. IsHeld() is false when the file cannot be opened; Errno() says why.
    FileUpdateLock(const std::string& posixPath, MissingFile missing, LockWait wait = LockWait::Wait);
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

    // Commits `replacement` with the lock moved to its new file before the rename: the name
    // leads to a locked file throughout, so no opener takes it between the rename and a new
    // lock. A lock not held (a missing file) is held on the new file from then on; such a
    // replacement must keep an existing target (ExistingTarget::Keep), so that of two creators
    // of one name only the first gets it. A commit never replaces a file the name leads to
    // that is not the held one: false with errno EEXIST. False, with the lock and the file as
    // they were, also when the new file cannot be locked or the commit fails (the replacement
    // then says why).
    bool CommitHolding(FileReplace& replacement);

private:
    bool NameIsFreeOrHeld(const std::string& posixPath) const;

    int m_fd = -1;
    int m_errno = 0;
};

} // namespace kernel
