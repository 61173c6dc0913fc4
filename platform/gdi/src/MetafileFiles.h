// Metafile files: read and written whole through the platform's file calls.
#pragma once

#include <win32/WinTypes.h>

#include <vector>

namespace gdi {

// False when the file cannot be created, written in full or closed.
bool WriteFileWhole(LPCSTR name, const std::vector<BYTE>& bytes);
bool ReadFileWhole(LPCSTR name, std::vector<BYTE>& bytes);

} // namespace gdi
