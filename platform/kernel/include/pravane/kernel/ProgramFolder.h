// The folder the program's file lies in, as the components keep their files beside it.
#pragma once

#include <win32/WinTypes.h>

#include <string>

namespace kernel {

// The folder of the program's file as GetModuleFileNameA names it, with its trailing backslash,
// however long the path; empty when the name cannot be had.
PLATFORM_API std::string ProgramFolder();

} // namespace kernel
