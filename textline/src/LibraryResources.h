// The styled text line library's own module and its strings.
#pragma once

#include <win32/WinTypes.h>

#include <string>

namespace textline {

HINSTANCE LibraryInstance();
// The string of that id from the library's own string table; empty when it is missing.
std::string LoadLibraryString(UINT id);

} // namespace textline
