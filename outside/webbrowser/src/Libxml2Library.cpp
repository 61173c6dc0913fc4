// libxml2 loaded at its first use, by its library name, and kept for the life of the process.
#include "Libxml2Library.h"

#include <pravane/kernel/LateLibrary.h>

#include <cassert>
#include <optional>

namespace outside {

namespace {

// libxml2 2.x has kept this library name since 2.0.
constexpr char kLibxml2Library[] = "libxml2.so.2";

std::optional<Libxml2Calls> ResolveLibxml2()
{
    kernel::LateLibrary library(kLibxml2Library);
    Libxml2Calls calls {};
    library.Bind(calls.xmlInitParser, "xmlInitParser");
    library.Bind(calls.htmlReadMemory, "htmlReadMemory");
    library.Bind(calls.xmlFreeDoc, "xmlFreeDoc");
    library.Bind(calls.xmlStrcasecmp, "xmlStrcasecmp");
    library.Bind(calls.xmlHasProp, "xmlHasProp");
    library.Bind(calls.xmlGetProp, "xmlGetProp");
    library.Bind(calls.xmlNodeGetContent, "xmlNodeGetContent");
    library.Bind(calls.xmlFree, "xmlFree");
    if (!library.Complete())
        return std::nullopt; // the library stays loaded; nothing calls into it
    return calls;
}

const std::optional<Libxml2Calls>& LoadedLibxml2()
{
    static const std::optional<Libxml2Calls> calls = ResolveLibxml2();
    return calls;
}

} // namespace

const Libxml2Calls* LoadLibxml2()
{
    const std::optional<Libxml2Calls>& calls = LoadedLibxml2();
    return calls ? &*calls : nullptr;
}

const Libxml2Calls& Libxml2()
{
    const Libxml2Calls* calls = LoadLibxml2();
    assert(calls);
    return *calls;
}

} // namespace outside
