// The folder a data-source module was loaded from, where its settings lie beside it.
#pragma once

#include <dlfcn.h>

#include <string>

namespace twain {

// Modules are built with hidden inline functions, so each source carries its own copy of this
// one and the copy's address names that source's file; "." when the loader cannot say.
inline std::string SourceModuleFolder()
{
    Dl_info info {};
    if (dladdr(reinterpret_cast<void*>(&SourceModuleFolder), &info) == 0 || !info.dli_fname)
        return ".";
    const std::string path = info.dli_fname;
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

} // namespace twain
