// The resource test library joins the class library's resource chain while it is loaded, as
// every extension library does.
#include <classlib/WinApp.h>

#include <pravane/kernel/Modules.h>

namespace {

CDynLinkLibrary g_resources(kernel::ThisModule());

} // namespace
