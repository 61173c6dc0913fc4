// Keyboard and mouse input delivered to windows through their queues.
#include <platform/InputInjection.h>

#include <platform/Clock.h>
#include <platform/KeyState.h>
#include <win32/Cursors.h>
#include <win32/Input.h>
#include <win32/SystemMetrics.h>
#include <win32/Window.h>

#include "windows/MessageQueue.h"
#include "windows/MessageSources.h"
#include "windows/WindowObject.h"

#include <cstdlib>
#include <optional>

namespace user {

namespace {

constexpr DWORD kDoubleClickMs = 500;

struct LastClick {
    UINT downMsg = 0;
    HWND hwnd = nullptr;
    DWORD time = 0;
    POINT pt {};
    bool nonClient = false;
};
LastClick g_lastClick;

void PostRaw(UINT msg, WPARAM wParam, LPARAM lParam, POINT pt)
{
    MessageQueue::Current()->PostInput(MSG { nullptr, msg, wParam, lParam, NowMs(), pt });
}

POINT CursorPos()
{
    POINT pt;
    GetCursorPos(&pt);
    return pt;
}

bool IsExtendedKey(int vk)
{
    switch (vk) {
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_HOME:
    case VK_END:
    case VK_INSERT:
    case VK_DELETE:
    case VK_RCONTROL:
    case VK_RMENU:
    case VK_APPS:
    case VK_DIVIDE:
        return true;
    }
    return false;
}

// Repeat count 1, a scan code, the extended, context, previous-state and transition bits.
LPARAM KeyLParam(int vk, bool down, bool wasDown, bool alt)
{
    DWORD bits = 1 | (static_cast<DWORD>(vk & 0xFF) << 16);
    if (IsExtendedKey(vk))
        bits |= KF_EXTENDED << 16;
    if (alt)
        bits |= KF_ALTDOWN << 16;
    if (wasDown)
        bits |= KF_REPEAT << 16;
    if (!down)
        bits |= KF_UP << 16;
    return static_cast<LPARAM>(bits);
}

WPARAM MouseKeyFlags()
{
    WPARAM flags = 0;
    if (IsAsyncKeyDown(VK_LBUTTON))
        flags |= MK_LBUTTON;
    if (IsAsyncKeyDown(VK_RBUTTON))
        flags |= MK_RBUTTON;
    if (IsAsyncKeyDown(VK_MBUTTON))
        flags |= MK_MBUTTON;
    if (IsAsyncKeyDown(VK_SHIFT))
        flags |= MK_SHIFT;
    if (IsAsyncKeyDown(VK_CONTROL))
        flags |= MK_CONTROL;
    return flags;
}

UINT ButtonMessage(MouseButton button, bool down)
{
    switch (button) {
    case MouseButton::Left:
        return down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
    case MouseButton::Right:
        return down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
    case MouseButton::Middle:
        return down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
    }
    return WM_MOUSEMOVE;
}

int ButtonKey(MouseButton button)
{
    switch (button) {
    case MouseButton::Left:
        return VK_LBUTTON;
    case MouseButton::Right:
        return VK_RBUTTON;
    case MouseButton::Middle:
        return VK_MBUTTON;
    }
    return 0;
}

// A second press within the double-click time and distance becomes the double-click message: in
// the client area when the window's class asks for double-clicks, on the frame always.
UINT WithDoubleClick(UINT msg, HWND target, POINT pt, DWORD time, bool commit, bool nonClient)
{
    if (msg != WM_LBUTTONDOWN && msg != WM_RBUTTONDOWN && msg != WM_MBUTTONDOWN)
        return msg;
    const Window* w = FindWindowObject(target);
    const bool wanted = w && (nonClient || (w->cls->style & CS_DBLCLKS));
    const bool isDouble = wanted && g_lastClick.downMsg == msg && g_lastClick.nonClient == nonClient
        && g_lastClick.hwnd == target && time - g_lastClick.time <= kDoubleClickMs
        && std::abs(pt.x - g_lastClick.pt.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2
        && std::abs(pt.y - g_lastClick.pt.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
    if (commit)
        g_lastClick = isDouble ? LastClick {} : LastClick { msg, target, time, pt, nonClient };
    return isDouble ? msg + (WM_LBUTTONDBLCLK - WM_LBUTTONDOWN) : msg;
}

std::optional<MSG> RouteMouse(const MSG& raw, bool commit)
{
    const POINT pt = raw.pt;
    const HWND capture = GetCapture();
    const HWND target = capture ? capture : WindowFromPoint(pt);
    if (!target)
        return std::nullopt;
    LRESULT hit = HTCLIENT;
    if (!capture)
        hit = SendMessageA(target, WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y));
    // Children of a disabled window are cut off with it (a modal loop disables its owner).
    for (HWND h = target; h && h != GetDesktopWindow(); h = GetAncestor(h, GA_PARENT))
        if (!IsWindowEnabled(h))
            return std::nullopt;
    const UINT msg = raw.message;
    const bool buttonDown = msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN || msg == WM_MBUTTONDOWN;
    if (commit && buttonDown) {
        const HWND root = GetAncestor(target, GA_ROOT);
        if (root && root != GetActiveWindow()) {
            const LRESULT how = SendMessageA(
                target, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(root), MAKELPARAM(hit, msg));
            if (how == MA_ACTIVATE || how == MA_ACTIVATEANDEAT)
                SetActiveWindow(root);
            if (how == MA_ACTIVATEANDEAT || how == MA_NOACTIVATEANDEAT)
                return std::nullopt;
        }
    }
    if (!IsWindow(target))
        return std::nullopt;
    if (commit && !capture)
        SendMessageA(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target), MAKELPARAM(hit, msg));
    if (hit == HTCLIENT) {
        POINT client = pt;
        ScreenToClient(target, &client);
        return MSG { target, WithDoubleClick(msg, target, pt, raw.time, commit, false), raw.wParam,
            MAKELPARAM(client.x, client.y), raw.time, pt };
    }
    if (hit == HTNOWHERE || hit == HTERROR || hit == HTTRANSPARENT)
        return std::nullopt;
    constexpr UINT kNonClientOffset = WM_MOUSEMOVE - WM_NCMOUSEMOVE;
    return MSG { target, WithDoubleClick(msg, target, pt, raw.time, commit, true) - kNonClientOffset,
        static_cast<WPARAM>(hit), MAKELPARAM(pt.x, pt.y), raw.time, pt };
}

std::optional<MSG> RouteKey(const MSG& raw)
{
    HWND target = GetFocus();
    UINT msg = raw.message;
    // With no focus the active window gets the keys, as system keys.
    if (!target) {
        target = GetActiveWindow();
        if (msg == WM_KEYDOWN)
            msg = WM_SYSKEYDOWN;
        else if (msg == WM_KEYUP)
            msg = WM_SYSKEYUP;
    }
    if (!target)
        return std::nullopt;
    return MSG { target, msg, raw.wParam, raw.lParam, raw.time, raw.pt };
}

} // namespace

std::optional<MSG> RouteInput(const MSG& raw, bool commit)
{
    if (raw.message >= WM_KEYFIRST && raw.message <= WM_KEYLAST)
        return RouteKey(raw);
    return RouteMouse(raw, commit);
}

void InjectKey(int vk, bool down)
{
    const bool wasDown = IsAsyncKeyDown(vk);
    SetAsyncKey(vk, down);
    const bool alt = IsAsyncKeyDown(VK_MENU);
    const bool system = (alt && !IsAsyncKeyDown(VK_CONTROL)) || vk == VK_F10 || vk == VK_MENU;
    const UINT msg = system ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
    PostRaw(msg, static_cast<WPARAM>(vk), KeyLParam(vk, down, wasDown, alt), CursorPos());
}

void InjectChar(WCHAR ch)
{
    PostRaw(WM_CHAR, static_cast<WPARAM>(ch), 1, CursorPos());
}

void InjectMouseMove(POINT screenPt)
{
    SetCursorPos(screenPt.x, screenPt.y);
    PostRaw(WM_MOUSEMOVE, MouseKeyFlags(), 0, CursorPos());
}

void InjectMouseButton(MouseButton button, bool down, POINT screenPt)
{
    SetCursorPos(screenPt.x, screenPt.y);
    SetAsyncKey(ButtonKey(button), down);
    PostRaw(ButtonMessage(button, down), MouseKeyFlags(), 0, CursorPos());
}

} // namespace user
