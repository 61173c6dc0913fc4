// The default window procedure: what a window does with messages its own procedure passes on.
#include <win32/Cursors.h>
#include <win32/Input.h>
#include <win32/MessageBox.h>
#include <win32/Painting.h>
#include <win32/Window.h>

#include <pravane/gdi/Rects.h>
#include <pravane/user/Guards.h>
#include <pravane/user/WindowProcBoundary.h>
#include "menus/MenuBar.h"
#include "windows/FrameMetrics.h"
#include "windows/Invalidation.h"
#include "windows/NonClient.h"
#include "windows/Painting.h"
#include "windows/ScrollBars.h"
#include "windows/WindowObject.h"

#include <algorithm>
#include <cstring>

namespace {

using user::Window;

LRESULT OnGetText(Window& w, WPARAM cchMax, LPSTR buffer)
{
    if (!buffer || cchMax == 0)
        return 0;
    const size_t n = std::min(w.text.size(), static_cast<size_t>(cchMax) - 1);
    std::memcpy(buffer, w.text.data(), n);
    buffer[n] = '\0';
    return static_cast<LRESULT>(n);
}

LRESULT OnWindowPosChanged(Window& w, const WINDOWPOS& wp)
{
    const HWND hwnd = w.hwnd;
    const RECT rc = w.rcClient;
    if (!(wp.flags & SWP_NOSIZE)) {
        const WPARAM kind = w.minimized ? SIZE_MINIMIZED : w.maximized ? SIZE_MAXIMIZED : SIZE_RESTORED;
        SendMessageA(hwnd, WM_SIZE, kind, MAKELPARAM(gdi::Width(rc), gdi::Height(rc)));
    }
    if (!(wp.flags & SWP_NOMOVE))
        SendMessageA(hwnd, WM_MOVE, 0, MAKELPARAM(rc.left, rc.top));
    return 0;
}

// The icons a window keeps for WM_SETICON; the caption shows them when its style lets it.
LRESULT OnSetIcon(Window& w, WPARAM which, HICON icon)
{
    HICON* slot = which == ICON_BIG ? &w.iconBig : which == ICON_SMALL ? &w.iconSmall : nullptr;
    if (!slot)
        return 0;
    const HICON previous = *slot;
    *slot = icon;
    if (user::HasCaption(w.style) && user::IsReallyVisible(w))
        w.frameNeeded = true;
    return reinterpret_cast<LRESULT>(previous);
}

LRESULT OnGetIcon(const Window& w, WPARAM which)
{
    if (which == ICON_BIG)
        return reinterpret_cast<LRESULT>(w.iconBig);
    if (which == ICON_SMALL)
        return reinterpret_cast<LRESULT>(w.iconSmall);
    return 0;
}

LRESULT OnSysCommand(HWND hwnd, WPARAM command, LPARAM lParam)
{
    switch (command & 0xFFF0) {
    case SC_CLOSE:
        SendMessageA(hwnd, WM_CLOSE, 0, 0);
        break;
    case SC_MINIMIZE:
        ShowWindow(hwnd, SW_MINIMIZE);
        break;
    case SC_MAXIMIZE:
        ShowWindow(hwnd, SW_MAXIMIZE);
        break;
    case SC_RESTORE:
        ShowWindow(hwnd, SW_RESTORE);
        break;
    case SC_MOUSEMENU:
    case SC_KEYMENU:
        user::TrackMenuBar(hwnd, static_cast<UINT>(command & 0xFFF0), lParam);
        break;
    }
    return 0;
}

// A double click on the caption maximises a window that has a maximise box, and restores it
// from maximised or minimised.
void OnCaptionDoubleClick(const Window& w, LPARAM screenPt)
{
    if (!(w.style & WS_MAXIMIZEBOX))
        return;
    const WPARAM command = (w.maximized || w.minimized) ? SC_RESTORE : SC_MAXIMIZE;
    SendMessageA(w.hwnd, WM_SYSCOMMAND, command, screenPt);
}

LRESULT OnSetCursor(Window& w, HWND target, WORD hitTest)
{
    // A child asks its parent first, so a parent can set the cursor for all its children.
    if (user::IsChildStyle(w)
        && SendMessageA(w.parent, WM_SETCURSOR, reinterpret_cast<WPARAM>(target), MAKELPARAM(hitTest, 0)))
        return TRUE;
    if (hitTest == HTCLIENT) {
        if (w.cls->cursor)
            SetCursor(w.cls->cursor);
        return FALSE;
    }
    SetCursor(LoadCursorA(nullptr, IDC_ARROW));
    return FALSE;
}

// The context menu asked for with the mouse at a screen point, or from the keyboard at (-1, -1).
void AskForContextMenu(HWND hwnd, POINT screenPt)
{
    SendMessageA(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd),
        MAKELPARAM(static_cast<WORD>(screenPt.x), static_cast<WORD>(screenPt.y)));
}

