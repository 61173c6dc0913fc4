// The help library's own module: its handle, and a guard that makes its resources the current
// ones for the class library while the viewer and its dialogs load them.
#pragma once

#include <pravane/classlib/ResourceScope.h>

namespace help {

// The zqhelp module, whose resources (strings, toolbar, bitmap, icon, templates) it loads.
HINSTANCE LibraryInstance();
// String id of the library's own string table (empty when missing), whatever module is current.
CString LoadLibraryString(UINT id);

// Makes the library's resources current and puts the previous resource module back when it
// goes out of scope.
class ScopedLibraryResources : public classlib::ScopedResourceModule {
public:
    ScopedLibraryResources()
        : ScopedResourceModule(LibraryInstance())
    {
    }
};

} // namespace help
