// The button class: push, default push, check boxes, radio buttons, group boxes, bitmap and
// owner-drawn buttons, with their check state, clicks and BN_CLICKED.
#include "controls/ControlClasses.h"

#include <platform/ControlWindow.h>

#include <pravane/gdi/Guards.h>
#include <pravane/gdi/Rects.h>
#include <win32/Input.h>
#include <win32/Keyboard.h>
#include <win32/Painting.h>
#include <win32/SystemMetrics.h>

#include <algorithm>

namespace user {

namespace {

// Implements the button window class in its various kinds. ButtonWndProc passes messages to
// Button::WindowProc, and the Messages map names the handler for each. Mouse and keyboard handlers
// steer m_pushed through SetPushed, and a completed press ends in Clicked, which updates the check
// state and then notifies the parent. State changes do not draw; they invalidate, and OnDraw picks
// a painter by style. Calls that reach other windows can destroy this one, which is why several
// handlers and painters test IsDestroyed afterwards.
DWORD StyleOf(HWND hwnd)
{
    return static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
}
DWORD KindOf(HWND hwnd)
{
    return StyleOf(hwnd) & BS_TYPEMASK;
}

bool IsCheckable(DWORD kind)
{
    switch (kind) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_RADIOBUTTON:
    case BS_3STATE:
    case BS_AUTO3STATE:
    case BS_AUTORADIOBUTTON:
        return true;
    }
    return false;
}
bool IsRadio(DWORD kind)
{
    return kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON;
}
bool IsPushKind(DWORD kind)
{
    return kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON;
}

// Tells the dialog manager how to treat the button. The two push kinds report whether they are the
// default, a group box passes as static, and check boxes and owner-drawn buttons get the bare
// DLGC_BUTTON.
UINT DlgCodeOf(DWORD kind)
{
    switch (kind) {
    case BS_PUSHBUTTON:
        return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    case BS_DEFPUSHBUTTON:
        return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
        return DLGC_BUTTON | DLGC_RADIOBUTTON;
    case BS_GROUPBOX:
        return DLGC_STATIC;
    }
    return DLGC_BUTTON;
}

// Unchecks the other automatic radio buttons of the button's group.
void UncheckGroupSiblings(HWND hwnd)
{
    const HWND parent = GetParent(hwnd);
    HWND start = hwnd;
    // Walks back to the control that opens the group: the nearest one with WS_GROUP, counting the
    // button itself, or the first sibling if none has it.
    for (HWND prev = hwnd; prev && !(StyleOf(prev) & WS_GROUP);) {
        prev = GetWindow(prev, GW_HWNDPREV);
        if (prev)
            start = prev;
    }
    for (HWND sibling = start; sibling && GetParent(sibling) == parent;
         sibling = GetWindow(sibling, GW_HWNDNEXT)) {
        // The next WS_GROUP opens another group and ends the walk; start is exempt because it may
        // carry the style itself.
        if (sibling != start && (StyleOf(sibling) & WS_GROUP))
            break;
        // Plain BS_RADIOBUTTON siblings are left alone, as their state is up to the parent.
        if (sibling != hwnd && KindOf(sibling) == BS_AUTORADIOBUTTON)
            SendMessageA(sibling, BM_SETCHECK, BST_UNCHECKED, 0);
    }
}

// DrawFocusRect depends on the DC's text and background colours, so black and white are set for it
// and the previous pair is restored.
void DrawFocus(HDC hdc, RECT rc)
{
    const COLORREF oldText = SetTextColor(hdc, RGB(0, 0, 0));
    const COLORREF oldBack = SetBkColor(hdc, RGB(255, 255, 255));
    DrawFocusRect(hdc, &rc);
    SetTextColor(hdc, oldText);
    SetBkColor(hdc, oldBack);
}

// State of one button window. The kind is read from the window style each time and not cached, so
// a style change takes effect at the next message or paint.
class Button : public ControlWindow<Button> {
public:
    using ControlWindow::ControlWindow;

    void OnDraw(HDC hdc, const RECT& client);

private:
    DWORD Kind() const { return GetStyle() & BS_TYPEMASK; }
    bool Notifies() const { return (GetStyle() & BS_NOTIFY) != 0; }

