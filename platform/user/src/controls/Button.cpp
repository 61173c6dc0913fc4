// The button class: push, default push, check boxes, radio buttons, group boxes, bitmap and
// owner-drawn buttons, with their check state, clicks and BN_CLICKED.
#include "controls/ControlClasses.h"
#include <platform/ControlKit.h>

#include <win32/Input.h>
#include <win32/Keyboard.h>
#include <win32/Painting.h>
#include <win32/SystemMetrics.h>

namespace user {

namespace {

struct ButtonState {
    HFONT font = nullptr;
    UINT check = BST_UNCHECKED;
    bool pushed = false; // drawn pressed: mouse held over it, or Space held
    bool focused = false;
    HBITMAP image = nullptr;
};

ControlStates<ButtonState> g_buttons;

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
    for (HWND prev = hwnd; prev && !(StyleOf(prev) & WS_GROUP);) {
        prev = GetWindow(prev, GW_HWNDPREV);
        if (prev)
            start = prev;
    }
    for (HWND sibling = start; sibling && GetParent(sibling) == parent;
         sibling = GetWindow(sibling, GW_HWNDNEXT)) {
        if (sibling != start && (StyleOf(sibling) & WS_GROUP))
            break;
        if (sibling != hwnd && KindOf(sibling) == BS_AUTORADIOBUTTON)
            SendMessageA(sibling, BM_SETCHECK, BST_UNCHECKED, 0);
    }
}

// A completed click: automatic kinds change their state first, then the parent hears of it.
void OnClicked(HWND hwnd)
{
    ButtonState* s = g_buttons.Find(hwnd);
    if (!s)
        return;
    switch (KindOf(hwnd)) {
    case BS_AUTOCHECKBOX:
        SendMessageA(hwnd, BM_SETCHECK, s->check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED, 0);
        break;
    case BS_AUTO3STATE:
        SendMessageA(hwnd, BM_SETCHECK, (s->check + 1) % 3, 0);
        break;
    case BS_AUTORADIOBUTTON:
        SendMessageA(hwnd, BM_SETCHECK, BST_CHECKED, 0);
        UncheckGroupSiblings(hwnd);
        break;
    }
    NotifyParent(hwnd, BN_CLICKED);
}

void SetPushed(HWND hwnd, ButtonState& s, bool pushed)
{
    if (s.pushed == pushed)
        return;
    s.pushed = pushed;
    InvalidateRect(hwnd, nullptr, FALSE);
}

void DrawFocus(HDC hdc, RECT rc)
{
    const COLORREF oldText = SetTextColor(hdc, RGB(0, 0, 0));
    const COLORREF oldBack = SetBkColor(hdc, RGB(255, 255, 255));
    DrawFocusRect(hdc, &rc);
    SetTextColor(hdc, oldText);
    SetBkColor(hdc, oldBack);
}

void PaintPush(HWND hwnd, HDC hdc, RECT rc, const ButtonState& s, DWORD style)
{
    ControlColor(hwnd, hdc, WM_CTLCOLORBTN);
    const bool sunken = s.pushed || ((style & BS_PUSHLIKE) && s.check == BST_CHECKED);
    if ((style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
        FrameRect(hdc, &rc, GetSysColorBrush(COLOR_WINDOWFRAME));
        rc = Inflate(rc, -1, -1);
    }
    FillSysColor(hdc, rc, COLOR_BTNFACE);
    if (s.pushed) {
        FrameRect(hdc, &rc, GetSysColorBrush(COLOR_BTNSHADOW));
    } else {
        RECT edge = rc;
        DrawEdge(hdc, &edge, sunken ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    }
    const RECT content = sunken ? Offset(rc, 1, 1) : rc;
    const bool enabled = IsWindowEnabled(hwnd) != FALSE;
    if ((style & BS_BITMAP) && s.image) {
        DrawBitmapCentered(hdc, s.image, Inflate(content, -2, -2));
    } else {
        SetTextColor(hdc, GetSysColor(COLOR_BTNTEXT));
        DrawControlText(hdc, WindowText(hwnd), content, DT_CENTER | DT_VCENTER | DT_SINGLELINE, enabled);
    }
    if (s.focused)
        DrawFocus(hdc, Inflate(rc, -3, -3));
}

void DrawCheckMark(HDC hdc, RECT box, COLORREF color)
{
    HPEN pen = CreatePen(PS_SOLID, 1, color);
    const HGDIOBJ old = SelectObject(hdc, pen);
    // Three strokes of a tick, each three pixels thick, as the classic check box has it.
    for (int dy = 0; dy < 3; ++dy) {
        MoveToEx(hdc, box.left + 3, box.top + 5 + dy, nullptr);
        LineTo(hdc, box.left + 5, box.top + 7 + dy);
        LineTo(hdc, box.left + 10, box.top + 2 + dy);
    }
    SelectObject(hdc, old);
    DeleteObject(pen);
}

void PaintCheckOrRadio(HWND hwnd, HDC hdc, RECT rc, const ButtonState& s, DWORD style)
{
    HBRUSH background = ControlColor(hwnd, hdc, WM_CTLCOLORSTATIC);
    FillRect(hdc, &rc, background);
    const bool enabled = IsWindowEnabled(hwnd) != FALSE;
    constexpr int kBox = 13;
    const bool leftText = (style & BS_LEFTTEXT) != 0;
    const int top = rc.top + (rc.bottom - rc.top - kBox) / 2;
    const int left = leftText ? rc.right - kBox : rc.left;
    RECT box { left, top, left + kBox, top + kBox };
    const bool grey = s.pushed || !enabled || s.check == BST_INDETERMINATE;
    if (IsRadio(style & BS_TYPEMASK)) {
        HBRUSH fill = GetSysColorBrush(s.pushed || !enabled ? COLOR_BTNFACE : COLOR_WINDOW);
        HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
        const HGDIOBJ oldBrush = SelectObject(hdc, fill);
        const HGDIOBJ oldPen = SelectObject(hdc, pen);
        Ellipse(hdc, box.left, box.top, box.right - 1, box.bottom - 1);
        if (s.check == BST_CHECKED) {
            SelectObject(hdc, GetSysColorBrush(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
            SelectObject(hdc, GetStockObject(NULL_PEN));
            Ellipse(hdc, box.left + 4, box.top + 4, box.left + 9, box.top + 9);
        }
        SelectObject(hdc, oldPen);
        SelectObject(hdc, oldBrush);
        DeleteObject(pen);
    } else {
        FillSysColor(hdc, box, grey ? COLOR_BTNFACE : COLOR_WINDOW);
        RECT edge = box;
        DrawEdge(hdc, &edge, EDGE_SUNKEN, BF_RECT);
        if (s.check != BST_UNCHECKED)
            DrawCheckMark(hdc, box,
                GetSysColor(s.check == BST_INDETERMINATE || !enabled ? COLOR_BTNSHADOW : COLOR_WINDOWTEXT));
    }
    RECT text = rc;
    if (leftText)
        text.right = box.left - 4;
    else
        text.left = box.right + 4;
    const std::string label = WindowText(hwnd);
    DrawControlText(hdc, label, text, DT_LEFT | DT_VCENTER | DT_SINGLELINE, enabled);
    if (s.focused && !label.empty()) {
        RECT extent = text;
        DrawTextA(hdc, label.c_str(), static_cast<int>(label.size()), &extent, DT_CALCRECT | DT_SINGLELINE);
        const int height = extent.bottom - extent.top;
        extent.top = rc.top + (rc.bottom - rc.top - height) / 2;
        extent.bottom = extent.top + height;
        DrawFocus(hdc, Inflate(extent, 1, 0));
    }
}

void PaintGroupBox(HWND hwnd, HDC hdc, RECT rc)
{
    HBRUSH background = ControlColor(hwnd, hdc, WM_CTLCOLORSTATIC);
    TEXTMETRICA tm {};
    GetTextMetricsA(hdc, &tm);
    RECT frame { rc.left, rc.top + tm.tmHeight / 2, rc.right, rc.bottom };
    DrawEdge(hdc, &frame, EDGE_ETCHED, BF_RECT);
    const std::string label = WindowText(hwnd);
    if (label.empty())
        return;
    RECT text { rc.left + 8, rc.top, rc.right - 8, rc.top + tm.tmHeight };
    DrawTextA(hdc, label.c_str(), static_cast<int>(label.size()), &text, DT_CALCRECT | DT_SINGLELINE);
    text = Inflate(text, 2, 0);
    FillRect(hdc, &text, background);
    DrawControlText(
        hdc, label, Inflate(text, -2, 0), DT_LEFT | DT_SINGLELINE, IsWindowEnabled(hwnd) != FALSE);
}

void PaintOwnerDraw(HWND hwnd, HDC hdc, RECT rc, const ButtonState& s)
{
    ControlColor(hwnd, hdc, WM_CTLCOLORBTN);
    DRAWITEMSTRUCT dis {};
    dis.CtlType = ODT_BUTTON;
    dis.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = (s.pushed ? ODS_SELECTED : 0) | (s.focused ? ODS_FOCUS : 0)
        | (IsWindowEnabled(hwnd) ? 0 : ODS_DISABLED);
    dis.hwndItem = hwnd;
    dis.hDC = hdc;
    dis.rcItem = rc;
    SendMessageA(GetParent(hwnd), WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
}

void OnPaint(HWND hwnd, const ButtonState& s)
{
    ControlPaint paint(hwnd, s.font);
    if (!paint.Dc())
        return;
    const DWORD style = StyleOf(hwnd);
    const DWORD kind = style & BS_TYPEMASK;
    if (kind == BS_OWNERDRAW)
        PaintOwnerDraw(hwnd, paint.Dc(), paint.Client(), s);
    else if (kind == BS_GROUPBOX)
        PaintGroupBox(hwnd, paint.Dc(), paint.Client());
    else if (IsPushKind(kind) || (style & BS_PUSHLIKE))
        PaintPush(hwnd, paint.Dc(), paint.Client(), s, style);
    else
        PaintCheckOrRadio(hwnd, paint.Dc(), paint.Client(), s, style);
}

LRESULT OnMessage(HWND hwnd, ButtonState& s, UINT msg, WPARAM wParam, LPARAM lParam)
{
    const DWORD kind = KindOf(hwnd);
    switch (msg) {
    case WM_GETDLGCODE:
        return DlgCodeOf(kind);
    case BM_GETCHECK:
        return IsCheckable(kind) ? s.check : BST_UNCHECKED;
    case BM_SETCHECK: {
        if (!IsCheckable(kind))
            return 0;
        const UINT check = wParam == BST_INDETERMINATE && (kind == BS_3STATE || kind == BS_AUTO3STATE)
            ? BST_INDETERMINATE
            : (wParam ? BST_CHECKED : BST_UNCHECKED);
        if (check != s.check) {
            s.check = check;
            InvalidateRect(hwnd, nullptr, FALSE);
        }
        return 0;
    }
    case BM_GETSTATE:
        return (IsCheckable(kind) ? s.check : 0) | (s.pushed ? BST_PUSHED : 0) | (s.focused ? BST_FOCUS : 0);
    case BM_SETSTATE:
        SetPushed(hwnd, s, wParam != 0);
        return 0;
    case BM_SETSTYLE: {
        const DWORD style = (StyleOf(hwnd) & ~BS_TYPEMASK) | (static_cast<DWORD>(wParam) & BS_TYPEMASK);
        SetWindowLongA(hwnd, GWL_STYLE, static_cast<LONG>(style));
        if (lParam)
            InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    }
    case BM_CLICK:
        if (IsWindowEnabled(hwnd))
            OnClicked(hwnd);
        return 0;
    case BM_SETIMAGE: {
        if (wParam != IMAGE_BITMAP)
            return 0;
        const HBITMAP old = s.image;
        s.image = reinterpret_cast<HBITMAP>(lParam);
        InvalidateRect(hwnd, nullptr, FALSE);
        return reinterpret_cast<LRESULT>(old);
    }
    case BM_GETIMAGE:
        return wParam == IMAGE_BITMAP ? reinterpret_cast<LRESULT>(s.image) : 0;
    case WM_LBUTTONDBLCLK:
        if (kind == BS_OWNERDRAW || IsRadio(kind) || (StyleOf(hwnd) & BS_NOTIFY)) {
            NotifyParent(hwnd, BN_DOUBLECLICKED);
            return 0;
        }
        [[fallthrough]];
    case WM_LBUTTONDOWN:
        if (kind == BS_GROUPBOX)
            return 0;
        SetCapture(hwnd);
        SetFocus(hwnd);
        if (g_buttons.Find(hwnd))
            SetPushed(hwnd, s, true);
        return 0;
    case WM_MOUSEMOVE:
        if (GetCapture() == hwnd) {
            RECT rc;
            GetClientRect(hwnd, &rc);
            SetPushed(hwnd, s, Contains(rc, PointOf(lParam)));
        }
        return 0;
    case WM_LBUTTONUP: {
        if (GetCapture() != hwnd)
            return 0;
        const bool click = s.pushed;
        SetPushed(hwnd, s, false);
        ReleaseCapture();
        if (click)
            OnClicked(hwnd);
        return 0;
    }
    case WM_CAPTURECHANGED:
        SetPushed(hwnd, s, false);
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_SPACE && kind != BS_GROUPBOX)
            SetPushed(hwnd, s, true);
        return 0;
    case WM_KEYUP:
        if (wParam == VK_SPACE && s.pushed) {
            SetPushed(hwnd, s, false);
            OnClicked(hwnd);
        }
        return 0;
    case WM_SETFOCUS:
        s.focused = true;
        InvalidateRect(hwnd, nullptr, FALSE);
        NoteFocusInDialog(hwnd);
        if (StyleOf(hwnd) & BS_NOTIFY)
            NotifyParent(hwnd, BN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        s.focused = false;
        SetPushed(hwnd, s, false);
        InvalidateRect(hwnd, nullptr, FALSE);
        if (GetCapture() == hwnd)
            ReleaseCapture();
        if (StyleOf(hwnd) & BS_NOTIFY)
            NotifyParent(hwnd, BN_KILLFOCUS);
        return 0;
    case WM_ENABLE:
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_SETTEXT: {
        const LRESULT result = DefWindowProcA(hwnd, msg, wParam, lParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        return result;
    }
    case WM_SETFONT:
    case WM_GETFONT:
        return AnswerFontMessage(hwnd, s.font, msg, wParam, lParam);
    case WM_ERASEBKGND:
        return 1; // painting covers the whole button
    case WM_PAINT:
        OnPaint(hwnd, s);
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

} // namespace

LRESULT CALLBACK ButtonWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
try {
    return g_buttons.Dispatch(hwnd, msg, wParam, lParam, OnMessage);
} catch (const std::bad_alloc&) {
    return 0;
}

} // namespace user
