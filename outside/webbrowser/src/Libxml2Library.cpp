// libxml2 loaded at its first use, by its library name, and kept for the life of the process.
#include "Libxml2Library.h"

#include <pravane/kernel/LateLibrary.h>

#include <cassert>

namespace outside {

namespace {

// libxml2 2.x has kept this library name since 2.0.
constexpr char kLibxml2Library[] = "libxml2.so.2";

void BindLibxml2(kernel::LateLibrary& library, Libxml2Calls& calls)
{
    library.Bind(calls.xmlInitParser, "xmlInitParser");
    library.Bind(calls.htmlReadMemory, "htmlReadMemory");
    library.Bind(calls.xmlFreeDoc, "xmlFreeDoc");
    library.Bind(calls.xmlStrcasecmp, "xmlStrcasecmp");
    library.Bind(calls.xmlHasProp, "xmlHasProp");
    library.Bind(calls.xmlGetProp, "xmlGetProp");
    library.Bind(calls.xmlNodeGetContent, "xmlNodeGetContent");
    library.Bind(calls.xmlFree, "xmlFree");
}

} // namespace

const Libxml2Calls* LoadLibxml2()
{
    return kernel::LoadCallsOnce<Libxml2Calls, BindLibxml2>(kLibxml2Library);
}

const Libxml2Calls& Libxml2()
{
    const Libxml2Calls* calls = LoadLibxml2();
    assert(calls);
    return *calls;
}

} // namespace outside
