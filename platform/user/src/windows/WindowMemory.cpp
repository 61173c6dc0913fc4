// Window memory (GetWindowLong and friends), window properties and window text.
#include <win32/WinError.h>
#include <pravane/kernel/ExportBoundary.h>
#include <win32/Window.h>

#include "windows/Atoms.h"
#include "windows/ProcTokens.h"
#include "windows/WindowObject.h"

#include <algorithm>
#include <cstring>

namespace {

using user::Window;

// Reads or writes `size` bytes of extra window memory at `offset`; false when out of range.
bool ExtraBytes(Window& w, int offset, size_t size, void* read, const void* write)
{
    if (offset < 0 || static_cast<size_t>(offset) > w.extra.size() || size > w.extra.size() - offset) {
        SetLastError(ERROR_INVALID_INDEX);
        return false;
    }
    if (read)
        std::memcpy(read, w.extra.data() + offset, size);
    if (write)
        std::memcpy(w.extra.data() + offset, write, size);
    return true;
}

void ChangeStyle(HWND hwnd, int index, DWORD value)
{
    Window* w = user::FindWindowObject(hwnd);
    STYLESTRUCT ss { index == GWL_STYLE ? w->style : w->exStyle, value };
    SendMessageA(hwnd, WM_STYLECHANGING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&ss));
    if (!(w = user::FindWindowObject(hwnd)))
        return;
    (index == GWL_STYLE ? w->style : w->exStyle) = ss.styleNew;
    SendMessageA(hwnd, WM_STYLECHANGED, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&ss));
}

// The pointer-sized value at a system index; false when the index is not one.
bool SystemValue(const Window& w, int index, LONG_PTR& value)
{
    switch (index) {
    case GWLP_WNDPROC:
        value = reinterpret_cast<LONG_PTR>(w.proc);
        return true;
    case GWLP_HINSTANCE:
        value = reinterpret_cast<LONG_PTR>(w.instance);
        return true;
    case GWLP_HWNDPARENT:
        value = reinterpret_cast<LONG_PTR>(GetParent(w.hwnd));
        return true;
    case GWLP_ID:
        value = w.id;
        return true;
    case GWLP_USERDATA:
        value = w.userData;
        return true;
    case GWL_STYLE:
        value = static_cast<LONG>(w.style);
        return true;
    case GWL_EXSTYLE:
        value = static_cast<LONG>(w.exStyle);
        return true;
    }
    return false;
}

