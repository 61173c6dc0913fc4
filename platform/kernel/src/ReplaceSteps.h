// The steps a whole-file replacement takes on its temporary's descriptor, shared by the
// single-file and folder forms. Each asks its fault point first, and answers 0 or the error
// that stopped it, for the caller's own failure bookkeeping.
#pragma once

#include <pravane/kernel/Faults.h>
#include <pravane/kernel/FileReplace.h>

#include <cerrno>
#include <cstdint>
#include <span>
#include <string>
#include <sys/stat.h>

namespace kernel {

// An injected fault fails as a device error would.
constexpr int kInjectedError = EIO;

// kInjectedError when the fault point fires for this call, else 0: for the steps a caller
// takes itself (making the temporary, the rename).
inline int InjectedError(Fault fault)
{
    return ShouldFail(fault) ? kInjectedError : 0;
}

// Writes every byte (Fault::FileWrite before each write).
int WriteWhole(int fd, std::span<const uint8_t> bytes);

// Syncs the new contents to disk (Fault::FileSync).
int SyncContents(int fd);

// Why an existing file is not replaced: the step a replacement of it fails at and the system's
// error; ReplaceStep::None when it may be replaced.
struct Refusal {
    ReplaceStep step = ReplaceStep::None;
    int error = 0;
};

// The refusal of an existing file of this mode for its kind alone: ReplaceStep::Kind with EISDIR
// for a folder, EPERM for any other kind (WhyNotReplaceableKind).
Refusal RefusedKind(mode_t mode);

// The refusal of the existing file `name` (relative to the folder descriptor `folder`, or
// AT_FDCWD), of status `st`: RefusedKind, then ReplaceStep::Target with EPERM for a file marked
// immutable or append-only, which no one may replace, or EACCES for a regular file the system
// would not let the user write, or one with no write bit at all, which is read-only to the
// superuser too.
Refusal RefusedTarget(int folder, const char* name, const struct stat& st);

// The refusal of the folder `path` (relative to `folder`, or AT_FDCWD; "" names `folder` itself)
// for a replacement in it: ReplaceStep::Folder with EPERM when it is marked immutable or
// append-only. There a temporary could be made but never renamed or removed.
Refusal RefusedFolder(int folder, const char* path);

// Where an unnamed file can be named from: its descriptor's entry under /proc.
std::string DescriptorLink(int fd);

// The errors by which a file system says it makes no unnamed files; a named temporary serves.
inline bool UnnamedUnsupported(int error)
{
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

} // namespace kernel
