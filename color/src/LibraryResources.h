// The colour library's own module: it joins the class library's resource chain when it loads,
// and gives its strings and a guard that makes its resources current around dialogs.
#pragma once

#include <pravane/classlib/ResourceScope.h>

namespace zqcolor {

HINSTANCE LibraryInstance();
CString LoadLibraryString(UINT id);

class ScopedLibraryResources : public classlib::ScopedResourceModule {
public:
    ScopedLibraryResources()
        : ScopedResourceModule(LibraryInstance())
    {
    }
};

} // namespace zqcolor
