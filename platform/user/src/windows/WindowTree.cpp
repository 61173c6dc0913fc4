// Questions about the window tree: relatives, state, windows under a point, lookup by name.
#include <pravane/gdi/Rects.h>
#include <pravane/kernel/ExportBoundary.h>
#include <win32/Input.h>
#include <win32/Modules.h>
#include <win32/Window.h>

#include "windows/Atoms.h"
#include "windows/RemoteWindows.h"
#include "windows/WindowObject.h"

#include <algorithm>

namespace {

using user::Window;

// The deepest visible, enabled child of w under the screen point (w itself when none is). A
// child that calls itself transparent there (a group box, a plain static) leaves the point to the
// siblings beneath it.
HWND DeepestChildAt(const Window& w, POINT screenPt)
{
    if (!gdi::Contains(user::ClientRectOnScreen(w), screenPt))
        return w.hwnd;
    for (HWND h : w.children) {
        const Window* c = user::FindWindowObject(h);
        if (!c || !(c->style & WS_VISIBLE) || (c->style & WS_DISABLED))
            continue;
        if (!gdi::Contains(user::WindowRectOnScreen(*c), screenPt))
            continue;
        if (SendMessageA(h, WM_NCHITTEST, 0, MAKELPARAM(screenPt.x, screenPt.y)) == HTTRANSPARENT)
            continue;
        if (const Window* still = user::FindWindowObject(h))
            return DeepestChildAt(*still, screenPt);
    }
    return w.hwnd;
}

} // namespace

BOOL WINAPI IsWindow(HWND hWnd)
{
    const Window* w = user::FindWindowObject(hWnd);
    return w != nullptr;
}

BOOL WINAPI IsWindowVisible(HWND hWnd)
{
    const Window* w = user::FindWindowObject(hWnd);
    return w && user::IsReallyVisible(*w);
}

BOOL WINAPI IsWindowEnabled(HWND hWnd)
{
    const Window* w = user::FindWindowObject(hWnd);
    return w && !(w->style & WS_DISABLED);
}

BOOL WINAPI EnableWindow(HWND hWnd, BOOL bEnable)
{
    Window* w = user::FindWindowObject(hWnd);
    if (!w)
        return FALSE;
    const BOOL wasDisabled = (w->style & WS_DISABLED) != 0;
    if (wasDisabled == !bEnable)
        return wasDisabled;
    if (bEnable) {
        w->style &= ~WS_DISABLED;
    } else {
        w->style |= WS_DISABLED;
        // A disabled window keeps neither the focus nor the capture.
        if (GetFocus() == hWnd || IsChild(hWnd, GetFocus()))
            SetFocus(nullptr);
        if (GetCapture() == hWnd)
            ReleaseCapture();
    }
    SendMessageA(hWnd, WM_ENABLE, bEnable ? TRUE : FALSE, 0);
    return wasDisabled;
}

BOOL WINAPI IsChild(HWND hWndParent, HWND hWnd)
{
    const Window* w = user::FindWindowObject(hWnd);
    while (w && user::IsChildStyle(*w)) {
        if (w->parent == hWndParent)
            return hWndParent != nullptr;
        w = user::FindWindowObject(w->parent);
    }
    return FALSE;
}

HWND WINAPI GetParent(HWND hWnd)
{
    const Window* w = user::FindWindowObject(hWnd);
    if (!w)
        return nullptr;
    if (user::IsChildStyle(*w))
        return w->parent;
    // A top-level window answers its owner.
    return w->owner;
}

HWND WINAPI SetParent(HWND hWndChild, HWND hWndNewParent)
{
    return kernel::ExportBoundary(static_cast<HWND>(nullptr), [&]() -> HWND {
        Window* w = user::FindWindowObject(hWndChild);
        Window* newParent = hWndNewParent ? user::FindWindowObject(hWndNewParent) : &user::DesktopObject();
        if (!w || !newParent || w == &user::DesktopObject())
            return nullptr;
        for (const Window* p = newParent; p; p = user::FindWindowObject(p->parent))
            if (p == w)
                return nullptr; // a window cannot go below itself
        const HWND old = w->parent;
        if (Window* oldParent = user::FindWindowObject(old))
            std::erase(oldParent->children, hWndChild);
        w->parent = newParent->hwnd;
        newParent->children.insert(newParent->children.begin(), hWndChild);
        return old;
    });
}

HWND WINAPI GetAncestor(HWND hwnd, UINT gaFlags)
{
    const Window* w = user::FindWindowObject(hwnd);
    const HWND desktop = user::DesktopObject().hwnd;
    if (!w || hwnd == desktop)
        return nullptr;
    switch (gaFlags) {
    case GA_PARENT:
        return w->parent;
    case GA_ROOT:
        while (w->parent != desktop)
            w = user::FindWindowObject(w->parent);
        return w->hwnd;
    case GA_ROOTOWNER: {
        HWND root = GetAncestor(hwnd, GA_ROOT);
        while (const Window* r = user::FindWindowObject(root)) {
            if (!r->owner)
                break;
            root = GetAncestor(r->owner, GA_ROOT);
        }
        return root;
    }
    }
    return nullptr;
}

