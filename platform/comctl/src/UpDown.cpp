// The up-down control: a pair of arrows that step a position within a range, optionally
// bound to a buddy window whose text shows the position, with UDN_DELTAPOS (which may refuse
// or change the step) and WM_VSCROLL/WM_HSCROLL to the parent.
#include "CommonControls.h"

#include <platform/ControlKit.h>

#include <win32/CommCtrl.h>
#include <win32/Input.h>
#include <win32/Keyboard.h>
#include <win32/ScrollBars.h>
#include <win32/SystemMetrics.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <unordered_map>

namespace comctl {

using namespace user;

namespace {

struct UpDownState {
    int lower = 100; // the documented default range runs from 100 down to 0
    int upper = 0;
    int pos = 0;
    int base = 10;
    HWND buddy = nullptr;
    int pressed = 0; // +1 up arrow held, -1 down arrow held
};

ControlStates<UpDownState> g_updowns;

// Buddies with UDS_ARROWKEYS: their own procedure, and the up-down that steps for them.
struct BuddyHook {
    LONG_PTR oldProc = 0;
    HWND updown = nullptr;
};
std::unordered_map<HWND, BuddyHook> g_buddyHooks;

DWORD StyleOf(HWND hwnd)
{
    return static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
}

std::string FormatPos(int pos, int base, bool thousands)
{
    char digits[24];
    if (base == 16) {
        std::snprintf(digits, sizeof digits, "0x%04X", static_cast<unsigned>(pos));
        return digits;
    }
    std::snprintf(digits, sizeof digits, "%d", pos);
    std::string text = digits;
    if (!thousands)
        return text;
    const size_t start = text[0] == '-' ? 1 : 0;
    std::string grouped(text, 0, start);
    for (size_t i = start; i < text.size(); ++i) {
        if (i > start && (text.size() - i) % 3 == 0)
            grouped.push_back(',');
        grouped.push_back(text[i]);
    }
    return grouped;
}

// The buddy's text as a position: thousands separators ignored; nullopt when it is no number.
std::optional<int> ParsePos(std::string text, int base)
{
    std::erase(text, ',');
    if (text.empty())
        return std::nullopt;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, base == 16 ? 16 : 10);
    if (!end || *end != '\0' || value < INT_MIN || value > INT_MAX)
        return std::nullopt;
    return static_cast<int>(value);
}

void ShowInBuddy(HWND hwnd, const UpDownState& s)
{
    if (s.buddy && (StyleOf(hwnd) & UDS_SETBUDDYINT))
        SetWindowTextA(s.buddy, FormatPos(s.pos, s.base, !(StyleOf(hwnd) & UDS_NOTHOUSANDS)).c_str());
}

int Clamp(const UpDownState& s, int pos)
{
    return std::clamp(pos, std::min(s.lower, s.upper), std::max(s.lower, s.upper));
}

// The buddy's text, when it holds the position, is read back before stepping from it.
void ReadBuddy(HWND hwnd, UpDownState& s)
{
    if (!s.buddy || !(StyleOf(hwnd) & UDS_SETBUDDYINT))
        return;
    if (const auto pos = ParsePos(WindowText(s.buddy), s.base))
        s.pos = Clamp(s, *pos);
}

// One step up (+1) or down (-1): the parent may refuse it or change it through iDelta.
void Step(HWND hwnd, int direction)
{
    UpDownState* s = g_updowns.Find(hwnd);
    if (!s || !IsWindowEnabled(hwnd))
        return;
    ReadBuddy(hwnd, *s);
    // Up moves from the lower bound towards the upper one, whichever way the range runs.
    NMUPDOWN nm {};
    nm.iPos = s->pos;
    nm.iDelta = s->lower <= s->upper ? direction : -direction;
    if (NotifyParent(hwnd, nm.hdr, UDN_DELTAPOS))
        return;
    s = g_updowns.Find(hwnd);
    if (!s)
        return;
    const int low = std::min(s->lower, s->upper);
    const int high = std::max(s->lower, s->upper);
    long long target = static_cast<long long>(s->pos) + nm.iDelta;
    if (StyleOf(hwnd) & UDS_WRAP) {
        if (target > high)
            target = low;
        else if (target < low)
            target = high;
    }
    const int next = static_cast<int>(std::clamp<long long>(target, low, high));
    if (next == s->pos)
        return;
    s->pos = next;
    ShowInBuddy(hwnd, *s);
    const UINT scroll = (StyleOf(hwnd) & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL;
    SendMessageA(GetParent(hwnd), scroll, MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(next)),
        reinterpret_cast<LPARAM>(hwnd));
    SendMessageA(GetParent(hwnd), scroll, MAKEWPARAM(SB_ENDSCROLL, static_cast<WORD>(next)),
        reinterpret_cast<LPARAM>(hwnd));
}

LRESULT CALLBACK BuddyProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    const auto it = g_buddyHooks.find(hwnd);
    if (it == g_buddyHooks.end())
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    const BuddyHook hook = it->second;
    if (msg == WM_KEYDOWN && (wParam == VK_UP || wParam == VK_DOWN)) {
        Step(hook.updown, wParam == VK_UP ? 1 : -1);
        return 0;
    }
    if (msg == WM_NCDESTROY)
        g_buddyHooks.erase(hwnd);
    return CallWindowProcA(reinterpret_cast<WNDPROC>(hook.oldProc), hwnd, msg, wParam, lParam);
}

