// What the default window procedure hands to menus: the system keys and commands that run a
// window's menu bar.
#pragma once

#include <win32/WinTypes.h>

namespace user {

// WM_SYSKEYDOWN, WM_SYSKEYUP and WM_SYSCHAR that reach the default procedure: Alt or F10
// pressed and released with no other key between, or Alt with a character, send the top-level
// window WM_SYSCOMMAND with SC_KEYMENU (lParam: the character, or 0).
void OnMenuSystemKey(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Runs the window's menu bar for WM_SYSCOMMAND: SC_MOUSEMENU for a press on it (lParam: the
// screen point), SC_KEYMENU from the keyboard (lParam: a mnemonic that opens its menu, or 0
// to highlight the first item). A chosen command is posted to the window as WM_COMMAND.
void TrackMenuBar(HWND hwnd, UINT command, LPARAM lParam);

} // namespace user
