// A system library loaded at its first use rather than with the program: programs that never
// need it do not pay for mapping and binding it at every start. Its calls go through a table of
// pointers that the first use fills, each named as the library exports it.
#pragma once

#include <cstring>
#include <dlfcn.h>
#include <optional>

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

// The table of calls BIND_CALLS fills from the library of SONAME, made by the first caller and
// kept for the life of the process; null when the library or one of its calls cannot be had.
template <typename Calls, void (*BindCalls)(LateLibrary&, Calls&)>
const Calls* LoadCallsOnce(const char* soname)
{
    static const std::optional<Calls> calls = [soname]() -> std::optional<Calls> {
        LateLibrary library(soname);
        Calls bound {};
        BindCalls(library, bound);
        if (!library.Complete())
            return std::nullopt; // the library stays loaded; nothing calls into it
        return bound;
    }();
    return calls ? &*calls : nullptr;
}

} // namespace kernel