// F1 asks the window for help about itself; a child that does not answer passes the request,
// with itself as the item, up to its parent.
void AskForHelp(HWND hwnd)
{
    HELPINFO info {};
    info.cbSize = sizeof info;
    info.iContextType = HELPINFO_WINDOW;
    info.iCtrlId = GetDlgCtrlID(hwnd);
    info.hItemHandle = hwnd;
    GetCursorPos(&info.MousePos);
    SendMessageA(hwnd, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
}

LRESULT DefaultWindowProc(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    Window* w = user::FindWindowObject(hWnd);
    if (!w)
        return 0;
    switch (Msg) {
    case WM_NCCREATE: {
        const auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        if (cs && cs->lpszName && (reinterpret_cast<uintptr_t>(cs->lpszName) >> 16) != 0)
            w->text = cs->lpszName;
        return TRUE;
    }
    case WM_NCCALCSIZE: {
        auto* rc = reinterpret_cast<RECT*>(lParam);
        if (rc)
            *rc = user::ClientFromWindowRect(*rc, w->style, w->exStyle, w->menu != nullptr);
        return 0;
    }
    case WM_NCHITTEST:
        return user::HitTestFrame(*w, POINT { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) });
    case WM_NCACTIVATE:
        w->ncActive = wParam != FALSE;
        if (user::IsReallyVisible(*w))
            w->frameNeeded = true;
        return TRUE;
    case WM_NCPAINT:
        user::PaintFrame(*w);
        return 0;
    case WM_ERASEBKGND:
        return user::EraseWithClassBrush(*w, reinterpret_cast<HDC>(wParam));
    case WM_NCLBUTTONDOWN:
        if (wParam == HTVSCROLL || wParam == HTHSCROLL)
            user::ClickScrollBar(
                hWnd, wParam == HTVSCROLL, POINT { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) });
        else if (wParam == HTCLOSE || wParam == HTMINBUTTON || wParam == HTMAXBUTTON)
            user::TrackCaptionButton(hWnd, static_cast<LRESULT>(wParam));
        else if (wParam == HTMENU)
            SendMessageA(hWnd, WM_SYSCOMMAND, SC_MOUSEMENU | HTMENU, lParam);
        return 0;
    case WM_NCLBUTTONDBLCLK:
        if (wParam == HTCAPTION)
            OnCaptionDoubleClick(*w, lParam);
        else if (wParam == HTMENU) // the second press of a double click opens the menu again
            SendMessageA(hWnd, WM_SYSCOMMAND, SC_MOUSEMENU | HTMENU, lParam);
        return 0;
    case WM_PAINT: {
        // Nobody painted: the frame and background are drawn and the window counts as painted.
        const user::PaintDC paint(hWnd);
        return 0;
    }
    case WM_SETTEXT:
        w->text = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
        if (user::HasCaption(w->style))
            w->frameNeeded = true;
        return TRUE;
    case WM_GETTEXT:
        return OnGetText(*w, wParam, reinterpret_cast<LPSTR>(lParam));
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(w->text.size());
    case WM_CLOSE:
        DestroyWindow(hWnd);
        return 0;
    case WM_WINDOWPOSCHANGED:
        return lParam ? OnWindowPosChanged(*w, *reinterpret_cast<const WINDOWPOS*>(lParam)) : 0;
    case WM_SETCURSOR:
        return OnSetCursor(*w, reinterpret_cast<HWND>(wParam), LOWORD(lParam));
    case WM_MOUSEACTIVATE:
        if (user::IsChildStyle(*w)) {
            const LRESULT parentAnswer = SendMessageA(w->parent, WM_MOUSEACTIVATE, wParam, lParam);
            if (parentAnswer)
                return parentAnswer;
        }
        return MA_ACTIVATE;
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam))
            SetFocus(hWnd);
        return 0;
    case WM_CANCELMODE:
        if (GetCapture() == hWnd)
            ReleaseCapture();
        return 0;
    case WM_CONTEXTMENU:
    case WM_HELP:
        // Children pass these up until a window handles them.
        if (user::IsChildStyle(*w))
            SendMessageA(w->parent, Msg, wParam, lParam);
        return 0;
    case WM_RBUTTONUP: {
        POINT pt { static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)) };
        ClientToScreen(hWnd, &pt);
        AskForContextMenu(hWnd, pt);
        return 0;
    }
    case WM_KEYUP:
        if (wParam == VK_APPS)
            AskForContextMenu(hWnd, POINT { -1, -1 });
        return 0;
    case WM_KEYF1:
        AskForHelp(hWnd);
        return 0;
    case WM_SYSCOMMAND:
        return OnSysCommand(hWnd, wParam, lParam);
    case WM_SYSKEYDOWN:
        user::OnMenuSystemKey(hWnd, Msg, wParam, lParam);
        if (wParam == VK_F10 && GetKeyState(VK_SHIFT) < 0 && !(lParam & (1L << 30)))
            AskForContextMenu(hWnd, POINT { -1, -1 });
        return 0;
    case WM_SYSKEYUP:
    case WM_SYSCHAR:
        user::OnMenuSystemKey(hWnd, Msg, wParam, lParam);
        return 0;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        return user::DefaultControlColor(reinterpret_cast<HDC>(wParam), Msg);
    case WM_SETICON:
        return OnSetIcon(*w, wParam, reinterpret_cast<HICON>(lParam));
    case WM_GETICON:
        return OnGetIcon(*w, wParam);
    }
    return 0;
}

} // namespace

LRESULT WINAPI DefWindowProcA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    return user::WindowProcBoundary(Msg, [&] { return DefaultWindowProc(hWnd, Msg, wParam, lParam); });
}
