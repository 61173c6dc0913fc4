// The media library's base folder, header-only: programs that read the library's files (the
// database descriptors) find it without loading the media library and its picture readers.
#pragma once

#include <classlib/String.h>
#include <pravane/kernel/ProgramFolder.h>

// The program's folder followed by "Library\".
inline CString LibraryBaseFolder()
{
    return CString(kernel::ProgramFolder().c_str()) + "Library\\";
}
