// The controls gallery the host offers from its File menu: a dialog that shows the common
// controls at work on a small sample web site.
#pragma once

#include <windows.h>

namespace host {

// Runs the gallery over `owner`; its result (IDOK or IDCANCEL).
INT_PTR RunControlsGallery(HWND owner);

} // namespace host
