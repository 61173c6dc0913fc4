// Metafile files: read and written whole through the platform's file calls.
#pragma once

#include <win32/WinTypes.h>

#include <vector>

namespace gdi {

// False when the file cannot be created, written in full or closed.
bool WriteFileWhole(LPCSTR name, const std::vector<BYTE>& bytes);
bool ReadFileWhole(LPCSTR name, std::vector<BYTE>& bytes);
// A metafile's bytes as the Get*MetaFileBits calls give them: their size for a null buffer, else
// copied when they fit (0 with ERROR_INSUFFICIENT_BUFFER when not).
UINT CopyMetafileBytes(const std::vector<BYTE>& bytes, UINT bufferSize, void* buffer);

} // namespace gdi
