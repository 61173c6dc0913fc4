// Registering window classes and reading them back.
#include "controls/ControlClasses.h"
#include "windows/WindowClasses.h"

#include "windows/Atoms.h"
#include <platform/ControlKit.h>
#include <pravane/kernel/ExportBoundary.h>
#include "windows/ProcTokens.h"

#include <win32/WinError.h>

#include <algorithm>
#include <vector>

namespace user {

namespace {

std::vector<std::shared_ptr<WindowClass>> g_classes;
ATOM g_nextAtom = 0xC000;

bool IsAtomName(LPCSTR name)
{
    return (reinterpret_cast<uintptr_t>(name) >> 16) == 0;
}

bool Matches(const WindowClass& cls, LPCSTR name)
{
    if (IsAtomName(name))
        return cls.atom == static_cast<ATOM>(reinterpret_cast<uintptr_t>(name));
    return EqualNoCase(cls.name, name);
}

ATOM Register(const WNDCLASSEXA& wc)
{
    if (!wc.lpszClassName || IsAtomName(wc.lpszClassName) || !*wc.lpszClassName || wc.cbClsExtra < 0
        || wc.cbWndExtra < 0 || wc.cbClsExtra > 40 || wc.cbWndExtra > 40 * 1024) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    for (const auto& cls : g_classes) {
        if (Matches(*cls, wc.lpszClassName)
            && (cls->instance == wc.hInstance || (cls->style & CS_GLOBALCLASS))) {
            SetLastError(ERROR_CLASS_ALREADY_EXISTS);
            return 0;
        }
    }
    auto cls = std::make_shared<WindowClass>();
    cls->name = wc.lpszClassName;
    cls->style = wc.style;
    cls->proc = wc.lpfnWndProc;
    cls->clsExtra = wc.cbClsExtra;
    cls->wndExtra = wc.cbWndExtra;
    cls->instance = wc.hInstance;
    cls->icon = wc.hIcon;
    cls->iconSmall = wc.hIconSm;
    cls->cursor = wc.hCursor;
    cls->background = wc.hbrBackground;
    if (wc.lpszMenuName && !IsAtomName(wc.lpszMenuName))
        cls->menuName = wc.lpszMenuName;
    cls->atom = g_nextAtom++;
    g_classes.push_back(cls);
    return cls->atom;
}

} // namespace

std::shared_ptr<WindowClass> FindClass(LPCSTR lpClassName, HINSTANCE instance)
{
    if (!lpClassName)
        return nullptr;
    // The dialog and control classes exist from the first lookup on, as the system's do.
    RegisterControlClasses();
    std::shared_ptr<WindowClass> global;
    for (const auto& cls : g_classes) {
        if (!Matches(*cls, lpClassName))
            continue;
        if (cls->instance == instance)
            return cls;
        if (!global)
            global = cls;
    }
    return global;
}

} // namespace user

ATOM WINAPI RegisterClassA(const WNDCLASSA* lpWndClass)
{
    return kernel::ExportBoundary(static_cast<ATOM>(0), [&]() -> ATOM {
        if (!lpWndClass)
            return 0;
        const WNDCLASSA& wc = *lpWndClass;
        const WNDCLASSEXA ex { sizeof(WNDCLASSEXA), wc.style, wc.lpfnWndProc, wc.cbClsExtra, wc.cbWndExtra,
            wc.hInstance, wc.hIcon, wc.hCursor, wc.hbrBackground, wc.lpszMenuName, wc.lpszClassName,
            nullptr };
        return user::Register(ex);
    });
}

ATOM WINAPI RegisterClassExA(const WNDCLASSEXA* lpWndClass)
{
    return kernel::ExportBoundary(static_cast<ATOM>(0), [&]() -> ATOM {
        if (!lpWndClass || lpWndClass->cbSize != sizeof(WNDCLASSEXA)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        return user::Register(*lpWndClass);
    });
}

BOOL WINAPI UnregisterClassA(LPCSTR lpClassName, HINSTANCE hInstance)
{
    return kernel::ExportBoundary(FALSE, [&]() -> BOOL {
        auto cls = user::FindClass(lpClassName, hInstance);
        if (!cls) {
            SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
            return FALSE;
        }
        // Windows of the class keep it alive through their shared reference.
        std::erase(user::g_classes, cls);
        return TRUE;
    });
}

BOOL WINAPI GetClassInfoA(HINSTANCE hInstance, LPCSTR lpClassName, LPWNDCLASSA lpWndClass)
{
    return kernel::ExportBoundary(FALSE, [&]() -> BOOL {
        auto cls = user::FindClass(lpClassName, hInstance);
        if (!cls || !lpWndClass) {
            SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
            return FALSE;
        }
        *lpWndClass = WNDCLASSA { cls->style, cls->proc, cls->clsExtra, cls->wndExtra, cls->instance,
            cls->icon, cls->cursor, cls->background, nullptr, cls->name.c_str() };
        return TRUE;
    });
}

int WINAPI GetClassNameA(HWND hWnd, LPSTR lpClassName, int nMaxCount)
{
    user::Window* w = user::FindWindowObject(hWnd);
    if (!w || !lpClassName || nMaxCount <= 0)
        return 0;
    const size_t n = std::min(w->cls->name.size(), static_cast<size_t>(nMaxCount - 1));
    std::copy_n(w->cls->name.data(), n, lpClassName);
    lpClassName[n] = '\0';
    return static_cast<int>(n);
}

ULONG_PTR WINAPI GetClassLongPtrA(HWND hWnd, int nIndex)
{
    user::Window* w = user::FindWindowObject(hWnd);
    if (!w)
        return 0;
    const user::WindowClass& cls = *w->cls;
    switch (nIndex) {
    case GCL_STYLE:
        return cls.style;
    case GCL_CBWNDEXTRA:
        return static_cast<ULONG_PTR>(cls.wndExtra);
    case GCL_CBCLSEXTRA:
        return static_cast<ULONG_PTR>(cls.clsExtra);
    case GCL_HBRBACKGROUND:
        return reinterpret_cast<ULONG_PTR>(cls.background);
    case GCL_HCURSOR:
        return reinterpret_cast<ULONG_PTR>(cls.cursor);
    case GCL_HICON:
        return reinterpret_cast<ULONG_PTR>(cls.icon);
    case GCL_WNDPROC:
        return reinterpret_cast<ULONG_PTR>(cls.proc);
    }
    return 0;
}

DWORD WINAPI GetClassLongA(HWND hWnd, int nIndex)
{
    return kernel::ExportBoundary(static_cast<DWORD>(0), [&]() -> DWORD {
        // Handles are 32-bit values, so the 32-bit read keeps them whole; a procedure is a token.
        if (nIndex == GCL_WNDPROC) {
            const user::Window* w = user::FindWindowObject(hWnd);
            return w ? static_cast<DWORD>(user::TokenForProc(w->cls->proc)) : 0;
        }
        return static_cast<DWORD>(GetClassLongPtrA(hWnd, nIndex));
    });
}
