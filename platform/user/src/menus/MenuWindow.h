// The windows popup menus show in: topmost tool windows that never take activation and paint
// the level of the running menu that they show.
#pragma once

#include <win32/WinTypes.h>

namespace user {

// A hidden popup-menu window at a screen rectangle, owned by the owner's top-level window.
HWND CreateMenuWindow(HWND owner, const RECT& screen);
// Shows it above every other window without activating it.
void ShowMenuWindow(HWND window);

} // namespace user