void Unhook(HWND buddy)
{
    const auto it = g_buddyHooks.find(buddy);
    if (it == g_buddyHooks.end())
        return;
    // Only while our procedure is still the buddy's own: a later subclass keeps its chain.
    if (GetWindowLongPtrA(buddy, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(BuddyProc))
        SetWindowLongPtrA(buddy, GWLP_WNDPROC, it->second.oldProc);
    g_buddyHooks.erase(it);
}

// Places the up-down at the buddy's right or left edge, narrowing the buddy to make room.
void Align(HWND hwnd, HWND buddy)
{
    const DWORD style = StyleOf(hwnd);
    if (!(style & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT)))
        return;
    RECT own, rc;
    GetWindowRect(hwnd, &own);
    GetWindowRect(buddy, &rc);
    POINT corner { rc.left, rc.top };
    ScreenToClient(GetParent(buddy), &corner);
    const int width = own.right - own.left;
    const int height = rc.bottom - rc.top;
    const int buddyWidth = std::max(0, static_cast<int>(rc.right - rc.left) - width);
    const int buddyX = (style & UDS_ALIGNLEFT) ? corner.x + width : corner.x;
    MoveWindow(buddy, buddyX, corner.y, buddyWidth, height, TRUE);
    const int x = (style & UDS_ALIGNLEFT) ? corner.x : corner.x + buddyWidth;
    MoveWindow(hwnd, x, corner.y, width, height, TRUE);
}

HWND SetBuddy(HWND hwnd, UpDownState& s, HWND buddy)
{
    const HWND old = s.buddy;
    if (old)
        Unhook(old);
    s.buddy = buddy && IsWindow(buddy) ? buddy : nullptr;
    if (!s.buddy)
        return old;
    if (StyleOf(hwnd) & UDS_ARROWKEYS) {
        const LONG_PTR previous
            = SetWindowLongPtrA(s.buddy, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(BuddyProc));
        g_buddyHooks[s.buddy] = BuddyHook { previous, hwnd };
    }
    Align(hwnd, s.buddy);
    ShowInBuddy(hwnd, s);
    return old;
}

void OnPaint(HWND hwnd, const UpDownState& s)
{
    ControlPaint paint(hwnd, nullptr);
    HDC hdc = paint.Dc();
    if (!hdc)
        return;
    const RECT rc = paint.Client();
    const bool horizontal = (StyleOf(hwnd) & UDS_HORZ) != 0;
    const bool enabled = IsWindowEnabled(hwnd) != FALSE;
    RECT first = rc, second = rc;
    if (horizontal)
        first.right = second.left = (rc.left + rc.right) / 2;
    else
        first.bottom = second.top = (rc.top + rc.bottom) / 2;
    // For a vertical control the first half is the up arrow; for a horizontal one, left.
    DrawButtonFace(hdc, first, s.pressed == (horizontal ? -1 : 1));
    DrawButtonFace(hdc, second, s.pressed == (horizontal ? 1 : -1));
    DrawArrow(hdc, first, horizontal ? ArrowDirection::Left : ArrowDirection::Up, enabled);
    DrawArrow(hdc, second, horizontal ? ArrowDirection::Right : ArrowDirection::Down, enabled);
}

