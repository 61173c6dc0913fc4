// The toolbar control: buttons drawn from bitmap strips, separators, check and check-group
// buttons, their states, clicks as WM_COMMAND to the parent, and tooltips for the buttons.
#include "CommonControls.h"

#include <platform/ControlKit.h>

#include <win32/CommCtrl.h>
#include <win32/Input.h>
#include <win32/SystemMetrics.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace comctl {

using namespace user;

namespace {

constexpr int kSeparatorWidth = 8;
constexpr int kTopMargin = 2;

struct Strip {
    HBITMAP bitmap = nullptr;
    int first = 0; // the image index of the strip's first picture
    int count = 0;
    bool owned = false; // loaded by the toolbar from a module, deleted with it
};

struct ToolButton {
    int image = 0;
    int command = 0;
    BYTE state = TBSTATE_ENABLED;
    BYTE style = TBSTYLE_BUTTON;
    DWORD_PTR data = 0;
    INT_PTR string = 0;
    int width = 0; // a separator's width, or a width set through TB_SETBUTTONINFO
};

struct ToolBarState {
    std::vector<ToolButton> buttons;
    std::vector<Strip> strips;
    int images = 0;
    SIZE bitmapSize { 16, 15 };
    SIZE buttonSize { 23, 22 };
    HWND notify = nullptr; // the window that receives commands (TB_SETPARENT)
    HWND tooltips = nullptr;
    int pressed = -1; // the index held down with the mouse
    bool pressedInside = false;

    ToolBarState() = default;
    ToolBarState(const ToolBarState&) = delete;
    ToolBarState& operator=(const ToolBarState&) = delete;
    ~ToolBarState()
    {
        for (const Strip& strip : strips)
            if (strip.owned)
                DeleteObject(strip.bitmap);
    }
};

ControlStates<ToolBarState> g_toolbars;

int IndexOfCommand(const ToolBarState& s, int command)
{
    for (size_t i = 0; i < s.buttons.size(); ++i)
        if (s.buttons[i].command == command && !(s.buttons[i].style & TBSTYLE_SEP))
            return static_cast<int>(i);
    return -1;
}

RECT ButtonRect(const ToolBarState& s, int index)
{
    int x = 0;
    for (int i = 0; i <= index; ++i) {
        const ToolButton& b = s.buttons[static_cast<size_t>(i)];
        if (b.state & TBSTATE_HIDDEN) {
            if (i == index)
                return { x, kTopMargin, x, kTopMargin };
            continue;
        }
        const int width = (b.style & TBSTYLE_SEP) ? (b.image > 0 ? b.image : kSeparatorWidth)
                                                  : (b.width > 0 ? b.width : s.buttonSize.cx);
        if (i == index)
            return { x, kTopMargin, x + width, kTopMargin + s.buttonSize.cy };
        x += width;
    }
    return {};
}

int ButtonAt(const ToolBarState& s, POINT pt)
{
    for (size_t i = 0; i < s.buttons.size(); ++i)
        if (!(s.buttons[i].style & TBSTYLE_SEP) && Contains(ButtonRect(s, static_cast<int>(i)), pt))
            return static_cast<int>(i);
    return -1;
}

HWND NotifyTarget(HWND hwnd, const ToolBarState& s)
{
    return s.notify ? s.notify : GetParent(hwnd);
}

void SyncTools(HWND hwnd, const ToolBarState& s)
{
    if (!s.tooltips)
        return;
    for (size_t i = 0; i < s.buttons.size(); ++i) {
        const ToolButton& b = s.buttons[i];
        if (b.style & TBSTYLE_SEP)
            continue;
        TOOLINFOA info {};
        info.cbSize = sizeof info;
        info.hwnd = hwnd;
        info.uId = static_cast<UINT_PTR>(b.command);
        info.rect = ButtonRect(s, static_cast<int>(i));
        info.lpszText = LPSTR_TEXTCALLBACKA;
        SendMessageA(s.tooltips, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&info));
    }
}

