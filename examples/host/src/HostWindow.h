// The host's main window: a frame with a menu bar (File, Help) whose client area shows the
// sample page.
#pragma once

#include <windows.h>

namespace host {

// Registers the window class once and creates the visible main window; null on failure.
HWND CreateHostWindow(HINSTANCE instance);

} // namespace host
