// The file and folder of a module as Windows-style paths, and small path tests.
#pragma once

#include <win32/WinTypes.h>

#include <optional>
#include <string>
#include <string_view>

namespace jv32 {

// The module's file (GetModuleFileNameA); nothing when it cannot be had.
std::optional<std::string> ModuleFileName(HINSTANCE module);

// The folder of a Windows-style path with its trailing backslash: cut after the last '\', else
// after the ':'; nothing when it has neither.
std::optional<std::string> FolderWithSeparator(std::string_view path);

bool FileExists(const char* path);
bool FolderExists(const char* path);

// Copies `text` with its terminating zero when it fits `size` bytes.
bool CopyOut(std::string_view text, char* buffer, int size);

} // namespace jv32
