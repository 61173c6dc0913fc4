// Compound files on disk, for tools that read and write whole files. Large streams are read
// from the file when asked rather than held in memory, and a root that writes builds its new
// file beside the old one: each commit, and the last release of a direct root that changed,
// replaces the file whole (written, synced, renamed), so readers and a crash see the old file
// or the new one. A root that writes, or is opened STGM_SHARE_EXCLUSIVE, holds the file's lock
// across processes until its last release: another such opener is refused with
// STG_E_SHAREVIOLATION rather than committing its own tree over this one's. Readers that share
// the file need no lock and see the last committed file.
#pragma once

#include <win32/Storage.h>

#include <string>

namespace ole {

// The root storage of the compound file at the POSIX path `path`, in the modes
// StgOpenStorageOnILockBytes takes. STG_E_FILENOTFOUND or STG_E_ACCESSDENIED when the file
// cannot be opened, STG_E_DOCFILECORRUPT when it is no sound compound file,
// STG_E_SHAREVIOLATION when the mode takes the lock and another root holds it.
PLATFORM_API HRESULT OpenCompoundFileOnDisk(const std::string& path, DWORD grfMode, IStorage** ppstgOpen);

// A new, empty compound file at `path`, in the modes StgCreateDocfileOnILockBytes takes; an
// existing file is replaced only with STGM_CREATE. A direct root writes the empty file at once;
// a transacted one writes nothing before its first Commit. STG_E_SHAREVIOLATION when the file
// replaced is held by another root, and when another root made the file first: a new file takes
// the name only while it is free, so the direct root's creation, or the transacted root's first
// Commit, is refused and leaves the other's file as it is.
PLATFORM_API HRESULT CreateCompoundFileOnDisk(const std::string& path, DWORD grfMode, IStorage** ppstgOpen);

} // namespace ole
