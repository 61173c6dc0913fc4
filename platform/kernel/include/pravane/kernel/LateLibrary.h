// A system library loaded at its first use rather than with the program: programs that never
// need it do not pay for mapping and binding it at every start. Its calls go through a table of
// pointers that the first use fills, each named as the library exports it.
#pragma once

#include <cstring>
#include <dlfcn.h>

namespace kernel {

// Loads the library of SONAME (kept for the life of the process) and binds calls from it; a
// library that cannot be loaded, or any call it lacks, leaves Complete() false.
class LateLibrary {
public:
    explicit LateLibrary(const char* soname)
        : library_(dlopen(soname, RTLD_NOW | RTLD_LOCAL))
        , complete_(library_ != nullptr)
    {
    }

    template <typename Call>
    void Bind(Call& call, const char* name)
    {
        void* symbol = library_ ? dlsym(library_, name) : nullptr;
        // Copied rather than cast: casting an object pointer to a function pointer is only
        // conditionally supported, and code that links the class library refuses it.
        static_assert(sizeof(call) == sizeof(symbol));
        std::memcpy(&call, &symbol, sizeof call);
        complete_ = complete_ && symbol != nullptr;
    }

    bool Complete() const { return complete_; }

private:
    void* library_;
    bool complete_;
};

} // namespace kernel
