// CreateWindowEx and DestroyWindow with their message sequences.
#include <win32/Input.h>
#include <pravane/gdi/Rects.h>
#include <pravane/kernel/ExportBoundary.h>
#include <win32/Menus.h>
#include <win32/Modules.h>
#include <win32/SystemMetrics.h>
#include <win32/WinError.h>
#include <win32/Window.h>

#include "windows/FocusState.h"
#include "windows/FrameMetrics.h"
#include "windows/MessageQueue.h"
#include "windows/Timers.h"
#include "windows/WindowClasses.h"
#include "windows/WindowLifetime.h"
#include "windows/WindowObject.h"

#include <algorithm>

namespace {

using user::Window;

// Overlapped windows without a given place cascade from the screen's corner.
POINT NextDefaultPosition()
{
    static int step = 0;
    const int offset = (step++ % 8) * 26;
    return { 20 + offset, 20 + offset };
}

SIZE DefaultSize()
{
    return { GetSystemMetrics(SM_CXSCREEN) * 3 / 4, GetSystemMetrics(SM_CYSCREEN) * 3 / 4 };
}

// Z-order insertion: topmost windows stay above the others.
void InsertChild(Window& parent, Window& child)
{
    auto& list = parent.children;
    auto pos = list.begin();
    if (user::IsTopLevel(child) && !(child.exStyle & WS_EX_TOPMOST)) {
        pos = std::find_if(list.begin(), list.end(), [](HWND h) {
            const Window* w = user::FindWindowObject(h);
            return !w || !(w->exStyle & WS_EX_TOPMOST);
        });
    }
    list.insert(pos, child.hwnd);
}

// Sends WM_NCDESTROY children first, then frees the window.
void FinishDestroy(HWND hwnd)
{
    Window* w = user::FindWindowObject(hwnd);
    if (!w)
        return;
    const std::vector<HWND> children = w->children;
    for (HWND child : children)
        FinishDestroy(child);
    user::CallProc(*w, WM_NCDESTROY, 0, 0);
    w = user::FindWindowObject(hwnd);
    if (!w)
        return;
    // A top-level window's menu bar goes with it.
    if (!user::IsChildStyle(*w) && w->menu)
        DestroyMenu(w->menu);
    user::NoteWindowGone(hwnd);
    user::KillWindowTimers(hwnd);
    w->queue->Forget(hwnd);
    if (Window* parent = user::FindWindowObject(w->parent))
        std::erase(parent->children, hwnd);
    user::RemoveWindowObject(hwnd);
}

// Sends WM_DESTROY to the window, then to its children, parents before children.
void SendDestroy(HWND hwnd)
{
    Window* w = user::FindWindowObject(hwnd);
    if (!w)
        return;
    w->destroying = true;
    user::CallProc(*w, WM_DESTROY, 0, 0);
    w = user::FindWindowObject(hwnd);
    if (!w)
        return;
    const std::vector<HWND> children = w->children;
    for (HWND child : children)
        SendDestroy(child);
}

void NotifyParent(const Window& w, UINT event)
{
    if (!user::IsChildStyle(w) || (w.exStyle & WS_EX_NOPARENTNOTIFY))
        return;
    SendMessageA(w.parent, WM_PARENTNOTIFY, MAKEWPARAM(event, static_cast<WORD>(w.id)),
        reinterpret_cast<LPARAM>(w.hwnd));
}

} // namespace

namespace user {

void NoteWindowGone(HWND hwnd)
{
    // Handles of other areas that point at the window (clipboard owner, tracked menus) forget it.
    for (const auto& observer : WindowGoneObservers())
        observer(hwnd);
}

std::vector<std::function<void(HWND)>>& WindowGoneObservers()
{
    static std::vector<std::function<void(HWND)>> observers;
    return observers;
}

} // namespace user

