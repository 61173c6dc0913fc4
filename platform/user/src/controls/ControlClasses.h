// The window procedures of the standard control classes, their registration, and what the
// classes ask of each other.
#pragma once

#include <win32/Window.h>

namespace user {

LRESULT CALLBACK ButtonWndProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK StaticWndProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK EditWndProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK ListBoxWndProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK ComboBoxWndProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK ScrollBarControlWndProc(HWND, UINT, WPARAM, LPARAM);

// Registers the dialog class and every standard control class, once.
void RegisterControlClasses();

// Whether a list box or an edit is the list or the field of a combo box: the combo keeps the
// focus and hears of every change.
bool IsComboBoxPart(HWND hwnd);

} // namespace user