    UINT OnGetDlgCode() const { return DlgCodeOf(Kind()); }
    UINT OnGetCheck() const { return IsCheckable(Kind()) ? m_check : BST_UNCHECKED; }
    void OnSetCheck(UINT check);
    UINT OnGetState() const;
    void OnSetState(BOOL pushed) { SetPushed(pushed != FALSE); }
    void OnSetStyle(DWORD style, BOOL bRedraw);
    void OnClick();
    HBITMAP OnSetImage(UINT type, HBITMAP image);
    HBITMAP OnGetImage(UINT type) const { return type == IMAGE_BITMAP ? m_image : nullptr; }
    void OnLButtonDown(UINT, POINT);
    void OnLButtonDblClk(UINT nFlags, POINT pt);
    void OnMouseMove(UINT, POINT pt);
    void OnLButtonUp(UINT, POINT);
    // Losing the capture cancels a press without a click.
    void OnCaptureChanged(HWND) { SetPushed(false); }
    // A group box lets the mouse through to the controls it frames.
    LRESULT OnNcHitTest(POINT pt) const
    {
        return Kind() == BS_GROUPBOX ? HTTRANSPARENT
                                     : DefWindowProcA(m_hwnd, WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y));
    }
    void OnKeyDown(UINT vk, UINT, UINT);
    void OnKeyUp(UINT vk, UINT, UINT);
    void OnSetFocus(HWND hwndOld);
    void OnKillFocus(HWND hwndNew);
    LRESULT OnSetText(LPCSTR);

public:
    // clang-format off
    using Messages = MessageMap<
        On<WM_GETDLGCODE,     &Button::OnGetDlgCode>,
        On<BM_GETCHECK,       &Button::OnGetCheck>,
        On<BM_SETCHECK,       &Button::OnSetCheck>,
        On<BM_GETSTATE,       &Button::OnGetState>,
        On<BM_SETSTATE,       &Button::OnSetState>,
        On<BM_SETSTYLE,       &Button::OnSetStyle>,
        On<BM_CLICK,          &Button::OnClick>,
        On<BM_SETIMAGE,       &Button::OnSetImage>,
        On<BM_GETIMAGE,       &Button::OnGetImage>,
        On<WM_NCHITTEST,      &Button::OnNcHitTest>,
        On<WM_LBUTTONDOWN,    &Button::OnLButtonDown>,
        On<WM_LBUTTONDBLCLK,  &Button::OnLButtonDblClk>,
        On<WM_MOUSEMOVE,      &Button::OnMouseMove>,
        On<WM_LBUTTONUP,      &Button::OnLButtonUp>,
        On<WM_CAPTURECHANGED, &Button::OnCaptureChanged>,
        On<WM_KEYDOWN,        &Button::OnKeyDown>,
        On<WM_KEYUP,          &Button::OnKeyUp>,
        On<WM_SETFOCUS,       &Button::OnSetFocus>,
        On<WM_KILLFOCUS,      &Button::OnKillFocus>,
        On<WM_ENABLE,         &Button::OnEnable>,
        On<WM_SETTEXT,        &Button::OnSetText>,
        On<WM_SETFONT,        &Button::OnSetFont>,
        On<WM_GETFONT,        &Button::OnGetFont>,
        On<WM_ERASEBKGND,     &Button::OnEraseBkgnd>,
        On<WM_PAINT,          &Button::OnPaint>>;
    // clang-format on

private:
    // A completed click: automatic kinds change their state first, then the parent hears of it.
    void Clicked();
    void SetPushed(bool pushed);
    void DrawPush(HDC hdc, RECT rc);
    void DrawCheckOrRadio(HDC hdc, const RECT& rc);
    void DrawGroupBox(HDC hdc, const RECT& rc);
    void DrawOwnerDraw(HDC hdc, const RECT& rc);

    UINT m_check = BST_UNCHECKED;
    bool m_pushed = false; // drawn pressed: mouse held over it, or Space held
    HBITMAP m_image = nullptr;
};

