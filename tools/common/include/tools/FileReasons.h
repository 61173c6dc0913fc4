// The reasons the tools give when a file cannot be read or written, in words a user can act on.
#pragma once

#include <win32/WinTypes.h>

#include <string>
#include <string_view>

namespace tools {

// Why a link is neither followed to write nor to read: in a sticky folder anyone may write to
// (as /tmp), a link of another user than this one and the folder's owner (kernel::FindLinkedFile).
inline constexpr std::string_view kAnotherUsersLink = "the link is another user's, in a shared folder";

// The reason for an errno value: "no such file or folder", "is a folder", "permission denied",
// "the disk is full (no space left)", or the system's own words for any other.
std::string Reason(int error);

// Why `path` cannot be opened as a file for reading ("no such file", "is a folder",
// "permission denied", "is not a regular file" for a pipe or a device, kAnotherUsersLink, ...),
// or an empty text when it can. Asking never blocks.
std::string WhyUnreadable(const std::string& path);

// Why a call of the platform on the file `path` failed with `error` (what GetLastError
// answered): the words Reason gives for the common cases, "no such file", "no such folder",
// "in use", ..., and the platform's own words for any other.
std::string FileErrorReason(const std::string& path, DWORD error);
// FileErrorReason for the error the last call of the platform on `path` set, or, when it set
// none, what LastErrorReason says.
std::string LastFileErrorReason(const std::string& path);

// The platform's words for `error` (a full disk and a device's failure in Reason's), and for the
// error its last call set: for failures past the checks above (a file another program holds, for
// one). When the last call set none, the words for errno, never those of success.
std::string ErrorCodeReason(DWORD error);
std::string LastErrorReason();

} // namespace tools
