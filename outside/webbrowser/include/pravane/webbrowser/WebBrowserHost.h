// Registration of the web-browser control's class factory in the class registry, under its
// class id. Loading the library registers it; hosts that load it at run time may call this
// again, which changes nothing.
#pragma once

#include <win32/WinTypes.h>

namespace outside {

PLATFORM_API bool RegisterWebBrowserControl();

} // namespace outside