void Button::Clicked()
{
    switch (Kind()) {
    case BS_AUTOCHECKBOX:
        // The change goes through the window as a message, so code that subclasses the button sees
        // it too.
        SendMessageA(m_hwnd, BM_SETCHECK, m_check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED, 0);
        break;
    case BS_AUTO3STATE:
        // Cycles 0, 1, 2, 0: unchecked, checked, indeterminate and back.
        SendMessageA(m_hwnd, BM_SETCHECK, (m_check + 1) % 3, 0);
        break;
    case BS_AUTORADIOBUTTON:
        SendMessageA(m_hwnd, BM_SETCHECK, BST_CHECKED, 0);
        UncheckGroupSiblings(m_hwnd);
        break;
    }
    // Kinds that are not automatic arrive here with their check state unchanged; the parent has to
    // set it.
    NotifyParent(BN_CLICKED);
}

void Button::SetPushed(bool pushed)
{
    // An unchanged state returns early, so mouse moves inside a held button and repeated key-downs
    // cause no repaint.
    if (m_pushed == pushed)
        return;
    m_pushed = pushed;
    Invalidate(FALSE);
}

void Button::OnSetCheck(UINT check)
{
    const DWORD kind = Kind();
    if (!IsCheckable(kind))
        return;
    // Indeterminate is accepted for the three-state kinds alone; for a two-state kind the value 2
    // counts as nonzero and becomes checked.
    const UINT state = check == BST_INDETERMINATE && (kind == BS_3STATE || kind == BS_AUTO3STATE)
        ? BST_INDETERMINATE
        : (check ? BST_CHECKED : BST_UNCHECKED);
    if (state != m_check) {
        m_check = state;
        Invalidate(FALSE);
    }
}

UINT Button::OnGetState() const
{
    return (IsCheckable(Kind()) ? m_check : 0) | (m_pushed ? BST_PUSHED : 0) | (m_focused ? BST_FOCUS : 0);
}

void Button::OnSetStyle(DWORD style, BOOL bRedraw)
{
    // Swaps just the type bits. Flags such as BS_NOTIFY or BS_LEFTTEXT in the given style are
    // ignored and the window keeps its own.
    SetWindowLongA(m_hwnd, GWL_STYLE, static_cast<LONG>((GetStyle() & ~BS_TYPEMASK) | (style & BS_TYPEMASK)));
    if (bRedraw)
        Invalidate(FALSE);
}

void Button::OnClick()
{
    if (IsEnabled())
        Clicked();
}

HBITMAP Button::OnSetImage(UINT type, HBITMAP image)
{
    if (type != IMAGE_BITMAP)
        return nullptr;
    // The previous bitmap is handed back and neither one is deleted, so both handles stay the
    // caller's to free.
    const HBITMAP old = m_image;
    m_image = image;
    Invalidate(FALSE);
    return old;
}

void Button::OnLButtonDown(UINT, POINT)
{
    if (Kind() == BS_GROUPBOX)
        return;
    // Capture makes the release arrive here even when the pointer has left the button. SetFocus
    // runs handlers of other windows, which may destroy this one, hence the test before the state
    // is touched.
    SetCapture(m_hwnd);
    SetFocus(m_hwnd);
    if (!IsDestroyed())
        SetPushed(true);
}

void Button::OnLButtonDblClk(UINT nFlags, POINT pt)
{
    const DWORD kind = Kind();
    // These kinds report the second press of a double click with its own code and do not go down.
    // The others treat it as a fresh press, so quick clicking counts every click.
    if (kind == BS_OWNERDRAW || IsRadio(kind) || Notifies())
        NotifyParent(BN_DOUBLECLICKED);
    else
        OnLButtonDown(nFlags, pt);
}

void Button::OnMouseMove(UINT, POINT pt)
{
    // While the mouse is captured the pressed look follows the pointer: dragging out lifts the
    // button, and coming back presses it again.
    if (GetCapture() == m_hwnd)
        SetPushed(Contains(ClientRect(), pt));
}

void Button::OnLButtonUp(UINT, POINT)
{
    if (GetCapture() != m_hwnd)
        return;
    // Saved first, since SetPushed and the capture change brought on by ReleaseCapture both clear
    // the state. A release outside the button finds it false and makes no click.
    const bool click = m_pushed;
    SetPushed(false);
    ReleaseCapture();
    if (click && !IsDestroyed())
        Clicked();
}

void Button::OnKeyDown(UINT vk, UINT, UINT)
{
    if (vk == VK_SPACE && Kind() != BS_GROUPBOX)
        SetPushed(true);
}