HWND WINAPI GetWindow(HWND hWnd, UINT uCmd)
{
    const Window* w = user::FindWindowObject(hWnd);
    if (!w)
        return nullptr;
    if (uCmd == GW_CHILD)
        return w->children.empty() ? nullptr : w->children.front();
    if (uCmd == GW_OWNER)
        return w->owner;
    const Window* parent = user::FindWindowObject(w->parent);
    if (!parent)
        return nullptr;
    const auto& siblings = parent->children;
    auto it = std::find(siblings.begin(), siblings.end(), hWnd);
    switch (uCmd) {
    case GW_HWNDFIRST:
        return siblings.front();
    case GW_HWNDLAST:
        return siblings.back();
    case GW_HWNDNEXT:
        return (it == siblings.end() || it + 1 == siblings.end()) ? nullptr : *(it + 1);
    case GW_HWNDPREV:
        return (it == siblings.begin() || it == siblings.end()) ? nullptr : *(it - 1);
    }
    return nullptr;
}

HWND WINAPI GetTopWindow(HWND hWnd)
{
    return GetWindow(hWnd ? hWnd : GetDesktopWindow(), GW_CHILD);
}

HWND WINAPI GetDesktopWindow()
{
    return user::DesktopObject().hwnd;
}

HWND WINAPI GetDlgItem(HWND hDlg, int nIDDlgItem)
{
    const Window* w = user::FindWindowObject(hDlg);
    if (!w)
        return nullptr;
    for (HWND h : w->children)
        if (const Window* c = user::FindWindowObject(h); c && static_cast<int>(c->id) == nIDDlgItem)
            return h;
    return nullptr;
}

int WINAPI GetDlgCtrlID(HWND hWnd)
{
    const Window* w = user::FindWindowObject(hWnd);
    return w && user::IsChildStyle(*w) ? static_cast<int>(w->id) : 0;
}

HWND WINAPI WindowFromPoint(POINT Point)
{
    for (HWND h : user::DesktopObject().children) {
        const Window* w = user::FindWindowObject(h);
        if (w && (w->style & WS_VISIBLE) && gdi::Contains(user::WindowRectOnScreen(*w), Point))
            return DeepestChildAt(*w, Point);
    }
    return nullptr;
}

HWND WINAPI ChildWindowFromPoint(HWND hWndParent, POINT Point)
{
    const Window* parent = user::FindWindowObject(hWndParent);
    if (!parent)
        return nullptr;
    RECT rc;
    GetClientRect(hWndParent, &rc);
    if (!gdi::Contains(rc, Point))
        return nullptr;
    POINT screen = Point;
    ClientToScreen(hWndParent, &screen);
    for (HWND h : parent->children)
        if (const Window* c = user::FindWindowObject(h);
            c && gdi::Contains(user::WindowRectOnScreen(*c), screen))
            return h;
    return hWndParent;
}

HWND WINAPI FindWindowA(LPCSTR lpClassName, LPCSTR lpWindowName)
{
    return kernel::ExportBoundary(static_cast<HWND>(nullptr), [&]() -> HWND {
        for (HWND h : user::DesktopObject().children) {
            const Window* w = user::FindWindowObject(h);
            if (!w)
                continue;
            if (lpClassName) {
                const bool byAtom = (reinterpret_cast<uintptr_t>(lpClassName) >> 16) == 0;
                const bool classMatches = byAtom
                    ? w->cls->atom == static_cast<ATOM>(reinterpret_cast<uintptr_t>(lpClassName))
                    : user::EqualNoCase(w->cls->name, lpClassName);
                if (!classMatches)
                    continue;
            }
            if (lpWindowName && !user::EqualNoCase(w->text, lpWindowName))
                continue;
            return h;
        }
        // A window of another program is found by its class alone.
        const bool byName = lpClassName && (reinterpret_cast<uintptr_t>(lpClassName) >> 16) != 0;
        return byName && !lpWindowName ? user::FindPublishedWindow(lpClassName) : nullptr;
    });
}

DWORD WINAPI GetWindowThreadProcessId(HWND hWnd, LPDWORD lpdwProcessId)
{
    const Window* w = user::FindWindowObject(hWnd);
    if (!w)
        return 0;
    if (lpdwProcessId)
        *lpdwProcessId = GetCurrentProcessId(); // every window belongs to this process
    return w->threadId;
}

BOOL WINAPI EnumChildWindows(HWND hWndParent, WNDENUMPROC lpEnumFunc, LPARAM lParam)
{
    return kernel::ExportBoundary(FALSE, [&]() -> BOOL {
        if (!lpEnumFunc)
            return FALSE;
        // The list is taken first: the callback may create or destroy windows.
        for (HWND h : user::Descendants(hWndParent ? hWndParent : GetDesktopWindow()))
            if (IsWindow(h) && !lpEnumFunc(h, lParam))
                break;
        return TRUE;
    });
}
