// Finding the dialog templates the common dialogs run on: their own or the caller's.
#pragma once

#include <windows.h>

namespace commdlg {

// The template `name` of `module`, or null when the module has none by that name.
LPCDLGTEMPLATEA FindTemplate(HINSTANCE module, LPCSTR name);

} // namespace commdlg