LONG_PTR SetValue(HWND hWnd, int nIndex, LONG_PTR value, size_t extraSize)
{
    Window* w = user::FindWindowObject(hWnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    LONG_PTR old = 0;
    if (nIndex >= 0) {
        const LONG narrow = static_cast<LONG>(value);
        if (extraSize == sizeof(LONG)) {
            LONG before = 0;
            return ExtraBytes(*w, nIndex, sizeof(LONG), &before, &narrow) ? before : 0;
        }
        return ExtraBytes(*w, nIndex, sizeof(LONG_PTR), &old, &value) ? old : 0;
    }
    if (!SystemValue(*w, nIndex, old)) {
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
    switch (nIndex) {
    case GWLP_WNDPROC: {
        WNDPROC proc = user::ProcFromValue(value);
        if (!proc) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        w->proc = proc;
        break;
    }
    case GWLP_HINSTANCE:
        w->instance = reinterpret_cast<HINSTANCE>(value);
        break;
    case GWLP_HWNDPARENT:
        if (!user::IsChildStyle(*w))
            w->owner = reinterpret_cast<HWND>(value);
        break;
    case GWLP_ID:
        w->id = value;
        break;
    case GWLP_USERDATA:
        w->userData = value;
        break;
    case GWL_STYLE:
    case GWL_EXSTYLE:
        ChangeStyle(hWnd, nIndex, static_cast<DWORD>(value));
        break;
    }
    return old;
}

// Property names may be atoms; they are kept as "#<atom>" beside names, which ignore case.
std::string PropKey(LPCSTR name)
{
    if ((reinterpret_cast<uintptr_t>(name) >> 16) == 0) {
        std::string key(1, '#');
        return key.append(std::to_string(reinterpret_cast<uintptr_t>(name)));
    }
    return user::UpperAscii(name);
}

} // namespace

LONG_PTR WINAPI GetWindowLongPtrA(HWND hWnd, int nIndex)
{
    Window* w = user::FindWindowObject(hWnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    LONG_PTR value = 0;
    if (nIndex >= 0) {
        ExtraBytes(*w, nIndex, sizeof(LONG_PTR), &value, nullptr);
        return value;
    }
    if (!SystemValue(*w, nIndex, value))
        SetLastError(ERROR_INVALID_INDEX);
    return value;
}

LONG_PTR WINAPI SetWindowLongPtrA(HWND hWnd, int nIndex, LONG_PTR dwNewLong)
{
    return SetValue(hWnd, nIndex, dwNewLong, sizeof(LONG_PTR));
}

LONG WINAPI GetWindowLongA(HWND hWnd, int nIndex)
{
    return kernel::ExportBoundary(static_cast<LONG>(0), [&]() -> LONG {
        Window* w = user::FindWindowObject(hWnd);
        if (!w) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
        if (nIndex >= 0) {
            LONG value = 0;
            ExtraBytes(*w, nIndex, sizeof(LONG), &value, nullptr);
            return value;
        }
        if (nIndex == GWL_WNDPROC)
            return user::TokenForProc(w->proc);
        return static_cast<LONG>(GetWindowLongPtrA(hWnd, nIndex));
    });
}

LONG WINAPI SetWindowLongA(HWND hWnd, int nIndex, LONG dwNewLong)
{
    return kernel::ExportBoundary(static_cast<LONG>(0), [&]() -> LONG {
        if (nIndex == GWL_WNDPROC) {
            Window* w = user::FindWindowObject(hWnd);
            if (!w) {
                SetLastError(ERROR_INVALID_WINDOW_HANDLE);
                return 0;
            }
            // Only a token from GetWindowLong names a procedure in 32 bits.
            const auto bits = static_cast<LONG_PTR>(dwNewLong);
            WNDPROC proc = user::ProcFromValue(bits);
            if (!proc || reinterpret_cast<LONG_PTR>(proc) == bits) {
                SetLastError(ERROR_INVALID_PARAMETER);
                return 0;
            }
            const LONG old = user::TokenForProc(w->proc);
            w->proc = proc;
            return old;
        }
        return static_cast<LONG>(SetValue(hWnd, nIndex, dwNewLong, sizeof(LONG)));
    });
}

WORD WINAPI GetWindowWord(HWND hWnd, int nIndex)
{
    Window* w = user::FindWindowObject(hWnd);
    WORD value = 0;
    if (w)
        ExtraBytes(*w, nIndex, sizeof(WORD), &value, nullptr);
    return value;
}

WORD WINAPI SetWindowWord(HWND hWnd, int nIndex, WORD wNewWord)
{
    Window* w = user::FindWindowObject(hWnd);
    WORD old = 0;
    if (w)
        ExtraBytes(*w, nIndex, sizeof(WORD), &old, &wNewWord);
    return old;
}

BOOL WINAPI SetPropA(HWND hWnd, LPCSTR lpString, HANDLE hData)
{
    return kernel::ExportBoundary(FALSE, [&]() -> BOOL {
        Window* w = user::FindWindowObject(hWnd);
        if (!w || !lpString)
            return FALSE;
        w->props[PropKey(lpString)] = hData;
        return TRUE;
    });
}

HANDLE WINAPI GetPropA(HWND hWnd, LPCSTR lpString)
{
    return kernel::ExportBoundary(static_cast<HANDLE>(nullptr), [&]() -> HANDLE {
        Window* w = user::FindWindowObject(hWnd);
        if (!w || !lpString)
            return nullptr;
        auto it = w->props.find(PropKey(lpString));
        return it == w->props.end() ? nullptr : it->second;
    });
}

HANDLE WINAPI RemovePropA(HWND hWnd, LPCSTR lpString)
{
    return kernel::ExportBoundary(static_cast<HANDLE>(nullptr), [&]() -> HANDLE {
        Window* w = user::FindWindowObject(hWnd);
        if (!w || !lpString)
            return nullptr;
        auto it = w->props.find(PropKey(lpString));
        if (it == w->props.end())
            return nullptr;
        HANDLE data = it->second;
        w->props.erase(it);
        return data;
    });
}

int WINAPI GetWindowTextA(HWND hWnd, LPSTR lpString, int nMaxCount)
{
    if (!lpString || nMaxCount <= 0)
        return 0;
    lpString[0] = '\0';
    if (!IsWindow(hWnd))
        return 0;
    return static_cast<int>(
        SendMessageA(hWnd, WM_GETTEXT, static_cast<WPARAM>(nMaxCount), reinterpret_cast<LPARAM>(lpString)));
}

int WINAPI GetWindowTextLengthA(HWND hWnd)
{
    return static_cast<int>(SendMessageA(hWnd, WM_GETTEXTLENGTH, 0, 0));
}

BOOL WINAPI SetWindowTextA(HWND hWnd, LPCSTR lpString)
{
    if (!IsWindow(hWnd))
        return FALSE;
    return SendMessageA(hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lpString ? lpString : "")) != 0;
}
