// The control's window class: the window owns its browser from creation to destruction and
// hands it messages.
#include "WebBrowserControl.h"

#include <pravane/gdi/Rects.h>
#include <pravane/user/OwningWindowClass.h>
#include <win32/Dialogs.h>

namespace outside {
namespace {

LRESULT BrowserMessage(BrowserControl& self, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_ERASEBKGND:
        return 1; // the page paints its own white background
    case WM_PAINT:
        self.OnPaint();
        return 0;
    case WM_SIZE:
        self.OnSize();
        return 0;
    case WM_VSCROLL:
        self.OnVScroll(LOWORD(wParam));
        return 0;
    case WM_MOUSEWHEEL:
        self.OnMouseWheel(static_cast<short>(HIWORD(wParam)));
        return 0;
    case WM_LBUTTONDOWN:
        SetFocus(hwnd);
        self.OnLButtonDown({ GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) });
        return 0;
    case WM_LBUTTONUP:
        self.OnLButtonUp({ GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) });
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS;
    case WM_KEYDOWN:
        switch (wParam) {
        case VK_UP:
            self.OnVScroll(SB_LINEUP);
            return 0;
        case VK_DOWN:
            self.OnVScroll(SB_LINEDOWN);
            return 0;
        case VK_PRIOR:
            self.OnVScroll(SB_PAGEUP);
            return 0;
        case VK_NEXT:
            self.OnVScroll(SB_PAGEDOWN);
            return 0;
        case VK_HOME:
            self.OnVScroll(SB_TOP);
            return 0;
        case VK_END:
            self.OnVScroll(SB_BOTTOM);
            return 0;
        }
        break;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

} // namespace

bool RegisterWebBrowserClass()
{
    return user::RegisterOwningWindowClass<BrowserControl, BrowserMessage>(kWebBrowserWindowClass);
}

HWND CreateWebBrowserWindow(HWND parent, const RECT& rc, UINT id)
{
    if (!RegisterWebBrowserClass())
        return nullptr;
    return CreateWindowExA(0, kWebBrowserWindowClass, "", WS_CHILD | WS_VISIBLE, rc.left, rc.top,
        gdi::Width(rc), gdi::Height(rc), parent, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr,
        nullptr);
}

WebBrowser* WebBrowserFromWindow(HWND hwnd)
{
    return user::OwnedObject<BrowserControl>(hwnd, kWebBrowserWindowClass);
}

} // namespace outside
