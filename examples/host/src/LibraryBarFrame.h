// The main window's library bar: a raster-image library bar docked on the right of the main
// window, whose items dropped on the page are copied and drawn there.
#pragma once

#include <windows.h>

class DLibraryBar;

namespace host {

// The bar's id, also the number of its registry key.
constexpr UINT kLibraryBarId = 0xE840;

// Makes the main window a docking frame and docks the bar in it (where it was last, when it
// was saved).
void AttachLibraryBar(HWND mainWindow);
// The main window's bar; null before AttachLibraryBar or once the window is gone.
DLibraryBar* LibraryBarOf(HWND mainWindow);

// The part of the client area the docked bars leave to the page.
RECT PageArea(HWND mainWindow);
// How many items were dropped on the page.
int DroppedItemCount(HWND mainWindow);
// Draws the items dropped on the page, each at the point it was dropped.
void DrawDroppedItems(HWND mainWindow, HDC hdc);

} // namespace host