LRESULT OnMessage(HWND hwnd, UpDownState& s, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case UDM_SETRANGE:
        s.upper = static_cast<short>(LOWORD(lParam));
        s.lower = static_cast<short>(HIWORD(lParam));
        s.pos = Clamp(s, s.pos);
        return 0;
    case UDM_GETRANGE:
        return MAKELONG(static_cast<WORD>(s.upper), static_cast<WORD>(s.lower));
    case UDM_SETRANGE32:
        s.lower = static_cast<int>(wParam);
        s.upper = static_cast<int>(lParam);
        s.pos = Clamp(s, s.pos);
        return 0;
    case UDM_GETRANGE32:
        if (wParam)
            *reinterpret_cast<int*>(wParam) = s.lower;
        if (lParam)
            *reinterpret_cast<int*>(lParam) = s.upper;
        return 0;
    case UDM_SETPOS:
    case UDM_SETPOS32: {
        const int old = s.pos;
        s.pos = Clamp(s, msg == UDM_SETPOS ? static_cast<short>(LOWORD(lParam)) : static_cast<int>(lParam));
        ShowInBuddy(hwnd, s);
        return old;
    }
    case UDM_GETPOS:
    case UDM_GETPOS32: {
        bool failed = false;
        if (s.buddy && (StyleOf(hwnd) & UDS_SETBUDDYINT)) {
            const auto pos = ParsePos(WindowText(s.buddy), s.base);
            failed = !pos;
            if (pos)
                s.pos = Clamp(s, *pos);
        }
        if (msg == UDM_GETPOS32) {
            if (lParam)
                *reinterpret_cast<BOOL*>(lParam) = failed;
            return s.pos;
        }
        return MAKELONG(static_cast<WORD>(s.pos), failed ? 1 : 0);
    }
    case UDM_SETBUDDY:
        return reinterpret_cast<LRESULT>(SetBuddy(hwnd, s, reinterpret_cast<HWND>(wParam)));
    case UDM_GETBUDDY:
        return reinterpret_cast<LRESULT>(s.buddy);
    case UDM_SETBASE: {
        if (wParam != 10 && wParam != 16)
            return 0;
        const int old = s.base;
        s.base = static_cast<int>(wParam);
        ShowInBuddy(hwnd, s);
        return old;
    }
    case UDM_GETBASE:
        return s.base;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        RECT rc;
        GetClientRect(hwnd, &rc);
        const POINT pt = PointOf(lParam);
        const bool horizontal = (StyleOf(hwnd) & UDS_HORZ) != 0;
        const int direction = horizontal ? (pt.x >= rc.right / 2 ? 1 : -1) : (pt.y < rc.bottom / 2 ? 1 : -1);
        s.pressed = direction;
        SetCapture(hwnd);
        InvalidateRect(hwnd, nullptr, FALSE);
        Step(hwnd, direction);
        return 0;
    }
    case WM_LBUTTONUP:
        if (GetCapture() == hwnd)
            ReleaseCapture();
        return 0;
    case WM_CAPTURECHANGED:
        s.pressed = 0;
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_KEYDOWN:
        if ((StyleOf(hwnd) & UDS_ARROWKEYS) && (wParam == VK_UP || wParam == VK_DOWN))
            Step(hwnd, wParam == VK_UP ? 1 : -1);
        return 0;
    case WM_ENABLE:
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        OnPaint(hwnd, s);
        return 0;
    case WM_DESTROY:
        if (s.buddy)
            Unhook(s.buddy);
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// With UDS_AUTOBUDDY the buddy is the control made just before: in a dialog being built that
// is the last in the z-order, otherwise the one below the new control.
HWND PreviousSibling(HWND hwnd)
{
    const HWND parent = GetParent(hwnd);
    if (parent && IsBuildingDialog(parent)) {
        const HWND last = GetWindow(hwnd, GW_HWNDLAST);
        return last != hwnd ? last : nullptr;
    }
    return GetWindow(hwnd, GW_HWNDNEXT);
}

} // namespace

LRESULT CALLBACK UpDownWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
try {
    if (msg == WM_NCCREATE)
        g_updowns.Create(hwnd);
    if (msg == WM_NCDESTROY) {
        g_updowns.Erase(hwnd);
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
    UpDownState* s = g_updowns.Find(hwnd);
    if (s && msg == WM_CREATE) {
        if (StyleOf(hwnd) & UDS_AUTOBUDDY)
            SetBuddy(hwnd, *s, PreviousSibling(hwnd));
        return 0;
    }
    return s ? OnMessage(hwnd, *s, msg, wParam, lParam) : DefWindowProcA(hwnd, msg, wParam, lParam);
} catch (const std::bad_alloc&) {
    return 0;
}

} // namespace comctl
