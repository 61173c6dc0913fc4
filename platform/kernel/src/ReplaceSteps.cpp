// The descriptor-level steps of a whole-file replacement.
#include "ReplaceSteps.h"

#include <pravane/kernel/FileReplace.h>

#include <cerrno>
#include <fcntl.h>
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

int RefusedKindError(mode_t mode)
{
    if (WhyNotReplaceableKind(mode).empty())
        return 0;
    return S_ISDIR(mode) ? EISDIR : EPERM;
}

int RefusedTargetError(int folder, const char* name, const struct stat& st)
{
    if (const int error = RefusedKindError(st.st_mode))
        return error;
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return EACCES;
    return faccessat(folder, name, W_OK, AT_EACCESS) == 0 || errno == ENOENT ? 0 : errno;
}

std::string DescriptorLink(int fd)
{
    return "/proc/self/fd/" + std::to_string(fd);
}

} // namespace kernel
