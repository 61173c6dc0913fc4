// Cursors: the system cursors, the current cursor and its show count, the cursor position.
#pragma once

#include <win32/Resources.h>

#define IDC_ARROW MAKEINTRESOURCE(32512)
#define IDC_IBEAM MAKEINTRESOURCE(32513)
#define IDC_WAIT MAKEINTRESOURCE(32514)
#define IDC_CROSS MAKEINTRESOURCE(32515)
#define IDC_UPARROW MAKEINTRESOURCE(32516)
#define IDC_SIZENWSE MAKEINTRESOURCE(32642)
#define IDC_SIZENESW MAKEINTRESOURCE(32643)
#define IDC_SIZEWE MAKEINTRESOURCE(32644)
#define IDC_SIZENS MAKEINTRESOURCE(32645)
#define IDC_SIZEALL MAKEINTRESOURCE(32646)
#define IDC_NO MAKEINTRESOURCE(32648)
#define IDC_HAND MAKEINTRESOURCE(32649)
#define IDC_APPSTARTING MAKEINTRESOURCE(32650)
#define IDC_HELP MAKEINTRESOURCE(32651)

// Loads a system cursor (hInstance null, an IDC_ id) or a module's cursor resource.
PLATFORM_API HCURSOR WINAPI LoadCursorA(HINSTANCE hInstance, LPCSTR lpCursorName);
// Makes the cursor current and returns the one it replaces (null when there was none).
PLATFORM_API HCURSOR WINAPI SetCursor(HCURSOR hCursor);
PLATFORM_API HCURSOR WINAPI GetCursor();
PLATFORM_API int WINAPI ShowCursor(BOOL bShow);
PLATFORM_API BOOL WINAPI GetCursorPos(LPPOINT lpPoint);
PLATFORM_API BOOL WINAPI SetCursorPos(int X, int Y);
PLATFORM_API BOOL WINAPI DestroyCursor(HCURSOR hCursor);

#define LoadCursor LoadCursorA
