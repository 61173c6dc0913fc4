// The windows popup menus show in.
#include "menus/MenuWindow.h"

#include "menus/MenuSession.h"

#include <pravane/gdi/Rects.h>
#include <pravane/user/Guards.h>
#include <pravane/user/WindowProcBoundary.h>
#include <win32/Cursors.h>
#include <win32/Input.h>
#include <win32/Painting.h>
#include <win32/Window.h>

namespace user {

namespace {

LRESULT CALLBACK PopupMenuWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return WindowProcBoundary(msg, [&]() -> LRESULT {
        switch (msg) {
        case WM_PAINT: {
            if (const PaintDC paint(hwnd); paint)
                if (const MenuSession* session = MenuSession::OwningPopupWindow(hwnd))
                    session->PaintPopup(hwnd, paint.Get());
            return 0;
        }
        case WM_ERASEBKGND:
            return TRUE; // the paint covers every pixel
        case WM_MOUSEACTIVATE:
            return MA_NOACTIVATE;
        }
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    });
}

void RegisterPopupMenuClass()
{
    static const bool registered = [] {
        WNDCLASSA wc {};
        wc.style = CS_GLOBALCLASS | CS_SAVEBITS;
        wc.lpfnWndProc = PopupMenuWndProc;
        wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        wc.lpszClassName = kPopupMenuClass;
        return RegisterClassA(&wc) != 0;
    }();
    (void)registered;
}

} // namespace

HWND CreateMenuWindow(HWND owner, const RECT& screen)
{
    RegisterPopupMenuClass();
    return CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kPopupMenuClass, "", WS_POPUP, screen.left,
        screen.top, gdi::Width(screen), gdi::Height(screen), GetAncestor(owner, GA_ROOT), nullptr, nullptr,
        nullptr);
}

void ShowMenuWindow(HWND window)
{
    SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

} // namespace user
