// The embedding library's load and unload: it joins the resource chain, then starts OLE on the
// loading thread; unloading ends what loading started.
#include "LibraryModule.h"

#include <pravane/oleclasses/EmbeddedClasses.h>

namespace jvembed {

const classlib::ComponentModule g_module(classlib::ResourceChain::Join);

namespace {

constexpr WORD kLowestMajor = 23;
constexpr WORD kLowestMinor = 639;

bool g_attached = false;

struct ModuleLifetime {
    ModuleLifetime() { Attach(); }
    ~ModuleLifetime() { Detach(); }
};

// Made after g_module, which it follows in this file.
const ModuleLifetime g_lifetime;

} // namespace

bool OleVersionAccepted(DWORD version)
{
    const WORD major = HIWORD(version);
    const WORD minor = LOWORD(version);
    return major > kLowestMajor || (major == kLowestMajor && minor >= kLowestMinor);
}

bool Attach()
{
    if (g_attached)
        return true;
    if (!OleVersionAccepted(OleBuildVersion()))
        return false;
    const HRESULT started = OleInitialize(nullptr);
    if (started != S_OK && started != S_FALSE)
        return false;
    if (FAILED(oleclasses::RegisterEmbeddedClasses())) {
        OleUninitialize();
        return false;
    }
    g_attached = true;
    return true;
}

void Detach()
{
    if (!g_attached)
        return;
    g_attached = false;
    oleclasses::UnregisterEmbeddedClasses();
    OleUninitialize();
}

bool IsAttached()
{
    return g_attached;
}

} // namespace jvembed
