// The static class: text labels, rectangles and frames, etched lines, bitmaps, icons and
// owner-drawn statics, with STN_CLICKED for SS_NOTIFY.
#include "controls/ControlClasses.h"

#include <platform/ControlWindow.h>

#include <pravane/gdi/Guards.h>
#include <pravane/gdi/Rects.h>
#include <win32/Input.h>
#include <win32/Painting.h>
#include <win32/SystemMetrics.h>

#include <utility>

namespace user {

namespace {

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
    // GetIconInfo hands over copies of the icon's bitmaps.
    const gdi::GdiObject<HBITMAP> mask(info.hbmMask);
    const gdi::GdiObject<HBITMAP> colour(info.hbmColor);
    return BitmapSize(colour ? colour.Get() : mask.Get());
}

// A picture static takes the size of its picture unless it centres it in its own rectangle.
void FitToImage(HWND hwnd, SIZE size)
{
    const auto style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
    if ((style & SS_CENTERIMAGE) || size.cx <= 0 || size.cy <= 0)
        return;
    const int border = (style & SS_SUNKEN) ? 2 : 0;
    SetWindowPos(
        hwnd, nullptr, 0, 0, size.cx + border, size.cy + border, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

class Static : public ControlWindow<Static> {
public:
    using ControlWindow::ControlWindow;

    void OnDraw(HDC hdc, const RECT& client);
    // The bitmap the static deletes with itself, if any.
    HBITMAP OwnedImage() const { return m_ownedImage.Get(); }
    // Takes over the bitmap it shows from `bitmap`; false, leaving it there, when it shows
    // another or is gone.
    bool Adopt(gdi::GdiObject<HBITMAP>& bitmap);

private:
    bool Notifies() const { return (GetStyle() & SS_NOTIFY) != 0; }
    DWORD Type() const { return GetStyle() & SS_TYPEMASK; }

    UINT OnGetDlgCode() const { return DLGC_STATIC; }
    // Without SS_NOTIFY the mouse passes through to the window beneath.
    LRESULT OnNcHitTest(POINT) const { return Notifies() ? HTCLIENT : HTTRANSPARENT; }
    void OnLButtonDown(UINT, POINT);
    void OnLButtonDblClk(UINT, POINT);
    void OnEnable(BOOL bEnable);
    HICON OnSetIcon(HICON icon);
    HICON OnGetIcon() const { return m_icon; }
    HANDLE OnSetImage(UINT type, HANDLE image);
    HANDLE OnGetImage(UINT type) const;
    LRESULT OnSetText(LPCSTR);

public:
    // clang-format off
    using Messages = MessageMap<
        On<WM_GETDLGCODE,    &Static::OnGetDlgCode>,
        On<WM_NCHITTEST,     &Static::OnNcHitTest>,
        On<WM_LBUTTONDOWN,   &Static::OnLButtonDown>,
        On<WM_LBUTTONDBLCLK, &Static::OnLButtonDblClk>,
        On<WM_ENABLE,        &Static::OnEnable>,
        On<STM_SETICON,      &Static::OnSetIcon>,
        On<STM_GETICON,      &Static::OnGetIcon>,
        On<STM_SETIMAGE,     &Static::OnSetImage>,
        On<STM_GETIMAGE,     &Static::OnGetImage>,
        On<WM_SETTEXT,       &Static::OnSetText>,
        On<WM_SETFONT,       &Static::OnSetFont>,
        On<WM_GETFONT,       &Static::OnGetFont>,
        On<WM_ERASEBKGND,    &Static::OnEraseBkgnd>,
        On<WM_PAINT,         &Static::OnPaint>>;
    // clang-format on

private:
    void DrawOwnerDraw(HDC hdc, const RECT& rc);
    void DrawPicture(HDC hdc, const RECT& rc, DWORD style);

    HBITMAP m_image = nullptr;
    gdi::GdiObject<HBITMAP> m_ownedImage; // m_image when the dialog manager loaded it for the static
    HICON m_icon = nullptr; // the static does not own it, as with the bitmap
    SIZE m_iconSize {};
};

bool Static::Adopt(gdi::GdiObject<HBITMAP>& bitmap)
{
    if (IsDestroyed() || m_image != bitmap.Get())
        return false;
    m_ownedImage = std::move(bitmap);
    return true;
}

void Static::OnLButtonDown(UINT, POINT)
{
    if (Notifies())
        NotifyParent(STN_CLICKED);
}

void Static::OnLButtonDblClk(UINT, POINT)
{
    if (Notifies())
        NotifyParent(STN_DBLCLK);
}

void Static::OnEnable(BOOL bEnable)
{
    Invalidate();
    if (Notifies())
        NotifyParent(bEnable ? STN_ENABLE : STN_DISABLE);
}

HICON Static::OnSetIcon(HICON icon)
{
    const HICON old = m_icon;
    m_icon = icon;
    m_iconSize = IconSize(icon);
    if (Type() == SS_ICON)
        FitToImage(m_hwnd, m_iconSize);
    Invalidate();
    return old;
}

HANDLE Static::OnSetImage(UINT type, HANDLE image)
{
    if (type == IMAGE_ICON)
        return OnSetIcon(static_cast<HICON>(image));
    if (type != IMAGE_BITMAP)
        return nullptr;
    const HBITMAP old = m_image;
    m_image = static_cast<HBITMAP>(image);
    m_ownedImage.Detach(); // the old one goes to the caller, who deletes it
    if (Type() == SS_BITMAP && m_image)
        FitToImage(m_hwnd, BitmapSize(m_image));
    Invalidate();
    return old;
}

HANDLE Static::OnGetImage(UINT type) const
{
    if (type == IMAGE_ICON)
        return m_icon;
    return type == IMAGE_BITMAP ? m_image : nullptr;
}

LRESULT Static::OnSetText(LPCSTR)
{
    const LRESULT result = Default();
    Invalidate();
    return result;
}

void Static::DrawOwnerDraw(HDC hdc, const RECT& rc)
{
    SendDrawItem(ODT_STATIC, 0, IsEnabled() ? 0 : ODS_DISABLED, hdc, rc);
}

void Static::DrawPicture(HDC hdc, const RECT& rc, DWORD style)
{
    if ((style & SS_TYPEMASK) == SS_BITMAP) {
        if (style & SS_CENTERIMAGE) {
            DrawBitmapCentered(hdc, m_image, rc);
        } else {
            const SIZE size = BitmapSize(m_image);
            DrawBitmapCentered(hdc, m_image, RECT { rc.left, rc.top, rc.left + size.cx, rc.top + size.cy });
        }
        return;
    }
    if (!m_icon)
        return;
    // Drawn at its own size: top left, or centred with SS_CENTERIMAGE; clipped to the static.
    POINT at { rc.left, rc.top };
    if (style & SS_CENTERIMAGE)
        at = { rc.left + (gdi::Width(rc) - m_iconSize.cx) / 2,
            rc.top + (gdi::Height(rc) - m_iconSize.cy) / 2 };
    const gdi::ScopedSaveDC saved(hdc);
    IntersectClipRect(hdc, rc.left, rc.top, rc.right, rc.bottom);
    DrawIconEx(hdc, at.x, at.y, m_icon, 0, 0, 0, nullptr, DI_NORMAL);
}

void Static::OnDraw(HDC hdc, const RECT& client)
{
    const DWORD style = GetStyle();
    RECT rc = client;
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
        DrawOwnerDraw(hdc, rc);
        return;
    }
    HBRUSH background = ControlColor(hdc, WM_CTLCOLORSTATIC);
    if (IsDestroyed())
        return;
    FillRect(hdc, &rc, background);
    if ((style & SS_TYPEMASK) == SS_BITMAP || (style & SS_TYPEMASK) == SS_ICON)
        DrawPicture(hdc, rc, style);
    else
        DrawControlText(hdc, WindowText(m_hwnd), rc, TextFormat(style), IsEnabled());
}

} // namespace

void SetOwnedStaticBitmap(HWND hwnd, HBITMAP bitmap)
{
    gdi::GdiObject<HBITMAP> owned(bitmap);
    // Pinned across STM_SETIMAGE, which a subclass of the static sees first.
    const std::shared_ptr<Static> control = Static::Pin(hwnd);
    gdi::GdiObject<HBITMAP> handedBack(control ? control->OwnedImage() : nullptr);
    SendMessageA(hwnd, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap));
    handedBack.Reset(); // STM_SETIMAGE gave the static's earlier bitmap back
    if (control)
        control->Adopt(owned); // a bitmap the static does not show is deleted here
}

LRESULT CALLBACK StaticWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return Static::WindowProc(hwnd, msg, wParam, lParam);
}

} // namespace user
