// Window classes whose windows own one object each: the object is made with the window
// (WM_NCCREATE), kept in its extra bytes, handed the window's messages and deleted with the
// window (WM_NCDESTROY).
#pragma once

#include <pravane/user/WindowProcBoundary.h>
#include <win32/Cursors.h>
#include <win32/Messages.h>
#include <win32/Window.h>

#include <string_view>

namespace user {

// The object a window of such a class owns; null before WM_NCCREATE and after WM_NCDESTROY.
template <class Object>
Object* OwnedObject(HWND hwnd)
{
    return reinterpret_cast<Object*>(GetWindowLongPtrA(hwnd, 0));
}

// The same, but null for a window of any class other than className, whose extra bytes may
// hold anything.
template <class Object>
Object* OwnedObject(HWND hwnd, std::string_view className)
{
    char name[64] = {};
    if (!hwnd || !GetClassNameA(hwnd, name, sizeof(name)) || std::string_view(name) != className)
        return nullptr;
    return OwnedObject<Object>(hwnd);
}

// What answers a message while the window's object lives; DefWindowProcA for what it leaves.
template <class Object>
using OwnedMessageHandler = LRESULT (*)(Object& self, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// The window procedure of such a class: Object(hwnd) is made at WM_NCCREATE and deleted at
// WM_NCDESTROY, and Handle answers every message between.
template <class Object, OwnedMessageHandler<Object> Handle>
LRESULT CALLBACK OwningWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return WindowProcBoundary(msg, [&]() -> LRESULT {
        if (msg == WM_NCCREATE) {
            SetWindowLongPtrA(hwnd, 0, reinterpret_cast<LONG_PTR>(new Object(hwnd)));
            return DefWindowProcA(hwnd, msg, wParam, lParam);
        }
        Object* self = OwnedObject<Object>(hwnd);
        if (!self)
            return DefWindowProcA(hwnd, msg, wParam, lParam);
        if (msg == WM_NCDESTROY) {
            SetWindowLongPtrA(hwnd, 0, 0);
            delete self;
            return DefWindowProcA(hwnd, msg, wParam, lParam);
        }
        return Handle(*self, hwnd, msg, wParam, lParam);
    });
}

// Registers className, a global class with double clicks and the arrow cursor, for windows
// that own an Object, once a process; whether it is registered.
template <class Object, OwnedMessageHandler<Object> Handle>
bool RegisterOwningWindowClass(const char* className)
{
    static const bool registered = [className] {
        WNDCLASSA wc {};
        wc.style = CS_GLOBALCLASS | CS_DBLCLKS;
        wc.lpfnWndProc = OwningWindowProc<Object, Handle>;
        wc.cbWndExtra = sizeof(LONG_PTR);
        wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        wc.lpszClassName = className;
        return RegisterClassA(&wc) != 0;
    }();
    return registered;
}

} // namespace user
