// The control's window class: the window owns its grid from creation to destruction and hands
// it messages.
#include "GridWindow.h"

#include <pravane/gdi/Rects.h>
#include <pravane/grid/Grid.h>
#include <pravane/user/OwningWindowClass.h>

namespace outside {
namespace {

POINT PointOf(LPARAM lParam)
{
    return { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) };
}

LRESULT GridMessage(GridControl& self, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    const UINT keys = static_cast<UINT>(wParam);
    switch (msg) {
    case WM_ERASEBKGND:
        return 1; // every pixel is painted
    case WM_PAINT:
        self.OnPaint();
        return 0;
    case WM_SIZE:
        self.OnSize();
        return 0;
    case WM_VSCROLL:
        self.OnScroll(SB_VERT, LOWORD(wParam));
        return 0;
    case WM_HSCROLL:
        self.OnScroll(SB_HORZ, LOWORD(wParam));
        return 0;
    case WM_MOUSEWHEEL:
        self.OnMouseWheel(static_cast<short>(HIWORD(wParam)));
        return 0;
    case WM_NCLBUTTONDOWN:
        // A click on a scroll bar takes the focus too, so an editor over a cell finishes
        // before its cell scrolls away.
        if (GetFocus() != hwnd)
            SetFocus(hwnd);
        return IsWindow(hwnd) ? DefWindowProcA(hwnd, msg, wParam, lParam) : 0;
    case WM_LBUTTONDOWN:
        self.OnButtonDown(keys, PointOf(lParam), 1);
        return 0;
    case WM_RBUTTONDOWN:
        self.OnButtonDown(keys, PointOf(lParam), 2);
        return 0;
    case WM_MBUTTONDOWN:
        self.OnButtonDown(keys, PointOf(lParam), 4);
        return 0;
    case WM_LBUTTONDBLCLK:
        self.OnLButtonDblClk(keys, PointOf(lParam));
        return 0;
    case WM_MOUSEMOVE:
        self.OnMouseMove(keys, PointOf(lParam));
        return 0;
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
        self.OnLButtonUp();
        return 0;
    case WM_KEYDOWN:
        self.OnKeyDown(static_cast<int>(wParam));
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        self.OnFocusChange();
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS;
    case WM_SETFONT:
        self.SetFont(reinterpret_cast<HFONT>(wParam), LOWORD(lParam) != 0);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(self.Font());
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

} // namespace

HWND CreateGridWindow(HWND parent, const RECT& rc, UINT id)
{
    if (!user::RegisterOwningWindowClass<GridControl, GridMessage>(kGridWindowClass))
        return nullptr;
    // Containers lay editors over the grid's cells: the grid paints around its siblings.
    return CreateWindowExA(WS_EX_CLIENTEDGE, kGridWindowClass, "",
        WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS, rc.left, rc.top, gdi::Width(rc),
        gdi::Height(rc), parent, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
}

GridControl* GridFromWindow(HWND hwnd)
{
    return user::OwnedObject<GridControl>(hwnd, kGridWindowClass);
}

} // namespace outside
