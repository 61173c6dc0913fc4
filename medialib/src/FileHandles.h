// The 16-bit file handle of an open class-library file, for readers and writers that take one.
#pragma once

#include <classlib/File.h>

#include <cstdint>

namespace zqlib {

inline HFILE FileHandleOf(const CFile& file)
{
    return static_cast<HFILE>(reinterpret_cast<intptr_t>(file.m_hFile));
}

} // namespace zqlib
