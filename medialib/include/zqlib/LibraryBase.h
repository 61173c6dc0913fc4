// The media library's base folder, header-only.
#pragma once

#include <classlib/String.h>
#include <pravane/kernel/ProgramFolder.h>

// The program's folder followed by "Library\".
inline CString LibraryBaseFolder()
{
    return CString(kernel::ProgramFolder().c_str()) + "Library\\";
}
