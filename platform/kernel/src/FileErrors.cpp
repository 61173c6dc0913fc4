// errno to last-error mapping and the copying of string answers.
#include "FileErrors.h"

#include <pravane/kernel/Paths.h>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace kernel {

DWORD ErrorFromErrno(int err, const std::string& posixPath)
{
    switch (err) {
    case ENOENT: {
        struct stat st;
        std::string folder(FolderOf(posixPath));
        if (!posixPath.empty() && !folder.empty() && stat(folder.c_str(), &st) != 0)
            return ERROR_PATH_NOT_FOUND;
        return ERROR_FILE_NOT_FOUND;
    }
    case ENOTDIR:
        return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return ERROR_ACCESS_DENIED;
    case EEXIST:
        return ERROR_FILE_EXISTS;
    case ENOTEMPTY:
        return ERROR_DIR_NOT_EMPTY;
    case EMFILE:
    case ENFILE:
        return ERROR_TOO_MANY_OPEN_FILES;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: // past the process's file size limit: no room for the file, as a full disk
        return ERROR_DISK_FULL;
    case ENAMETOOLONG:
        return ERROR_FILENAME_EXCED_RANGE;
    case ENOMEM:
        return ERROR_NOT_ENOUGH_MEMORY;
    case EXDEV:
        return ERROR_NOT_SAME_DEVICE;
    case EINVAL:
        return ERROR_INVALID_PARAMETER;
    case EBADF:
        return ERROR_INVALID_HANDLE;
    case ESPIPE:
        return ERROR_SEEK_ON_DEVICE;
    case EBUSY:
        return ERROR_SHARING_VIOLATION;
    case ELOOP: // too many links to follow, or a loop of them
        return ERROR_CANT_RESOLVE_FILENAME;
    default:
        return ERROR_GEN_FAILURE;
    }
}

DWORD CopyStringAnswer(std::string_view text, LPSTR buffer, DWORD size)
{
    if (!buffer || text.size() >= size)
        return static_cast<DWORD>(text.size() + 1);
    std::memcpy(buffer, text.data(), text.size());
    buffer[text.size()] = '\0';
    return static_cast<DWORD>(text.size());
}

} // namespace kernel
