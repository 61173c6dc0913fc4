// The styled text line library's own module, its strings, and a guard that makes its resources
// current while its dialogs run.
#pragma once

#include <pravane/classlib/ResourceScope.h>
#include <win32/WinTypes.h>

#include <string>

namespace textline {

HINSTANCE LibraryInstance();
// The string of that id from the library's own string table; empty when it is missing.
std::string LoadLibraryString(UINT id);

// Makes the library's resources current and puts the previous resource module back when it
// goes out of scope.
class ScopedLibraryResources : public classlib::ScopedResourceModule {
public:
    ScopedLibraryResources()
        : ScopedResourceModule(LibraryInstance())
    {
    }
};

} // namespace textline
