// Module handles for the layer's own use: the module that holds a given address.
#pragma once

#include <win32/WinTypes.h>

#include <string>
#include <string_view>

namespace kernel {

// The HMODULE of the program or library whose code or data holds `address`; null when no
// loaded module does. The handle stays valid for the life of the process.
PLATFORM_API HMODULE ModuleFromAddress(const void* address);

// The POSIX path of a module's file; empty for a stale handle.
PLATFORM_API std::string ModulePath(HMODULE module);

// The POSIX path of the file LoadLibraryA would load for a module named with its folder
// ("C:\win\TWAIN_32.DLL" -> ".../libTWAIN_32.so"); empty when there is none.
PLATFORM_API std::string LibraryFileFor(std::string_view windowsPath);

// Makes the program's file name answer `posixPath`, so that tests can give the files a program
// keeps beside itself (help pages, bookmarks) a folder of their own. Loading is not affected.
PLATFORM_API void SetProgramPathForTests(std::string posixPath);

// The module this header is compiled into: each translation unit has its own marker, so the
// answer is the shared object or program the caller is part of.
static inline HMODULE ThisModule()
{
    static const char marker = 0;
    return ModuleFromAddress(&marker);
}

} // namespace kernel
