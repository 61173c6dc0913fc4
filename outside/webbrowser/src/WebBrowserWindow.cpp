// The control's window class: the window owns its browser from creation to destruction and
// hands it messages.
#include "WebBrowserControl.h"

#include <pravane/user/WindowProcBoundary.h>
#include <win32/Dialogs.h>

namespace outside {
namespace {

BrowserControl* ControlOf(HWND hwnd)
{
    return reinterpret_cast<BrowserControl*>(GetWindowLongPtrA(hwnd, 0));
}

LRESULT CALLBACK WebBrowserWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return user::WindowProcBoundary(msg, [&]() -> LRESULT {
        if (msg == WM_NCCREATE) {
            SetWindowLongPtrA(hwnd, 0, reinterpret_cast<LONG_PTR>(new BrowserControl(hwnd)));
            return DefWindowProcA(hwnd, msg, wParam, lParam);
        }
        BrowserControl* self = ControlOf(hwnd);
        if (!self)
            return DefWindowProcA(hwnd, msg, wParam, lParam);
        switch (msg) {
        case WM_NCDESTROY:
            SetWindowLongPtrA(hwnd, 0, 0);
            delete self;
            return DefWindowProcA(hwnd, msg, wParam, lParam);
        case WM_ERASEBKGND:
            return 1; // the page paints its own white background
        case WM_PAINT:
            self->OnPaint();
            return 0;
        case WM_SIZE:
            self->OnSize();
            return 0;
        case WM_VSCROLL:
            self->OnVScroll(LOWORD(wParam));
            return 0;
        case WM_MOUSEWHEEL:
            self->OnMouseWheel(static_cast<short>(HIWORD(wParam)));
            return 0;
        case WM_LBUTTONDOWN:
            SetFocus(hwnd);
            self->OnLButtonDown({ GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) });
            return 0;
        case WM_LBUTTONUP:
            self->OnLButtonUp({ GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) });
            return 0;
        case WM_GETDLGCODE:
            return DLGC_WANTARROWS;
        case WM_KEYDOWN:
            switch (wParam) {
            case VK_UP:
                self->OnVScroll(SB_LINEUP);
                return 0;
            case VK_DOWN:
                self->OnVScroll(SB_LINEDOWN);
                return 0;
            case VK_PRIOR:
                self->OnVScroll(SB_PAGEUP);
                return 0;
            case VK_NEXT:
                self->OnVScroll(SB_PAGEDOWN);
                return 0;
            case VK_HOME:
                self->OnVScroll(SB_TOP);
                return 0;
            case VK_END:
                self->OnVScroll(SB_BOTTOM);
                return 0;
            }
            break;
        }
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    });
}

} // namespace

bool RegisterWebBrowserClass()
{
    static const bool registered = [] {
        WNDCLASSA wc {};
        wc.style = CS_GLOBALCLASS | CS_DBLCLKS;
        wc.lpfnWndProc = WebBrowserWndProc;
        wc.cbWndExtra = sizeof(LONG_PTR);
        wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        wc.lpszClassName = kWebBrowserWindowClass;
        return RegisterClassA(&wc) != 0;
    }();
    return registered;
}

HWND CreateWebBrowserWindow(HWND parent, const RECT& rc, UINT id)
{
    if (!RegisterWebBrowserClass())
        return nullptr;
    return CreateWindowExA(0, kWebBrowserWindowClass, "", WS_CHILD | WS_VISIBLE, rc.left, rc.top,
        rc.right - rc.left, rc.bottom - rc.top, parent, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)),
        nullptr, nullptr);
}

WebBrowser* WebBrowserFromWindow(HWND hwnd)
{
    char name[64] = {};
    if (!hwnd || !GetClassNameA(hwnd, name, sizeof(name)) || std::string_view(name) != kWebBrowserWindowClass)
        return nullptr;
    return ControlOf(hwnd);
}

} // namespace outside
