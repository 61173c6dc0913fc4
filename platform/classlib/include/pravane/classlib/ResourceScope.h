// A module's resources made the class library's current ones for a scope, for libraries that
// load their own strings, templates and pictures while a program's module is current.
#pragma once

#include <classlib/WinApp.h>

namespace classlib {

// Makes `module` the resource module and puts the previous one back at the end of the scope.
class PLATFORM_API ScopedResourceModule {
public:
    explicit ScopedResourceModule(HINSTANCE module);
    ~ScopedResourceModule();
    ScopedResourceModule(const ScopedResourceModule&) = delete;
    ScopedResourceModule& operator=(const ScopedResourceModule&) = delete;

private:
    HINSTANCE m_saved;
};

} // namespace classlib
