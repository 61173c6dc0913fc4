// The window procedures of the standard control classes, and their registration.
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

} // namespace user
