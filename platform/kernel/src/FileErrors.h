// Shared by the file and folder functions: errno turned into last-error values, string answers
// copied the way the platform's buffer functions copy them, and the guard that keeps standard
// library exceptions inside the exported functions.
#pragma once

#include <win32/WinError.h>

#include <cerrno>
#include <new>
#include <string>
#include <string_view>

namespace kernel {

// The last-error value for an errno from a call on `posixPath`; ENOENT becomes
// ERROR_PATH_NOT_FOUND when the containing folder is missing too, as the platform tells them apart.
DWORD ErrorFromErrno(int err, const std::string& posixPath = {});

// Sets the last error from errno and returns `failure`.
template <class R>
R FailFromErrno(R failure, const std::string& posixPath = {})
{
    SetLastError(ErrorFromErrno(errno, posixPath));
    return failure;
}

template <class R>
R Fail(R failure, DWORD error)
{
    SetLastError(error);
    return failure;
}

// Copies `text` with its NUL when it fits in `size` bytes and answers its length; otherwise
// leaves the buffer alone and answers the size needed including the NUL.
DWORD CopyStringAnswer(std::string_view text, LPSTR buffer, DWORD size);

} // namespace kernel
