// The window procedures of the common control classes.
#pragma once

#include <win32/Window.h>

namespace comctl {

LRESULT CALLBACK TabControlWndProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK UpDownWndProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK ToolBarWndProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK ToolTipsWndProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK ProgressWndProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK TrackbarWndProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK ListViewWndProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK TreeViewWndProc(HWND, UINT, WPARAM, LPARAM);

} // namespace comctl
