// The colour windows the host offers from its File menu: a palette window of its own, the
// choose-colour dialog and the colour-library editor.
#pragma once

#include <windows.h>

namespace host {

// Opens (or brings forward) the host's palette window, a small tool window over `owner` that
// shows the colour libraries; it deletes itself when closed. Its window, or null.
HWND OpenPaletteWindow(HWND owner);
// The palette window when it is open, else null.
HWND FindPaletteWindow();
// Runs the choose-colour dialog over `owner` on the host's present colour, which an OK replaces.
INT_PTR RunChooseColor(HWND owner);
// Runs the colour-library editor over `owner`.
INT_PTR RunColorLibraries(HWND owner);

} // namespace host
