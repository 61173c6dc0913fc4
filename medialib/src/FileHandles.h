// The 16-bit file handle of an open class-library file, for readers and writers that take one,
// and the one way the library opens the files it reads.
#pragma once

#include <classlib/File.h>
#include <win32/Files.h>

#include <cstdint>

namespace zqlib {

inline HFILE FileHandleOf(const CFile& file)
{
    return static_cast<HFILE>(reinterpret_cast<intptr_t>(file.m_hFile));
}

// Opens a file the library reads (an item, a picture to import) with `flags`; false, with nothing
// left open, unless it is a file on disk: a named pipe or a device among the files would stall
// every read of it, and so the window.
inline bool OpenFileToRead(CFile& file, LPCSTR path, UINT flags)
{
    if (!path || !file.Open(path, flags))
        return false;
    if (GetFileType(file.m_hFile) == FILE_TYPE_DISK)
        return true;
    file.Abort();
    return false;
}

} // namespace zqlib
