// The window table, the desktop window and window-tree helpers.
#include "windows/WindowObject.h"

#include "windows/MessageQueue.h"

#include <platform/GdiSurface.h>
#include <pravane/gdi/Rects.h>
#include <win32/Modules.h>
#include <win32/SystemMetrics.h>
#include <platform/HandleTable.h>

namespace user {

namespace {

kernel::HandleTable<Window>& Table()
{
    static kernel::HandleTable<Window> table(kernel::HandleKind::Window);
    return table;
}

} // namespace

SIZE ScreenSize()
{
    const gdi::ScreenMetrics& screen = gdi::Screen();
    return { screen.width, screen.height };
}

Window* FindWindowObject(HWND hwnd)
{
    return hwnd ? Table().Find(HandleToULong(hwnd)) : nullptr;
}

Window& DesktopObject()
{
    static Window* desktop = [] {
        auto w = std::make_unique<Window>();
        w->cls = std::make_shared<WindowClass>();
        w->cls->name = "#32769";
        w->cls->system = true;
        w->cls->background = reinterpret_cast<HBRUSH>(static_cast<ULONG_PTR>(COLOR_BACKGROUND + 1));
        w->proc = DefWindowProcA;
        w->style = WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN;
        const SIZE screen = ScreenSize();
        w->rcWindow = w->rcClient = { 0, 0, screen.cx, screen.cy };
        w->queue = MessageQueue::Current();
        w->threadId = GetCurrentThreadId();
        Window* raw = w.get();
        raw->hwnd = kernel::MakeHandle<HWND>(Table().Add(std::move(w)));
        return raw;
    }();
    return *desktop;
}

HWND AddWindowObject(std::unique_ptr<Window> window)
{
    Window* raw = window.get();
    raw->hwnd = kernel::MakeHandle<HWND>(Table().Add(std::move(window)));
    return raw->hwnd;
}

void RemoveWindowObject(HWND hwnd)
{
    Table().Remove(HandleToULong(hwnd));
}

bool IsTopLevel(const Window& w)
{
    return w.parent == DesktopObject().hwnd;
}

bool IsChildStyle(const Window& w)
{
    return (w.style & (WS_CHILD | WS_POPUP)) == WS_CHILD;
}

POINT ClientOriginOnScreen(const Window& w)
{
    POINT origin { w.rcClient.left, w.rcClient.top };
    for (const Window* p = FindWindowObject(w.parent); p && p->parent; p = FindWindowObject(p->parent)) {
        origin.x += p->rcClient.left;
        origin.y += p->rcClient.top;
    }
    return origin;
}

RECT WindowRectOnScreen(const Window& w)
{
    if (!w.parent)
        return w.rcWindow;
    const Window* parent = FindWindowObject(w.parent);
    const POINT origin = parent ? ClientOriginOnScreen(*parent) : POINT {};
    return gdi::Offset(w.rcWindow, origin.x, origin.y);
}

RECT ClientRectOnScreen(const Window& w)
{
    const POINT origin = ClientOriginOnScreen(w);
    return { origin.x, origin.y, origin.x + (gdi::Width(w.rcClient)), origin.y + (gdi::Height(w.rcClient)) };
}

bool IsReallyVisible(const Window& w)
{
    for (const Window* p = &w; p; p = FindWindowObject(p->parent))
        if (!(p->style & WS_VISIBLE))
            return false;
    return true;
}

std::vector<HWND> Descendants(HWND root)
{
    std::vector<HWND> out;
    const Window* w = FindWindowObject(root);
    if (!w)
        return out;
    for (HWND child : w->children) {
        out.push_back(child);
        std::vector<HWND> below = Descendants(child);
        out.insert(out.end(), below.begin(), below.end());
    }
    return out;
}

LRESULT CallProc(Window& w, UINT msg, WPARAM wParam, LPARAM lParam)
{
    WNDPROC proc = w.proc;
    return proc ? proc(w.hwnd, msg, wParam, lParam) : 0;
}

} // namespace user
