// A component library's own module: its handle, its place in the class library's resource
// chain, its strings, and its resources made current for a scope. Each library declares one,
// at namespace scope in one of its source files, so that it is made when the library loads:
//     const classlib::ComponentModule g_module(classlib::ResourceChain::Join);
#pragma once

#include <classlib/String.h>
#include <classlib/WinApp.h>
#include <pravane/classlib/ResourceScope.h>

#include <memory>
#include <string>

namespace classlib {

// Whether the class library finds the library's resources along the chain while it is loaded,
// or only where the library names its module or makes it current.
enum class ResourceChain { Join, StayOut };

class PLATFORM_API ComponentModule {
public:
    explicit ComponentModule(ResourceChain chain);
    ~ComponentModule();
    ComponentModule(const ComponentModule&) = delete;
    ComponentModule& operator=(const ComponentModule&) = delete;

    // The library's module: the one this object lives in, so the answer is right even while
    // the library's other static objects are made, before this one is.
    HINSTANCE Instance() const;
    // String `id` of the library's own string table, empty when it has none; neither the
    // current resource module nor the chain is asked.
    std::string Text(UINT id) const;
    CString String(UINT id) const;
    // Makes the library's resources current until the guard goes out of scope.
    [[nodiscard]] ScopedResourceModule UseResources() const;

private:
    HINSTANCE m_module;
    std::unique_ptr<CDynLinkLibrary> m_chainLink; // null when the library stays out
};

} // namespace classlib