void DrawImage(HDC hdc, const ToolBarState& s, int image, RECT box, bool enabled)
{
    for (const Strip& strip : s.strips) {
        if (image < strip.first || image >= strip.first + strip.count)
            continue;
        HDC source = CreateCompatibleDC(hdc);
        const HGDIOBJ old = SelectObject(source, strip.bitmap);
        const int x = box.left + (box.right - box.left - s.bitmapSize.cx) / 2;
        const int y = box.top + (box.bottom - box.top - s.bitmapSize.cy) / 2;
        const int sourceX = (image - strip.first) * s.bitmapSize.cx;
        if (enabled) {
            BitBlt(hdc, x, y, s.bitmapSize.cx, s.bitmapSize.cy, source, sourceX, 0, SRCCOPY);
        } else {
            // Disabled pictures are etched: dark pixels become a shadow over a highlight.
            const COLORREF face = GetSysColor(COLOR_BTNFACE);
            for (int py = 0; py < s.bitmapSize.cy; ++py)
                for (int px = 0; px < s.bitmapSize.cx; ++px) {
                    const COLORREF c = GetPixel(source, sourceX + px, py);
                    const int luma = (GetRValue(c) * 30 + GetGValue(c) * 59 + GetBValue(c) * 11) / 100;
                    if (c == face || luma >= 192)
                        continue;
                    SetPixelV(hdc, x + px + 1, y + py + 1, GetSysColor(COLOR_BTNHIGHLIGHT));
                    SetPixelV(hdc, x + px, y + py, GetSysColor(COLOR_BTNSHADOW));
                }
        }
        SelectObject(source, old);
        DeleteDC(source);
        return;
    }
}

