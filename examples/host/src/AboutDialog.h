// The host's About dialog: run by a plain dialog procedure, with the suite's Help button
// attached to its item 9 by hand.
#pragma once

#include <windows.h>

namespace host {

// Runs the dialog modally over `owner`; IDOK or IDCANCEL.
INT_PTR RunAboutDialog(HWND owner);

} // namespace host
