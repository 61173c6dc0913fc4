// The static class: text labels, rectangles and frames, etched lines, bitmaps, icons and
// owner-drawn statics, with STN_CLICKED for SS_NOTIFY.
#include "controls/ControlClasses.h"
#include <platform/ControlKit.h>

#include <win32/Input.h>
#include <win32/Painting.h>
#include <win32/SystemMetrics.h>

namespace user {

namespace {

struct StaticState {
    HFONT font = nullptr;
    HBITMAP image = nullptr;
    bool ownsImage = false; // the dialog manager loaded it for the static
    HICON icon = nullptr; // the static does not own it, as with the bitmap
    SIZE iconSize {};

    StaticState() = default;
    StaticState(const StaticState&) = delete;
    StaticState& operator=(const StaticState&) = delete;
    ~StaticState()
    {
        if (ownsImage)
            DeleteObject(image);
    }
};

ControlStates<StaticState> g_statics;

DWORD StyleOf(HWND hwnd)
{
    return static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
}

UINT TextFormat(DWORD style)
{
    UINT format = DT_EXPANDTABS;
    switch (style & SS_TYPEMASK) {
    case SS_CENTER:
        format |= DT_CENTER | DT_WORDBREAK;
        break;
    case SS_RIGHT:
        format |= DT_RIGHT | DT_WORDBREAK;
        break;
    case SS_SIMPLE:
    case SS_LEFTNOWORDWRAP:
        format |= DT_SINGLELINE;
        break;
    default:
        format |= DT_WORDBREAK;
        break;
    }
    if (style & SS_NOPREFIX)
        format |= DT_NOPREFIX;
    if (style & SS_CENTERIMAGE)
        format = (format & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
    return format;
}

SIZE IconSize(HICON icon)
{
    ICONINFO info {};
    if (!icon || !GetIconInfo(icon, &info))
        return { 0, 0 };
    const SIZE size = BitmapSize(info.hbmColor ? info.hbmColor : info.hbmMask);
    DeleteObject(info.hbmMask);
    DeleteObject(info.hbmColor);
    return size;
}

// A picture static takes the size of its picture unless it centres it in its own rectangle.
void FitToImage(HWND hwnd, SIZE size)
{
    const DWORD style = StyleOf(hwnd);
    if ((style & SS_CENTERIMAGE) || size.cx <= 0 || size.cy <= 0)
        return;
    const int border = (style & SS_SUNKEN) ? 2 : 0;
    SetWindowPos(
        hwnd, nullptr, 0, 0, size.cx + border, size.cy + border, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT SetIcon(HWND hwnd, StaticState& s, HICON icon)
{
    const HICON old = s.icon;
    s.icon = icon;
    s.iconSize = IconSize(icon);
    if ((StyleOf(hwnd) & SS_TYPEMASK) == SS_ICON)
        FitToImage(hwnd, s.iconSize);
    InvalidateRect(hwnd, nullptr, TRUE);
    return reinterpret_cast<LRESULT>(old);
}

void PaintOwnerDraw(HWND hwnd, HDC hdc, RECT rc)
{
    DRAWITEMSTRUCT dis {};
    dis.CtlType = ODT_STATIC;
    dis.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = IsWindowEnabled(hwnd) ? 0 : ODS_DISABLED;
    dis.hwndItem = hwnd;
    dis.hDC = hdc;
    dis.rcItem = rc;
    SendMessageA(GetParent(hwnd), WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
}

void OnPaint(HWND hwnd, const StaticState& s)
{
    ControlPaint paint(hwnd, s.font);
    HDC hdc = paint.Dc();
    if (!hdc)
        return;
    const DWORD style = StyleOf(hwnd);
    RECT rc = paint.Client();
    if (style & SS_SUNKEN)
        DrawEdge(hdc, &rc, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
    switch (style & SS_TYPEMASK) {
    case SS_BLACKRECT:
        FillSysColor(hdc, rc, COLOR_WINDOWFRAME);
        return;
    case SS_GRAYRECT:
        FillSysColor(hdc, rc, COLOR_BACKGROUND);
        return;
    case SS_WHITERECT:
        FillSysColor(hdc, rc, COLOR_WINDOW);
        return;
    case SS_BLACKFRAME:
        FrameRect(hdc, &rc, GetSysColorBrush(COLOR_WINDOWFRAME));
        return;
    case SS_GRAYFRAME:
        FrameRect(hdc, &rc, GetSysColorBrush(COLOR_BACKGROUND));
        return;
    case SS_WHITEFRAME:
        FrameRect(hdc, &rc, GetSysColorBrush(COLOR_WINDOW));
        return;
    case SS_ETCHEDHORZ:
        DrawEdge(hdc, &rc, EDGE_ETCHED, BF_TOP);
        return;
    case SS_ETCHEDVERT:
        DrawEdge(hdc, &rc, EDGE_ETCHED, BF_LEFT);
        return;
    case SS_ETCHEDFRAME:
        DrawEdge(hdc, &rc, EDGE_ETCHED, BF_RECT);
        return;
    case SS_OWNERDRAW:
        PaintOwnerDraw(hwnd, hdc, rc);
        return;
    }
    HBRUSH background = ControlColor(hwnd, hdc, WM_CTLCOLORSTATIC);
    FillRect(hdc, &rc, background);
    if ((style & SS_TYPEMASK) == SS_BITMAP) {
        if (style & SS_CENTERIMAGE) {
            DrawBitmapCentered(hdc, s.image, rc);
        } else {
            const SIZE size = BitmapSize(s.image);
            DrawBitmapCentered(hdc, s.image, RECT { rc.left, rc.top, rc.left + size.cx, rc.top + size.cy });
        }
        return;
    }
    if ((style & SS_TYPEMASK) == SS_ICON) {
        if (!s.icon)
            return;
        // Drawn at its own size: top left, or centred with SS_CENTERIMAGE; clipped to the static.
        POINT at { rc.left, rc.top };
        if (style & SS_CENTERIMAGE)
            at = { rc.left + (rc.right - rc.left - s.iconSize.cx) / 2,
                rc.top + (rc.bottom - rc.top - s.iconSize.cy) / 2 };
        const int saved = SaveDC(hdc);
        IntersectClipRect(hdc, rc.left, rc.top, rc.right, rc.bottom);
        DrawIconEx(hdc, at.x, at.y, s.icon, 0, 0, 0, nullptr, DI_NORMAL);
        RestoreDC(hdc, saved);
        return;
    }
    DrawControlText(hdc, WindowText(hwnd), rc, TextFormat(style), IsWindowEnabled(hwnd) != FALSE);
}

LRESULT OnMessage(HWND hwnd, StaticState& s, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    case WM_NCHITTEST:
        // Without SS_NOTIFY the mouse passes through to the window beneath.
        return (StyleOf(hwnd) & SS_NOTIFY) ? HTCLIENT : HTTRANSPARENT;
    case WM_LBUTTONDOWN:
        if (StyleOf(hwnd) & SS_NOTIFY)
            NotifyParent(hwnd, STN_CLICKED);
        return 0;
    case WM_LBUTTONDBLCLK:
        if (StyleOf(hwnd) & SS_NOTIFY)
            NotifyParent(hwnd, STN_DBLCLK);
        return 0;
    case WM_ENABLE:
        InvalidateRect(hwnd, nullptr, TRUE);
        if (StyleOf(hwnd) & SS_NOTIFY)
            NotifyParent(hwnd, wParam ? STN_ENABLE : STN_DISABLE);
        return 0;
    case STM_SETICON:
        return SetIcon(hwnd, s, reinterpret_cast<HICON>(wParam));
    case STM_GETICON:
        return reinterpret_cast<LRESULT>(s.icon);
    case STM_SETIMAGE: {
        if (wParam == IMAGE_ICON)
            return SetIcon(hwnd, s, reinterpret_cast<HICON>(lParam));
        if (wParam != IMAGE_BITMAP)
            return 0;
        const HBITMAP old = s.image;
        s.image = reinterpret_cast<HBITMAP>(lParam);
        s.ownsImage = false; // the old one goes to the caller, who deletes it
        if ((StyleOf(hwnd) & SS_TYPEMASK) == SS_BITMAP && s.image)
            FitToImage(hwnd, BitmapSize(s.image));
        InvalidateRect(hwnd, nullptr, TRUE);
        return reinterpret_cast<LRESULT>(old);
    }
    case STM_GETIMAGE:
        if (wParam == IMAGE_ICON)
            return reinterpret_cast<LRESULT>(s.icon);
        return wParam == IMAGE_BITMAP ? reinterpret_cast<LRESULT>(s.image) : 0;
    case WM_SETTEXT: {
        const LRESULT result = DefWindowProcA(hwnd, msg, wParam, lParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        return result;
    }
    case WM_SETFONT:
    case WM_GETFONT:
        return AnswerFontMessage(hwnd, s.font, msg, wParam, lParam);
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        OnPaint(hwnd, s);
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

} // namespace

void SetOwnedStaticBitmap(HWND hwnd, HBITMAP bitmap)
{
    const StaticState* before = g_statics.Find(hwnd);
    const HBITMAP ownedBefore = before && before->ownsImage ? before->image : nullptr;
    SendMessageA(hwnd, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap));
    DeleteObject(ownedBefore);
    if (StaticState* s = g_statics.Find(hwnd); s && s->image == bitmap)
        s->ownsImage = true;
    else
        DeleteObject(bitmap);
}

LRESULT CALLBACK StaticWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
try {
    return g_statics.Dispatch(hwnd, msg, wParam, lParam, OnMessage);
} catch (const std::bad_alloc&) {
    return 0;
}

} // namespace user
