// The descriptor-level steps of a whole-file replacement.
#include "ReplaceSteps.h"

#include <pravane/kernel/FileReplace.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kernel {

int WriteWhole(int fd, std::span<const uint8_t> bytes)
{
    while (!bytes.empty()) {
        if (ShouldFail(Fault::FileWrite))
            return kInjectedError;
        const ssize_t written = write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return written < 0 ? errno : EIO;
        bytes = bytes.subspan(static_cast<size_t>(written));
    }
    return 0;
}

int SyncContents(int fd)
{
    if (ShouldFail(Fault::FileSync))
        return kInjectedError;
    return fsync(fd) == 0 ? 0 : errno;
}

Refusal RefusedKind(mode_t mode)
{
    if (WhyNotReplaceableKind(mode).empty())
        return {};
    return { ReplaceStep::Kind, S_ISDIR(mode) ? EISDIR : EPERM };
}

namespace {

// Whether the file is marked immutable or append-only. Asked before anything is made: the rename
// would fail only once the new contents are written, and the system's EPERM alone does not tell
// the mark from other refusals.
bool Marked(int folder, const char* name, int flags)
{
    struct statx attributes;
    return statx(folder, name, flags, STATX_TYPE, &attributes) == 0
        && (attributes.stx_attributes & (STATX_ATTR_IMMUTABLE | STATX_ATTR_APPEND)) != 0;
}

} // namespace

Refusal RefusedTarget(int folder, const char* name, const struct stat& st)
{
    if (const Refusal kind = RefusedKind(st.st_mode); kind.step != ReplaceStep::None)
        return kind;
    if (Marked(folder, name, 0))
        return { ReplaceStep::Target, EPERM };
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return { ReplaceStep::Target, EACCES };
    if (faccessat(folder, name, W_OK, AT_EACCESS) == 0 || errno == ENOENT)
        return {};
    return { ReplaceStep::Target, errno };
}

Refusal RefusedFolder(int folder, const char* path)
{
    if (Marked(folder, path, *path ? 0 : AT_EMPTY_PATH))
        return { ReplaceStep::Folder, EPERM };
    return {};
}

std::string DescriptorLink(int fd)
{
    return "/proc/self/fd/" + std::to_string(fd);
}

} // namespace kernel
