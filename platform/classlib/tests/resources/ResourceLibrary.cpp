// The resource test library declares its module as every component library does, joining the
// class library's resource chain while it is loaded, and hands the tests that module.
#include <pravane/classlib/ComponentModule.h>

extern const classlib::ComponentModule g_module;

// Made before the module, as a library's window classes or tables may be.
const HINSTANCE g_instanceBeforeTheModule = g_module.Instance();

const classlib::ComponentModule g_module(classlib::ResourceChain::Join);

extern "C" PLATFORM_API const classlib::ComponentModule* ResourceLibraryModule()
{
    return &g_module;
}

extern "C" PLATFORM_API HINSTANCE ResourceLibraryInstanceBeforeTheModule()
{
    return g_instanceBeforeTheModule;
}
