// Reading files through the platform's file handles, for the importers: a file read in pieces
// or whole.
#pragma once

#include <pravane/kernel/Guards.h>
#include <win32/Files.h>

#include <optional>
#include <string>

namespace richtext {

struct CloseFile {
    void operator()(HANDLE file) const noexcept { CloseHandle(file); }
};
using FileHandle = kernel::UniqueHandle<HANDLE, CloseFile>;

// Empty when the file cannot be opened.
FileHandle OpenForReading(const char* fileName);
// Appends up to `count` bytes of the file to `to`; false when none came (the end, or a read
// error, after which a short read imports what was read).
bool ReadMore(const FileHandle& file, std::string& to, DWORD count);
// The whole file, or nothing when it cannot be opened.
std::optional<std::string> ReadWholeFile(const char* fileName);

} // namespace richtext
