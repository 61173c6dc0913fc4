// Reasons for failed file operations, in the tools' own words for the common ones.
#include <tools/FileReasons.h>

#include <tools/FileReplacement.h>

#include <pravane/kernel/ErrorWords.h>
#include <pravane/kernel/FileReplace.h>
#include <pravane/kernel/Paths.h>
#include <win32/Kernel.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tools {

std::string Reason(int error)
{
    switch (error) {
    case ENOENT:
        return "no such file or folder";
    case ENOTDIR:
        return "a part of the path is not a folder";
    case EISDIR:
        return "is a folder";
    case EACCES:
    case EPERM:
        return "permission denied";
    case ENOSPC:
    case EDQUOT:
        return "the disk is full (no space left)";
    case ELOOP:
        return "too many levels of symbolic links";
    case EROFS:
        return "the file system is read-only";
    default:
        return std::strerror(error);
    }
}

std::string WhyUnreadable(const std::string& path)
{
    if (kernel::FindLinkedFile(path).refused == kernel::ReplaceStep::Link)
        return std::string(kAnotherUsersLink);
    // Non-blocking, so that asking about a pipe does not wait for a writer.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? "no such file" : Reason(errno);
    struct stat st;
    const int error = fstat(fd, &st) != 0 ? errno : S_ISDIR(st.st_mode) ? EISDIR : 0;
    const bool regular = error == 0 && S_ISREG(st.st_mode);
    close(fd);
    if (error)
        return Reason(error);
    // A pipe or a device would hold the reader until someone writes, or never end.
    return regular ? std::string() : "is not a regular file (a pipe, device or socket)";
}

std::string FileErrorReason(const std::string& path, DWORD error)
{
    // The platform reports a folder opened as a file as a denied access, and every target a
    // replacement refused too (a pipe, another user's link in a shared folder, ...): the kernel's
    // answer words it, which follows a link only where the replacement would.
    if (error == ERROR_ACCESS_DENIED)
        if (std::string why = WhyNotReplaceable(kernel::ResolvePath(path)); !why.empty())
            return why;
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return Reason(EISDIR);
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
        return "no such file";
    case ERROR_PATH_NOT_FOUND:
        return "no such folder";
    case ERROR_ACCESS_DENIED:
        return Reason(EACCES);
    case ERROR_SHARING_VIOLATION:
        return "in use";
    case ERROR_FILENAME_EXCED_RANGE: // the platform's word for ENAMETOOLONG
        return Reason(ENAMETOOLONG);
    case ERROR_DISK_FULL:
        return Reason(ENOSPC);
    case ERROR_CANT_RESOLVE_FILENAME:
        return Reason(ELOOP);
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return "already exists";
    default:
        return ErrorCodeReason(error);
    }
}

std::string LastFileErrorReason(const std::string& path)
{
    const DWORD error = GetLastError();
    return error != ERROR_SUCCESS ? FileErrorReason(path, error) : LastErrorReason();
}

std::string ErrorCodeReason(DWORD error)
{
    // A full disk and a failed device in the words every tool gives them, whichever layer saw
    // them: the platform answers EIO with ERROR_GEN_FAILURE, whose own words blame a device
    // "attached to the system".
    if (error == ERROR_DISK_FULL)
        return Reason(ENOSPC);
    if (error == ERROR_GEN_FAILURE)
        return Reason(EIO);
    return kernel::ErrorWords(error);
}

std::string LastErrorReason()
{
    // Some failures of the C library below the platform set errno only; a failure is never
    // reported in the words of success.
    const DWORD error = GetLastError();
    if (error != ERROR_SUCCESS)
        return ErrorCodeReason(error);
    return errno != 0 ? Reason(errno) : "the system gave no reason";
}

} // namespace tools