HWND WINAPI CreateWindowExA(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int X,
    int Y, int nWidth, int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance, LPVOID lpParam)
{
    return kernel::ExportBoundary(static_cast<HWND>(nullptr), [&]() -> HWND {
        auto cls = user::FindClass(lpClassName, hInstance);
        if (!cls) {
            SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
            return nullptr;
        }
        auto w = std::make_unique<Window>();
        const bool child = (dwStyle & (WS_CHILD | WS_POPUP)) == WS_CHILD;
        Window* parent = child ? user::FindWindowObject(hWndParent) : &user::DesktopObject();
        if (!parent) {
            SetLastError(ERROR_TLW_WITH_WSCHILD);
            return nullptr;
        }
        if (!child && hWndParent) {
            w->owner = GetAncestor(hWndParent, GA_ROOT);
            if (!w->owner) {
                SetLastError(ERROR_INVALID_WINDOW_HANDLE);
                return nullptr;
            }
        }
        // An overlapped window always has a caption and clips its siblings.
        if (!child && !(dwStyle & WS_POPUP))
            dwStyle |= WS_CAPTION | WS_CLIPSIBLINGS;
        if (!child && X == CW_USEDEFAULT) {
            const POINT pt = NextDefaultPosition();
            X = pt.x;
            Y = pt.y;
        } else if (X == CW_USEDEFAULT) {
            X = Y = 0;
        }
        if (nWidth == CW_USEDEFAULT) {
            const SIZE size = child ? SIZE {} : DefaultSize();
            nWidth = size.cx;
            nHeight = size.cy;
        }
        nWidth = std::max(nWidth, 0);
        nHeight = std::max(nHeight, 0);

        w->cls = cls;
        w->queue = user::MessageQueue::Current();
        w->threadId = GetCurrentThreadId();
        w->proc = cls->proc;
        w->style = dwStyle & ~WS_VISIBLE;
        w->exStyle = dwExStyle;
        w->instance = hInstance;
        w->parent = parent->hwnd;
        if (child)
            w->id = reinterpret_cast<LONG_PTR>(hMenu);
        else
            w->menu = hMenu;
        w->extra.assign(static_cast<size_t>(cls->wndExtra), 0);
        w->rcWindow = { X, Y, X + nWidth, Y + nHeight };
        w->rcClient = w->rcWindow;
        const HWND hwnd = user::AddWindowObject(std::move(w));
        if (!hwnd) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
        InsertChild(*parent, *user::FindWindowObject(hwnd));

        CREATESTRUCTA cs { lpParam, hInstance, hMenu, hWndParent, nHeight, nWidth, Y, X,
            static_cast<LONG>(dwStyle), lpWindowName, lpClassName, dwExStyle };
        const LPARAM csParam = reinterpret_cast<LPARAM>(&cs);
        if (!child && (dwStyle & (WS_THICKFRAME | WS_CAPTION))) {
            MINMAXINFO mmi {};
            SendMessageA(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
        }
        if (!SendMessageA(hwnd, WM_NCCREATE, 0, csParam)) {
            FinishDestroy(hwnd);
            return nullptr;
        }
        if (Window* self = user::FindWindowObject(hwnd)) {
            NCCALCSIZE_PARAMS params {};
            params.rgrc[0] = self->rcWindow;
            SendMessageA(hwnd, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&params));
            if ((self = user::FindWindowObject(hwnd)))
                self->rcClient = params.rgrc[0];
        }
        if (!IsWindow(hwnd) || SendMessageA(hwnd, WM_CREATE, 0, csParam) == -1) {
            DestroyWindow(hwnd);
            return nullptr;
        }
        Window* self = user::FindWindowObject(hwnd);
        if (!self)
            return nullptr;
        const RECT rc = self->rcClient;
        SendMessageA(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(gdi::Width(rc), gdi::Height(rc)));
        SendMessageA(hwnd, WM_MOVE, 0, MAKELPARAM(rc.left, rc.top));
        if ((self = user::FindWindowObject(hwnd)))
            NotifyParent(*self, WM_CREATE);
        if (IsWindow(hwnd) && (dwStyle & WS_VISIBLE))
            ShowWindow(hwnd, SW_SHOW);
        return IsWindow(hwnd) ? hwnd : nullptr;
    });
}

BOOL WINAPI DestroyWindow(HWND hWnd)
{
    return kernel::ExportBoundary(FALSE, [&]() -> BOOL {
        Window* w = user::FindWindowObject(hWnd);
        if (!w || w == &user::DesktopObject()) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        if (w->destroying)
            return TRUE; // a nested call from within the destruction messages
        w->destroying = true;

        // Windows this one owns go first.
        std::vector<HWND> owned;
        for (HWND top : user::DesktopObject().children)
            if (const Window* t = user::FindWindowObject(top); t && t->owner == hWnd)
                owned.push_back(top);
        for (HWND o : owned)
            DestroyWindow(o);

        if ((w = user::FindWindowObject(hWnd)) && (w->style & WS_VISIBLE))
            SetWindowPos(hWnd, nullptr, 0, 0, 0, 0,
                SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
        user::ReleaseFocusAndCaptureFrom(hWnd);
        if ((w = user::FindWindowObject(hWnd)))
            NotifyParent(*w, WM_DESTROY);
        SendDestroy(hWnd);
        FinishDestroy(hWnd);
        return TRUE;
    });
}