void Button::OnKeyUp(UINT vk, UINT, UINT)
{
    // Without m_pushed there is no click: a Space that went down in another window and comes up
    // here does not count.
    if (vk == VK_SPACE && m_pushed) {
        SetPushed(false);
        Clicked();
    } else {
        Default(); // the Menu key asks for a context menu
    }
}

void Button::OnSetFocus(HWND hwndOld)
{
    ControlWindow::OnSetFocus(hwndOld);
    if (Notifies())
        NotifyParent(BN_SETFOCUS);
}

void Button::OnKillFocus(HWND hwndNew)
{
    ControlWindow::OnKillFocus(hwndNew);
    // Moving the focus away drops a press in progress, by mouse or by Space, without a click.
    SetPushed(false);
    if (GetCapture() == m_hwnd)
        ReleaseCapture();
    if (Notifies())
        NotifyParent(BN_KILLFOCUS);
}

LRESULT Button::OnSetText(LPCSTR)
{
    const LRESULT result = Default();
    Invalidate();
    return result;
}

void Button::DrawPush(HDC hdc, RECT rc)
{
    // The returned brush is not used, as the face is filled with COLOR_BTNFACE below. The parent
    // can be asked for colours here and may destroy the window, so the test comes before its style
    // is read.
    ControlColor(hdc, WM_CTLCOLORBTN);
    if (IsDestroyed())
        return;
    const DWORD style = GetStyle();
    // Covers a held button and a checked push-like one. The held one gets a flat shadow frame, the
    // checked one a sunken edge, and in both the content moves one pixel right and down.
    const bool sunken = m_pushed || ((style & BS_PUSHLIKE) && m_check == BST_CHECKED);
    if ((style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
        FrameRect(hdc, &rc, GetSysColorBrush(COLOR_WINDOWFRAME));
        rc = Inflate(rc, -1, -1);
    }
    FillSysColor(hdc, rc, COLOR_BTNFACE);
    if (m_pushed) {
        FrameRect(hdc, &rc, GetSysColorBrush(COLOR_BTNSHADOW));
    } else {
        RECT edge = rc;
        DrawEdge(hdc, &edge, sunken ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    }
    const RECT content = sunken ? Offset(rc, 1, 1) : rc;
    if ((style & BS_BITMAP) && m_image) {
        DrawBitmapCentered(hdc, m_image, Inflate(content, -2, -2));
    } else {
        SetTextColor(hdc, GetSysColor(COLOR_BTNTEXT));
        DrawControlText(
            hdc, WindowText(m_hwnd), content, DT_CENTER | DT_VCENTER | DT_SINGLELINE, IsEnabled());
    }
    if (m_focused)
        DrawFocus(hdc, Inflate(rc, -3, -3));
}

void Button::DrawCheckOrRadio(HDC hdc, const RECT& rc)
{
    HBRUSH background = ControlColor(hdc, WM_CTLCOLORSTATIC);
    if (IsDestroyed())
        return;
    FillRect(hdc, &rc, background);
    const DWORD style = GetStyle();
    const bool enabled = IsEnabled();
    constexpr int kBox = 13;
    const bool leftText = (style & BS_LEFTTEXT) != 0;
    // Centres the 13 pixel box: in a control 21 high it starts 4 below the top.
    const int top = rc.top + (gdi::Height(rc) - kBox) / 2;
    const int left = leftText ? rc.right - kBox : rc.left;
    RECT box { left, top, left + kBox, top + kBox };
    const bool grey = m_pushed || !enabled || m_check == BST_INDETERMINATE;
    if (IsRadio(style & BS_TYPEMASK)) {
        // Locals are destroyed in reverse order, so the selections end before the pen does; a pen
        // must not be deleted while a DC still holds it.
        const gdi::GdiObject<HPEN> pen(CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW)));
        const gdi::ScopedSelect ring(hdc, pen);
        const gdi::ScopedSelect fill(
            hdc, GetSysColorBrush(m_pushed || !enabled ? COLOR_BTNFACE : COLOR_WINDOW));
        Ellipse(hdc, box.left, box.top, box.right - 1, box.bottom - 1);
        if (m_check == BST_CHECKED) {
            const gdi::ScopedSelect dot(hdc, GetSysColorBrush(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
            const gdi::ScopedSelect noOutline(hdc, GetStockObject(NULL_PEN));
            Ellipse(hdc, box.left + 4, box.top + 4, box.left + 9, box.top + 9);
        }
    } else {
        FillSysColor(hdc, box, grey ? COLOR_BTNFACE : COLOR_WINDOW);
        RECT edge = box;
        DrawEdge(hdc, &edge, EDGE_SUNKEN, BF_RECT);
        if (m_check != BST_UNCHECKED)
            DrawCheckMark(hdc, box,
                GetSysColor(m_check == BST_INDETERMINATE || !enabled ? COLOR_BTNSHADOW : COLOR_WINDOWTEXT));
    }
    RECT text = rc;
    if (leftText)
        text.right = box.left - 4;
    else
        text.left = box.right + 4;
    const std::string label = WindowText(m_hwnd);
    // A multiline label wraps at word breaks; either kind is centred as a block beside the box.
    const UINT lines = (style & BS_MULTILINE) ? DT_WORDBREAK : DT_SINGLELINE;
    // DT_CALCRECT measures and draws nothing. The height is capped at that of the control and then
    // centred: 26 pixels of text in a height of 40 start at 7. The text is drawn in the full
    // width, while the focus rectangle follows the measured one.
    RECT extent = text;
    DrawTextA(hdc, label.c_str(), static_cast<int>(label.size()), &extent, DT_CALCRECT | lines);
    const int height = std::min(gdi::Height(extent), gdi::Height(rc));
    extent.top = rc.top + (gdi::Height(rc) - height) / 2;
    extent.bottom = extent.top + height;
    extent.right = std::min(extent.right, text.right);
    DrawControlText(
        hdc, label, { text.left, extent.top, text.right, extent.bottom }, DT_LEFT | lines, enabled);
    if (m_focused && !label.empty())
        DrawFocus(hdc, Inflate(extent, 1, 0));
}

void Button::DrawGroupBox(HDC hdc, const RECT& rc)
{
    HBRUSH background = ControlColor(hdc, WM_CTLCOLORSTATIC);
    if (IsDestroyed())
        return;
    TEXTMETRICA tm {};
    GetTextMetricsA(hdc, &tm);
    // The frame starts half a text line down, so its top edge runs through the middle of the
    // label.
    RECT frame { rc.left, rc.top + tm.tmHeight / 2, rc.right, rc.bottom };
    DrawEdge(hdc, &frame, EDGE_ETCHED, BF_RECT);
    const std::string label = WindowText(m_hwnd);
    if (label.empty())
        return;
    RECT text { rc.left + 8, rc.top, rc.right - 8, rc.top + tm.tmHeight };
    DrawTextA(hdc, label.c_str(), static_cast<int>(label.size()), &text, DT_CALCRECT | DT_SINGLELINE);
    // Two extra pixels a side are filled with the background, which cuts the gap in the frame
    // line; the frame therefore has to be drawn before this.
    text = Inflate(text, 2, 0);
    FillRect(hdc, &text, background);
    DrawControlText(hdc, label, Inflate(text, -2, 0), DT_LEFT | DT_SINGLELINE, IsEnabled());
}

void Button::DrawOwnerDraw(HDC hdc, const RECT& rc)
{
    ControlColor(hdc, WM_CTLCOLORBTN);
    if (IsDestroyed())
        return;
    SendDrawItem(ODT_BUTTON, 0,
        (m_pushed ? ODS_SELECTED : 0) | (m_focused ? ODS_FOCUS : 0) | (IsEnabled() ? 0 : ODS_DISABLED), hdc,
        rc);
}

void Button::OnDraw(HDC hdc, const RECT& client)
{
    const DWORD style = GetStyle();
    const DWORD kind = style & BS_TYPEMASK;
    // The order matters: owner draw and group box win over BS_PUSHLIKE. A check box or radio
    // button with that flag is painted as a push button but still clicks according to its kind.
    if (kind == BS_OWNERDRAW)
        DrawOwnerDraw(hdc, client);
    else if (kind == BS_GROUPBOX)
        DrawGroupBox(hdc, client);
    else if (IsPushKind(kind) || (style & BS_PUSHLIKE))
        DrawPush(hdc, client);
    else
        DrawCheckOrRadio(hdc, client);
}

} // namespace

LRESULT CALLBACK ButtonWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return Button::WindowProc(hwnd, msg, wParam, lParam);
}

} // namespace user
