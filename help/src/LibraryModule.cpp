// The help library's module, which joins the class library's resource chain when the library
// loads, and the web-browser control its viewer hosts, registered then too.
#include "LibraryModule.h"

#include <pravane/webbrowser/WebBrowserHost.h>

namespace help {

const classlib::ComponentModule g_module(classlib::ResourceChain::Join);

namespace {

// The control library only registers the browser when something makes it load; naming it
// here keeps the link and the registration together.
[[maybe_unused]] const bool g_browserRegistered = outside::RegisterWebBrowserControl();

} // namespace

} // namespace help
