// Where the dialog manager puts a new dialog, and how it keeps a dialog on the desktop.
#pragma once

#include "dialogs/DialogTemplate.h"

#include <win32/Dialogs.h>

namespace user {

// The window rectangle of a dialog made from the template: on its parent for a child dialog,
// else on the screen. A top-level dialog lies inside the desktop.
RECT PlaceDialog(const DialogTemplate& t, SIZE units, HWND owner, DWORD style, DWORD exStyle);

// DM_REPOSITION: moves a top-level dialog back inside the desktop, keeping its size.
void RepositionDialog(HWND hDlg);

} // namespace user
