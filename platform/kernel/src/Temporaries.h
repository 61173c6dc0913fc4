// Named temporaries beside a file being replaced: ".OWNER-PID-XXXXXX", so that a later run can
// tell those a killed process left from those a live one is writing.
#pragma once

#include <string>

namespace kernel {

// The folder of a POSIX path: "." for a bare name, "/" for a name at the root.
std::string FolderOfPosixPath(const std::string& path);

// How many fresh names are tried before a taken name counts as a failure.
constexpr int kNameAttempts = 100;

// A fresh temporary name for `owner` in `folder`, with this process's id.
std::string TemporaryName(const std::string& folder, const std::string& owner);

// Creates a new empty temporary in `folder` (mode 0666 less the umask) and answers its open
// read-write descriptor and its name, or -1 with errno set. Removes stale ones of `owner` first.
int CreateTemporary(const std::string& folder, const std::string& owner, std::string& name);

// Removes the temporaries of `owner` in `folder` whose process is gone; once per folder and
// owner in a process.
void RemoveStaleTemporaries(const std::string& folder, const std::string& owner);

} // namespace kernel
