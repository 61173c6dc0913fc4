// The "Dingbats" window the host opens from its File menu: the dingbat picker, and beside it the
// chosen icon as the picker draws it, with its name and number.
#pragma once

#include <windows.h>

namespace host {

// Opens (or brings forward) the window over `owner`; it deletes itself when closed. Its window,
// or null.
HWND OpenDingbatsWindow(HWND owner);
// The window when it is open, else null.
HWND FindDingbatsWindow();
// The icon the open window shows as chosen; -1 when none is or no window is open.
int ChosenDingbat();

} // namespace host
