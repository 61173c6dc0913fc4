// Hooks of other window-manager areas into the end of a window's life.
#pragma once

#include <win32/WinTypes.h>

#include <functional>
#include <vector>

namespace user {

// Observers run after WM_NCDESTROY, while the handle is still valid.
std::vector<std::function<void(HWND)>>& WindowGoneObservers();
void NoteWindowGone(HWND hwnd);

} // namespace user
