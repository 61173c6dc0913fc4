// Keyboard focus and window activation.
#include <win32/Input.h>
#include <win32/Window.h>

#include "windows/FocusState.h"
#include "windows/WindowObject.h"

namespace {

HWND g_active = nullptr;
HWND g_focus = nullptr;

HWND RootOf(HWND hwnd)
{
    return GetAncestor(hwnd, GA_ROOT);
}

bool IsSelfOrDescendant(HWND ancestor, HWND hwnd)
{
    return hwnd && (hwnd == ancestor || IsChild(ancestor, hwnd));
}

// Moves activation: the old window is told first, then the new one, as on the platform.
void Activate(HWND hwnd, WORD how)
{
    const HWND old = g_active;
    if (old == hwnd)
        return;
    if (old && IsWindow(old)) {
        SendMessageA(old, WM_CANCELMODE, 0, 0);
        SendMessageA(old, WM_NCACTIVATE, FALSE, 0);
        SendMessageA(
            old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, IsIconic(old)), reinterpret_cast<LPARAM>(hwnd));
    }
    g_active = hwnd;
    if (!hwnd) {
        // No window is active: the focus leaves the old one.
        if (g_focus)
            SetFocus(nullptr);
        return;
    }
    BringWindowToTop(hwnd);
    SendMessageA(hwnd, WM_NCACTIVATE, TRUE, 0);
    SendMessageA(hwnd, WM_ACTIVATE, MAKEWPARAM(how, IsIconic(hwnd)), reinterpret_cast<LPARAM>(old));
}

} // namespace

namespace user {

void ReleaseFocusAndCaptureFrom(HWND hwnd)
{
    if (IsSelfOrDescendant(hwnd, GetCapture()))
        ReleaseCapture();
    if (IsSelfOrDescendant(hwnd, g_focus)) {
        const Window* w = FindWindowObject(hwnd);
        // A child hands the focus to its parent; a top-level window gives it up.
        SetFocus(w && IsChildStyle(*w) ? w->parent : nullptr);
    }
    if (g_active == hwnd)
        ActivateNextAfter(hwnd);
}

void ActivateNextAfter(HWND hwnd)
{
    for (HWND candidate : DesktopObject().children) {
        const Window* w = FindWindowObject(candidate);
        if (candidate != hwnd && w && !w->destroying && (w->style & WS_VISIBLE)
            && !(w->style & WS_DISABLED)) {
            Activate(candidate, WA_ACTIVE);
            return;
        }
    }
    Activate(nullptr, WA_ACTIVE);
}

} // namespace user

HWND WINAPI GetFocus()
{
    return g_focus;
}

HWND WINAPI SetFocus(HWND hWnd)
{
    const HWND old = g_focus;
    if (hWnd) {
        const user::Window* w = user::FindWindowObject(hWnd);
        if (!w || w->destroying || w == &user::DesktopObject())
            return nullptr;
        // Focusing a window of an inactive top-level window activates that window first.
        const HWND root = RootOf(hWnd);
        if (root != g_active)
            Activate(root, WA_ACTIVE);
        if (g_focus == hWnd)
            return old;
    } else if (!old) {
        return nullptr;
    }
    // Activation may already have moved the focus; the window losing it now is the current one.
    const HWND losing = g_focus;
    g_focus = hWnd;
    if (losing && IsWindow(losing))
        SendMessageA(losing, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hWnd), 0);
    if (hWnd && g_focus == hWnd)
        SendMessageA(hWnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(losing), 0);
    return old;
}

HWND WINAPI GetActiveWindow()
{
    return g_active;
}

HWND WINAPI SetActiveWindow(HWND hWnd)
{
    const HWND old = g_active;
    if (hWnd) {
        const user::Window* w = user::FindWindowObject(hWnd);
        if (!w || !user::IsTopLevel(*w) || user::IsChildStyle(*w))
            return nullptr;
    }
    Activate(hWnd, WA_ACTIVE);
    return old;
}

HWND WINAPI GetForegroundWindow()
{
    return g_active;
}

BOOL WINAPI SetForegroundWindow(HWND hWnd)
{
    const HWND root = RootOf(hWnd);
    if (!root)
        return FALSE;
    Activate(root, WA_ACTIVE);
    return TRUE;
}

// There is no input-method editor: no context, never open.
HIMC WINAPI ImmGetContext(HWND)
{
    return nullptr;
}
BOOL WINAPI ImmReleaseContext(HWND, HIMC)
{
    return TRUE;
}
BOOL WINAPI ImmGetOpenStatus(HIMC)
{
    return FALSE;
}
BOOL WINAPI ImmSetOpenStatus(HIMC, BOOL)
{
    return FALSE;
}
