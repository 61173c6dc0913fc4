// Mouse capture: one window receives the mouse until it releases it or loses it to another.
#include <win32/Input.h>
#include <win32/Window.h>

namespace {

HWND g_capture = nullptr;

} // namespace

HWND WINAPI GetCapture()
{
    return g_capture;
}

HWND WINAPI SetCapture(HWND hWnd)
{
    if (!IsWindow(hWnd))
        return nullptr;
    const HWND old = g_capture;
    g_capture = hWnd;
    if (old && old != hWnd && IsWindow(old))
        SendMessageA(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hWnd));
    return old;
}

BOOL WINAPI ReleaseCapture()
{
    const HWND old = g_capture;
    g_capture = nullptr;
    if (old && IsWindow(old))
        SendMessageA(old, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}
