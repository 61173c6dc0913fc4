// Menus from tests: a window's menu-bar menus opened as a user opens them.
#pragma once

#include <win32/Window.h>

namespace testkit {

// Clicks the menu-bar item at `position` of the window and pumps until the menu closes; the
// active ModalScript acts in the menu meanwhile (unscripted, the menu closes at once). False
// when the window's menu bar shows no such item.
PLATFORM_API bool OpenMenuBarMenu(HWND hwnd, UINT position);

} // namespace testkit
