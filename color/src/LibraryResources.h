// The colour library's own module: it joins the class library's resource chain when it loads,
// and gives its strings and a guard that makes its resources current around dialogs.
#pragma once

#include <classlib/String.h>
#include <classlib/WinApp.h>

namespace zqcolor {

HINSTANCE LibraryInstance();
CString LoadLibraryString(UINT id);

class ScopedLibraryResources {
public:
    ScopedLibraryResources();
    ~ScopedLibraryResources();
    ScopedLibraryResources(const ScopedLibraryResources&) = delete;
    ScopedLibraryResources& operator=(const ScopedLibraryResources&) = delete;

private:
    HINSTANCE m_hSaved;
};

} // namespace zqcolor
