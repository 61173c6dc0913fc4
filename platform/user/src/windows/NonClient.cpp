// Hit-testing the classic frame and tracking presses on its caption buttons.
#include "windows/NonClient.h"

#include <pravane/gdi/Rects.h>
#include <pravane/user/ModalLoop.h>
#include <win32/Input.h>
#include <win32/SystemMetrics.h>

#include "windows/MessageSources.h"

namespace user {

namespace {

// The caption button under a point in window coordinates, or 0.
LRESULT CaptionButtonAt(const CaptionLayout& caption, POINT pt)
{
    if (gdi::Contains(caption.closeButton, pt))
        return HTCLOSE;
    if (gdi::Contains(caption.maxButton, pt))
        return HTMAXBUTTON;
    if (gdi::Contains(caption.minButton, pt))
        return HTMINBUTTON;
    return 0;
}

// Draws the button pushed (or none, for 0) when the frame is next painted.
void ShowPushed(HWND hwnd, LRESULT hit)
{
    Window* w = FindWindowObject(hwnd);
    if (!w || w->pressedCaptionButton == hit)
        return;
    w->pressedCaptionButton = hit;
    if (IsReallyVisible(*w))
        w->frameNeeded = true;
}

// The press on a caption button: a modal loop that ends when the button goes up (or, in a
// headless run with nothing queued, when the loop goes idle without a script).
class CaptionButtonPress : public ModalLoop {
public:
    explicit CaptionButtonPress(HWND hwnd)
        : ModalLoop(ModalKind::Other, hwnd)
    {
    }
    void OnUnscriptedIdle() override { End(0); }
};

} // namespace

HICON CaptionIconOf(const Window& w)
{
    if (!CaptionShowsIcon(w.style, w.exStyle))
        return nullptr;
    return w.iconSmall ? w.iconSmall : w.iconBig;
}

CaptionLayout WindowCaption(const Window& w)
{
    return LayoutCaption(w.style, w.exStyle, gdi::Width(w.rcWindow), CaptionIconOf(w) != nullptr);
}

LRESULT HitTestFrame(const Window& w, POINT pt)
{
    const RECT rcWindow = WindowRectOnScreen(w);
    if (!gdi::Contains(rcWindow, pt))
        return HTNOWHERE;
    const RECT rcClient = ClientRectOnScreen(w);
    if (gdi::Contains(rcClient, pt))
        return HTCLIENT;
    if ((w.style & WS_VSCROLL) && pt.x >= rcClient.right
        && pt.x < rcClient.right + GetSystemMetrics(SM_CXVSCROLL) && pt.y >= rcClient.top
        && pt.y < rcClient.bottom)
        return HTVSCROLL;
    if ((w.style & WS_HSCROLL) && pt.y >= rcClient.bottom
        && pt.y < rcClient.bottom + GetSystemMetrics(SM_CYHSCROLL) && pt.x >= rcClient.left
        && pt.x < rcClient.right)
        return HTHSCROLL;
    const RECT insets = FrameInsets(w.style, w.exStyle, w.menu != nullptr);
    const RECT inner { rcWindow.left + insets.left, rcWindow.top + insets.left, rcWindow.right - insets.right,
        rcWindow.bottom - insets.bottom };
    if (w.style & WS_THICKFRAME) {
        const bool left = pt.x < inner.left, right = pt.x >= inner.right;
        const bool top = pt.y < inner.top && pt.y < rcWindow.top + insets.left;
        const bool bottom = pt.y >= inner.bottom;
        if (top)
            return left ? HTTOPLEFT : right ? HTTOPRIGHT : HTTOP;
        if (bottom)
            return left ? HTBOTTOMLEFT : right ? HTBOTTOMRIGHT : HTBOTTOM;
        if (left)
            return HTLEFT;
        if (right)
            return HTRIGHT;
    }
    if (HasCaption(w.style)) {
        const CaptionLayout caption = WindowCaption(w);
        const POINT local { pt.x - rcWindow.left, pt.y - rcWindow.top };
        // The line under the strip belongs to the caption too.
        if (local.y >= caption.strip.top && local.y <= caption.strip.bottom) {
            if (const LRESULT button = CaptionButtonAt(caption, local))
                return button;
            if ((w.style & WS_SYSMENU) && local.x < caption.strip.left + GetSystemMetrics(SM_CXSIZE))
                return HTSYSMENU;
            return HTCAPTION;
        }
    }
    if (w.menu
        && gdi::Contains(MenuBarRect(w.style, w.exStyle, gdi::Width(rcWindow)),
            POINT { pt.x - rcWindow.left, pt.y - rcWindow.top }))
        return HTMENU;
    return HTBORDER;
}

UINT CaptionButtonCommand(const Window& w, LRESULT hit)
{
    const CaptionLayout caption = WindowCaption(w);
    switch (hit) {
    case HTCLOSE:
        return gdi::IsEmpty(caption.closeButton) ? 0 : SC_CLOSE;
    case HTMAXBUTTON:
        if (gdi::IsEmpty(caption.maxButton) || !caption.maxEnabled)
            return 0;
        return w.maximized ? SC_RESTORE : SC_MAXIMIZE;
    case HTMINBUTTON:
        if (gdi::IsEmpty(caption.minButton) || !caption.minEnabled)
            return 0;
        return w.minimized ? SC_RESTORE : SC_MINIMIZE;
    }
    return 0;
}

void TrackCaptionButton(HWND hwnd, LRESULT hit)
{
    const Window* w = FindWindowObject(hwnd);
    if (!w || !CaptionButtonCommand(*w, hit))
        return;
    CaptionButtonPress press(hwnd);
    SetCapture(hwnd);
    ShowPushed(hwnd, hit);
    bool releasedOver = false;
    POINT releasedAt {};
    while (!press.Ended() && GetCapture() == hwnd) {
        MSG m;
        if (!PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            if (!RunIdleHook())
                break;
            continue;
        }
        if (m.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(m.wParam));
            break;
        }
        if (!(w = FindWindowObject(hwnd)))
            return;
        if (m.hwnd == hwnd && (m.message == WM_MOUSEMOVE || m.message == WM_LBUTTONUP)) {
            const RECT frame = WindowRectOnScreen(*w);
            const bool over
                = CaptionButtonAt(WindowCaption(*w), POINT { m.pt.x - frame.left, m.pt.y - frame.top })
                == hit;
            if (m.message == WM_LBUTTONUP) {
                releasedOver = over;
                releasedAt = m.pt;
                break;
            }
            ShowPushed(hwnd, over ? hit : 0);
            continue;
        }
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
    if (GetCapture() == hwnd)
        ReleaseCapture();
    ShowPushed(hwnd, 0);
    // The window may have changed while the button was down (maximised by a key, say): the
    // command is the one the button gives now.
    w = FindWindowObject(hwnd);
    const UINT command = (releasedOver && w) ? CaptionButtonCommand(*w, hit) : 0;
    if (command)
        SendMessageA(hwnd, WM_SYSCOMMAND, command, MAKELPARAM(releasedAt.x, releasedAt.y));
}

} // namespace user
