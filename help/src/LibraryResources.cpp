// The help library's module: it joins the class library's resource chain and registers the
// web-browser control that its viewer hosts when it loads.
#include "LibraryResources.h"

#include <pravane/kernel/Modules.h>
#include <pravane/webbrowser/WebBrowserHost.h>

namespace help {
namespace {

HINSTANCE ThisLibrary()
{
    static const HINSTANCE module = kernel::ThisModule();
    return module;
}

CDynLinkLibrary g_resources(ThisLibrary());

// The control library only registers the browser when something makes it load; naming it
// here keeps the link and the registration together.
[[maybe_unused]] const bool g_browserRegistered = outside::RegisterWebBrowserControl();

} // namespace

HINSTANCE LibraryInstance()
{
    return ThisLibrary();
}

CString LoadLibraryString(UINT id)
{
    return classlib::LoadModuleString(LibraryInstance(), id);
}

} // namespace help