void OnPaint(HWND hwnd, const ToolBarState& s)
{
    ControlPaint paint(hwnd, nullptr);
    HDC hdc = paint.Dc();
    if (!hdc)
        return;
    FillSysColor(hdc, paint.Client(), COLOR_BTNFACE);
    for (size_t i = 0; i < s.buttons.size(); ++i) {
        const ToolButton& b = s.buttons[i];
        if ((b.style & TBSTYLE_SEP) || (b.state & TBSTATE_HIDDEN))
            continue;
        const RECT rc = ButtonRect(s, static_cast<int>(i));
        const bool down = (b.state & (TBSTATE_PRESSED | TBSTATE_CHECKED))
            || (s.pressed == static_cast<int>(i) && s.pressedInside);
        FillSysColor(hdc, rc, COLOR_BTNFACE);
        RECT edge = rc;
        DrawEdge(hdc, &edge, down ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
        if ((b.state & TBSTATE_CHECKED) && !(s.pressed == static_cast<int>(i)))
            FillSysColor(hdc, Inflate(rc, -2, -2), COLOR_3DLIGHT);
        DrawImage(hdc, s, b.image, down ? Offset(rc, 1, 1) : rc, (b.state & TBSTATE_ENABLED) != 0);
    }
}

void Clicked(HWND hwnd, ToolBarState& s, int index)
{
    ToolButton& b = s.buttons[static_cast<size_t>(index)];
    if (b.style & TBSTYLE_CHECK) {
        if ((b.style & TBSTYLE_GROUP) == TBSTYLE_GROUP) {
            // A check group: the clicked button stays down and its neighbours in the group rise.
            for (int dir : { -1, 1 })
                for (int i = index + dir; i >= 0 && i < static_cast<int>(s.buttons.size()); i += dir) {
                    ToolButton& other = s.buttons[static_cast<size_t>(i)];
                    if ((other.style & TBSTYLE_SEP) || !(other.style & TBSTYLE_GROUP))
                        break;
                    other.state &= static_cast<BYTE>(~TBSTATE_CHECKED);
                }
            b.state |= TBSTATE_CHECKED;
        } else {
            b.state ^= TBSTATE_CHECKED;
        }
    }
    InvalidateRect(hwnd, nullptr, FALSE);
    SendMessageA(
        NotifyTarget(hwnd, s), WM_COMMAND, MAKEWPARAM(b.command, BN_CLICKED), reinterpret_cast<LPARAM>(hwnd));
}

bool SetStateBit(HWND hwnd, ToolBarState& s, int command, BYTE bit, bool on)
{
    const int index = IndexOfCommand(s, command);
    if (index < 0)
        return false;
    BYTE& state = s.buttons[static_cast<size_t>(index)].state;
    state = on ? static_cast<BYTE>(state | bit) : static_cast<BYTE>(state & ~bit);
    InvalidateRect(hwnd, nullptr, FALSE);
    return true;
}

bool HasState(const ToolBarState& s, int command, BYTE bit)
{
    const int index = IndexOfCommand(s, command);
    return index >= 0 && (s.buttons[static_cast<size_t>(index)].state & bit);
}

ToolButton FromTbButton(const TBBUTTON& tb)
{
    return ToolButton { tb.iBitmap, tb.idCommand, tb.fsState, tb.fsStyle, tb.dwData, tb.iString, 0 };
}

LRESULT OnButtonInfo(HWND hwnd, ToolBarState& s, int command, TBBUTTONINFOA* info, bool set)
{
    if (!info || info->cbSize != sizeof(TBBUTTONINFOA))
        return -1;
    const int index = IndexOfCommand(s, command);
    if (index < 0)
        return -1;
    ToolButton& b = s.buttons[static_cast<size_t>(index)];
    if (set) {
        if (info->dwMask & TBIF_IMAGE)
            b.image = info->iImage;
        if (info->dwMask & TBIF_STATE)
            b.state = info->fsState;
        if (info->dwMask & TBIF_STYLE)
            b.style = info->fsStyle;
        if (info->dwMask & TBIF_LPARAM)
            b.data = info->lParam;
        if (info->dwMask & TBIF_COMMAND)
            b.command = info->idCommand;
        if (info->dwMask & TBIF_SIZE)
            b.width = info->cx;
        InvalidateRect(hwnd, nullptr, TRUE);
        SyncTools(hwnd, s);
        return TRUE;
    }
    if (info->dwMask & TBIF_IMAGE)
        info->iImage = b.image;
    if (info->dwMask & TBIF_STATE)
        info->fsState = b.state;
    if (info->dwMask & TBIF_STYLE)
        info->fsStyle = b.style;
    if (info->dwMask & TBIF_LPARAM)
        info->lParam = b.data;
    if (info->dwMask & TBIF_COMMAND)
        info->idCommand = b.command;
    if (info->dwMask & TBIF_SIZE)
        info->cx = static_cast<WORD>(ButtonRect(s, index).right - ButtonRect(s, index).left);
    if ((info->dwMask & TBIF_TEXT) && info->pszText && info->cchText > 0)
        info->pszText[0] = '\0';
    return index;
}

void AutoSize(HWND hwnd, const ToolBarState& s)
{
    const HWND parent = GetParent(hwnd);
    RECT rc {};
    if (parent)
        GetClientRect(parent, &rc);
    const int height = s.buttonSize.cy + 2 * kTopMargin;
    SetWindowPos(hwnd, nullptr, 0, 0, rc.right - rc.left, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT OnMessage(HWND hwnd, ToolBarState& s, UINT msg, WPARAM wParam, LPARAM lParam)
{
    const int command = static_cast<int>(wParam);
    switch (msg) {
    case TB_BUTTONSTRUCTSIZE:
        return 0;
    case TB_ADDBITMAP: {
        const auto* add = reinterpret_cast<const TBADDBITMAP*>(lParam);
        // A module and a resource id name a bitmap the toolbar loads and keeps; the system's
        // standard strips (HINST_COMMCTRL) are no module's, so they fail to load.
        const bool owned = add && add->hInst;
        if (!add || !add->nID || (owned && add->nID > 0xFFFF))
            return -1;
        const HBITMAP bitmap = owned ? LoadBitmapA(add->hInst, MAKEINTRESOURCEA(add->nID))
                                     : reinterpret_cast<HBITMAP>(add->nID);
        if (!bitmap)
            return -1;
        const int first = s.images;
        s.strips.push_back(Strip { bitmap, first, static_cast<int>(wParam), owned });
        s.images += static_cast<int>(wParam);
        return first;
    }
    case TB_ADDBUTTONSA:
    case TB_INSERTBUTTONA: {
        const auto* tb = reinterpret_cast<const TBBUTTON*>(lParam);
        if (!tb)
            return FALSE;
        if (msg == TB_ADDBUTTONSA) {
            for (UINT i = 0; i < static_cast<UINT>(wParam); ++i)
                s.buttons.push_back(FromTbButton(tb[i]));
        } else {
            const size_t at = std::min(static_cast<size_t>(std::max(command, 0)), s.buttons.size());
            s.buttons.insert(s.buttons.begin() + static_cast<std::ptrdiff_t>(at), FromTbButton(*tb));
        }
        SyncTools(hwnd, s);
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    }
    case TB_DELETEBUTTON:
        if (command < 0 || command >= static_cast<int>(s.buttons.size()))
            return FALSE;
        if (s.tooltips) {
            TOOLINFOA info {};
            info.cbSize = sizeof info;
            info.hwnd = hwnd;
            info.uId = static_cast<UINT_PTR>(s.buttons[static_cast<size_t>(command)].command);
            SendMessageA(s.tooltips, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&info));
        }
        s.buttons.erase(s.buttons.begin() + command);
        SyncTools(hwnd, s);
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    case TB_BUTTONCOUNT:
        return static_cast<LRESULT>(s.buttons.size());
    case TB_GETBUTTON: {
        auto* out = reinterpret_cast<TBBUTTON*>(lParam);
        if (!out || command < 0 || command >= static_cast<int>(s.buttons.size()))
            return FALSE;
        const ToolButton& b = s.buttons[static_cast<size_t>(command)];
        *out = TBBUTTON {};
        out->iBitmap = b.image;
        out->idCommand = b.command;
        out->fsState = b.state;
        out->fsStyle = b.style;
        out->dwData = b.data;
        out->iString = b.string;
        return TRUE;
    }
    case TB_COMMANDTOINDEX:
        return IndexOfCommand(s, command);
    case TB_ENABLEBUTTON:
        return SetStateBit(hwnd, s, command, TBSTATE_ENABLED, LOWORD(lParam) != 0);
    case TB_CHECKBUTTON:
        return SetStateBit(hwnd, s, command, TBSTATE_CHECKED, LOWORD(lParam) != 0);
    case TB_PRESSBUTTON:
        return SetStateBit(hwnd, s, command, TBSTATE_PRESSED, LOWORD(lParam) != 0);
    case TB_HIDEBUTTON: {
        const bool done = SetStateBit(hwnd, s, command, TBSTATE_HIDDEN, LOWORD(lParam) != 0);
        SyncTools(hwnd, s);
        return done;
    }
    case TB_ISBUTTONENABLED:
        return HasState(s, command, TBSTATE_ENABLED);
    case TB_ISBUTTONCHECKED:
        return HasState(s, command, TBSTATE_CHECKED);
    case TB_ISBUTTONPRESSED:
        return HasState(s, command, TBSTATE_PRESSED);
    case TB_GETSTATE: {
        const int index = IndexOfCommand(s, command);
        return index >= 0 ? s.buttons[static_cast<size_t>(index)].state : -1;
    }
    case TB_SETSTATE: {
        const int index = IndexOfCommand(s, command);
        if (index < 0)
            return FALSE;
        s.buttons[static_cast<size_t>(index)].state = static_cast<BYTE>(LOWORD(lParam));
        InvalidateRect(hwnd, nullptr, FALSE);
        return TRUE;
    }
    case TB_GETITEMRECT:
        if (!lParam || command < 0 || command >= static_cast<int>(s.buttons.size()))
            return FALSE;
        *reinterpret_cast<RECT*>(lParam) = ButtonRect(s, command);
        return TRUE;
    case TB_SETBITMAPSIZE:
        s.bitmapSize = { std::max<LONG>(1, LOWORD(lParam)), std::max<LONG>(1, HIWORD(lParam)) };
        s.buttonSize = { std::max<LONG>(s.buttonSize.cx, s.bitmapSize.cx + 7),
            std::max<LONG>(s.buttonSize.cy, s.bitmapSize.cy + 7) };
        return TRUE;
    case TB_SETBUTTONSIZE:
        s.buttonSize = { std::max<LONG>(1, LOWORD(lParam)), std::max<LONG>(1, HIWORD(lParam)) };
        SyncTools(hwnd, s);
        return TRUE;
    case TB_AUTOSIZE:
        AutoSize(hwnd, s);
        return 0;
    case TB_SETTOOLTIPS:
        s.tooltips = reinterpret_cast<HWND>(wParam);
        SyncTools(hwnd, s);
        return 0;
    case TB_SETPARENT: {
        const HWND old = NotifyTarget(hwnd, s);
        s.notify = reinterpret_cast<HWND>(wParam);
        return reinterpret_cast<LRESULT>(old);
    }
    case TB_GETTOOLTIPS:
        return reinterpret_cast<LRESULT>(s.tooltips);
    case TB_GETBUTTONINFOA:
    case TB_SETBUTTONINFOA:
        return OnButtonInfo(
            hwnd, s, command, reinterpret_cast<TBBUTTONINFOA*>(lParam), msg == TB_SETBUTTONINFOA);
    case WM_NOTIFY:
        // The tooltip's requests (TTN_NEEDTEXT) go on to the window that gets the commands.
        return SendMessageA(NotifyTarget(hwnd, s), WM_NOTIFY, wParam, lParam);
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP: {
        if (s.tooltips) {
            MSG relayed { hwnd, msg, wParam, lParam, 0, {} };
            SendMessageA(s.tooltips, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
        }
        ToolBarState* again = g_toolbars.Find(hwnd);
        if (!again)
            return 0;
        const int at = ButtonAt(*again, PointOf(lParam));
        if (msg == WM_LBUTTONDOWN) {
            if (at >= 0 && (again->buttons[static_cast<size_t>(at)].state & TBSTATE_ENABLED)) {
                again->pressed = at;
                again->pressedInside = true;
                SetCapture(hwnd);
                InvalidateRect(hwnd, nullptr, FALSE);
            }
        } else if (msg == WM_MOUSEMOVE && again->pressed >= 0) {
            const bool inside = at == again->pressed;
            if (inside != again->pressedInside) {
                again->pressedInside = inside;
                InvalidateRect(hwnd, nullptr, FALSE);
            }
        } else if (msg == WM_LBUTTONUP && again->pressed >= 0) {
            const int pressed = again->pressed;
            const bool inside = at == pressed;
            again->pressed = -1;
            ReleaseCapture();
            if (inside && pressed < static_cast<int>(again->buttons.size()))
                Clicked(hwnd, *again, pressed);
            else
                InvalidateRect(hwnd, nullptr, FALSE);
        }
        return 0;
    }
    case WM_CAPTURECHANGED:
        if (s.pressed >= 0) {
            s.pressed = -1;
            InvalidateRect(hwnd, nullptr, FALSE);
        }
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        OnPaint(hwnd, s);
        return 0;
    case WM_DESTROY:
        if (s.tooltips && IsWindow(s.tooltips))
            DestroyWindow(s.tooltips);
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

} // namespace

LRESULT CALLBACK ToolBarWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
try {
    if (msg == WM_NCCREATE)
        g_toolbars.Create(hwnd);
    if (msg == WM_NCDESTROY) {
        g_toolbars.Erase(hwnd);
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
    ToolBarState* s = g_toolbars.Find(hwnd);
    if (s && msg == WM_CREATE) {
        if (GetWindowLongA(hwnd, GWL_STYLE) & TBSTYLE_TOOLTIPS) {
            const HWND tips = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, TOOLTIPS_CLASSA, "",
                WS_POPUP | WS_BORDER, 0, 0, 0, 0, hwnd, nullptr, nullptr, nullptr);
            if ((s = g_toolbars.Find(hwnd)))
                s->tooltips = tips;
        }
        return 0;
    }
    return s ? OnMessage(hwnd, *s, msg, wParam, lParam) : DefWindowProcA(hwnd, msg, wParam, lParam);
} catch (const std::bad_alloc&) {
    return 0;
}

} // namespace comctl
