// The object behind a file handle, shared by the handle-file and 16-bit file functions.
#pragma once

#include "ShareModes.h"

#include <platform/HandleTable.h>

#include <string>

namespace kernel {

struct FileObject {
    FileObject() = default;
    FileObject(const FileObject&) = delete;
    FileObject& operator=(const FileObject&) = delete;
    ~FileObject();

    int fd = -1;
    DWORD access = 0; // GENERIC_READ / GENERIC_WRITE as granted
    std::string path; // POSIX
    OpenFiles::Ticket ticket = 0;
};

HandleTable<FileObject>& FileTable();

// The object behind a file handle; null with ERROR_INVALID_HANDLE when the handle is stale,
// of another kind or not a handle value at all.
FileObject* FindFileObject(HANDLE hFile);

// The handle value of a handle, or 0 when it cannot be one (wider than 32 bits).
DWORD HandleValue(HANDLE h);

} // namespace kernel
