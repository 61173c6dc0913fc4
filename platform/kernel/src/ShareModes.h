// The share modes of the files this process holds open: an open, a delete or a rename is
// refused with ERROR_SHARING_VIOLATION when it conflicts with an open handle, as on the platform.
#pragma once

#include <win32/WinTypes.h>

#include <cstdint>
#include <mutex>
#include <sys/types.h>

namespace kernel {

// A file as the file system knows it, whatever name it was opened by.
struct FileId {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileId&) const = default;
};

class OpenFiles {
public:
    using Ticket = uint64_t;

    // Held across "check, open, register" so two opens cannot both pass the check; recursive
    // because dropping a half-made file object on a failed open removes its entry again.
    static std::unique_lock<std::recursive_mutex> Lock();

    // Whether a new open with `access` (GENERIC_* bits) and `share` (FILE_SHARE_* bits) is
    // compatible with every open handle of the file. Caller holds Lock().
    static bool Permits(FileId id, DWORD access, DWORD share);
    // Whether every open handle of the file lets others delete or rename it. Caller holds Lock().
    static bool PermitsDelete(FileId id);
    // Records an open handle; caller holds Lock().
    static Ticket Add(FileId id, DWORD access, DWORD share);
    // Forgets an open handle; takes the lock itself.
    static void Remove(Ticket ticket);
};

} // namespace kernel
