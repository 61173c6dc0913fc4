// The chart library's module and its place in the resource chain.
#include "LibraryResources.h"

#include <pravane/kernel/Modules.h>

namespace jvchart {
namespace {

HINSTANCE ThisLibrary()
{
    static const HINSTANCE module = kernel::ThisModule();
    return module;
}

CDynLinkLibrary g_resources(ThisLibrary());

} // namespace

HINSTANCE LibraryInstance()
{
    return ThisLibrary();
}

CString LoadLibraryString(UINT id)
{
    return classlib::LoadModuleString(LibraryInstance(), id);
}

} // namespace jvchart
