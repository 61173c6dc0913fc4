// The up-down control: a pair of arrows that step a position within a range, optionally
// bound to a buddy window whose text shows the position, with UDN_DELTAPOS (which may refuse
// or change the step) and WM_VSCROLL/WM_HSCROLL to the parent.
#include "CommonControls.h"

#include <platform/ControlWindow.h>

#include <win32/CommCtrl.h>
#include <win32/Input.h>
#include <win32/Keyboard.h>
#include <win32/ScrollBars.h>
#include <win32/SystemMetrics.h>

#include <pravane/gdi/Rects.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <unordered_map>

namespace comctl {

using namespace user;

namespace {

// Buddies with UDS_ARROWKEYS: their own procedure, and the up-down that steps for them.
struct BuddyHook {
    LONG_PTR oldProc = 0;
    HWND updown = nullptr;
};
std::unordered_map<HWND, BuddyHook> g_buddyHooks;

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

// The two arrows: up and down, or left and right; painting and the mouse both read them.
struct ArrowHalves {
    RECT first; // the up arrow of a vertical control, the left arrow of a horizontal one
    RECT second;
};

ArrowHalves LayoutArrows(const RECT& rc, bool horizontal)
{
    ArrowHalves halves { rc, rc };
    if (horizontal)
        halves.first.right = halves.second.left = (rc.left + rc.right) / 2;
    else
        halves.first.bottom = halves.second.top = (rc.top + rc.bottom) / 2;
    return halves;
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

class UpDown : public ControlWindow<UpDown> {
public:
    using ControlWindow::ControlWindow;

    void OnDraw(HDC hdc, const RECT& client);
    // One step up (+1) or down (-1): the parent may refuse it or change it through iDelta.
    void Step(int direction);

private:
    bool IsHorizontal() const { return (GetStyle() & UDS_HORZ) != 0; }
    bool SetsBuddyInt() const { return m_buddy && (GetStyle() & UDS_SETBUDDYINT); }

    int OnCreate(LPCREATESTRUCTA);
    void OnDestroy();
    void OnSetRange(WPARAM, ShortPair range);
    LRESULT OnGetRange() const { return MAKELONG(static_cast<WORD>(m_upper), static_cast<WORD>(m_lower)); }
    void OnSetRange32(int lower, int upper);
    void OnGetRange32(int* lower, int* upper) const;
    int OnSetPos(WPARAM, short pos) { return SetPos(pos); }
    int OnSetPos32(WPARAM, int pos) { return SetPos(pos); }
    LRESULT OnGetPos();
    int OnGetPos32(WPARAM, BOOL* failed);
    HWND OnSetBuddy(HWND buddy);
    HWND OnGetBuddy() const { return m_buddy; }
    int OnSetBase(int base);
    int OnGetBase() const { return m_base; }
    void OnLButtonDown(UINT, POINT pt);
    void OnLButtonDblClk(UINT nFlags, POINT pt) { OnLButtonDown(nFlags, pt); }
    void OnLButtonUp(UINT, POINT);
    void OnCaptureChanged(HWND);
    void OnKeyDown(UINT vk, UINT, UINT);

public:
    // clang-format off
    using Messages = MessageMap<
        On<WM_CREATE,         &UpDown::OnCreate>,
        On<WM_DESTROY,        &UpDown::OnDestroy>,
        On<UDM_SETRANGE,      &UpDown::OnSetRange>,
        On<UDM_GETRANGE,      &UpDown::OnGetRange>,
        On<UDM_SETRANGE32,    &UpDown::OnSetRange32>,
        On<UDM_GETRANGE32,    &UpDown::OnGetRange32>,
        On<UDM_SETPOS,        &UpDown::OnSetPos>,
        On<UDM_SETPOS32,      &UpDown::OnSetPos32>,
        On<UDM_GETPOS,        &UpDown::OnGetPos>,
        On<UDM_GETPOS32,      &UpDown::OnGetPos32>,
        On<UDM_SETBUDDY,      &UpDown::OnSetBuddy>,
        On<UDM_GETBUDDY,      &UpDown::OnGetBuddy>,
        On<UDM_SETBASE,       &UpDown::OnSetBase>,
        On<UDM_GETBASE,       &UpDown::OnGetBase>,
        On<WM_LBUTTONDOWN,    &UpDown::OnLButtonDown>,
        On<WM_LBUTTONDBLCLK,  &UpDown::OnLButtonDblClk>,
        On<WM_LBUTTONUP,      &UpDown::OnLButtonUp>,
        On<WM_CAPTURECHANGED, &UpDown::OnCaptureChanged>,
        On<WM_KEYDOWN,        &UpDown::OnKeyDown>,
        On<WM_ENABLE,         &UpDown::OnEnable>,
        On<WM_ERASEBKGND,     &UpDown::OnEraseBkgnd>,
        On<WM_PAINT,          &UpDown::OnPaint>>;
    // clang-format on

private:
    int Clamp(int pos) const
    {
        return std::clamp(pos, std::min(m_lower, m_upper), std::max(m_lower, m_upper));
    }
    int SetPos(int pos);
    void ShowInBuddy();
    // The buddy's text, when it holds the position, is read back before stepping from it.
    void ReadBuddy();
    HWND SetBuddy(HWND buddy);
    // Places the up-down at the buddy's right or left edge, narrowing the buddy to make room.
    void Align();

    int m_lower = 100; // the documented default range runs from 100 down to 0
    int m_upper = 0;
    int m_pos = 0;
    int m_base = 10;
    HWND m_buddy = nullptr;
    int m_pressed = 0; // +1 up arrow held, -1 down arrow held
};

LRESULT CALLBACK BuddyProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    const auto it = g_buddyHooks.find(hwnd);
    if (it == g_buddyHooks.end())
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    const BuddyHook hook = it->second;
    if (msg == WM_KEYDOWN && (wParam == VK_UP || wParam == VK_DOWN)) {
        if (const std::shared_ptr<UpDown> updown = UpDown::Pin(hook.updown))
            updown->Step(wParam == VK_UP ? 1 : -1);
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

void UpDown::ShowInBuddy()
{
    if (SetsBuddyInt())
        SetWindowTextA(m_buddy, FormatPos(m_pos, m_base, !(GetStyle() & UDS_NOTHOUSANDS)).c_str());
}

void UpDown::ReadBuddy()
{
    if (!SetsBuddyInt())
        return;
    if (const auto pos = ParsePos(WindowText(m_buddy), m_base))
        m_pos = Clamp(*pos);
}

int UpDown::SetPos(int pos)
{
    const int old = m_pos;
    m_pos = Clamp(pos);
    ShowInBuddy();
    return old;
}

void UpDown::Step(int direction)
{
    if (!IsEnabled())
        return;
    ReadBuddy();
    // Up moves from the lower bound towards the upper one, whichever way the range runs.
    NMUPDOWN nm {};
    nm.iPos = m_pos;
    nm.iDelta = m_lower <= m_upper ? direction : -direction;
    if (NotifyParent(nm.hdr, UDN_DELTAPOS) || IsDestroyed())
        return;
    const int low = std::min(m_lower, m_upper);
    const int high = std::max(m_lower, m_upper);
    long long target = static_cast<long long>(m_pos) + nm.iDelta;
    if (GetStyle() & UDS_WRAP) {
        if (target > high)
            target = low;
        else if (target < low)
            target = high;
    }
    const int next = static_cast<int>(std::clamp<long long>(target, low, high));
    if (next == m_pos)
        return;
    m_pos = next;
    // The buddy tells its parent of the new text, and the parent may destroy the up-down then.
    ShowInBuddy();
    const UINT scroll = IsHorizontal() ? WM_HSCROLL : WM_VSCROLL;
    for (const WORD code : { SB_THUMBPOSITION, SB_ENDSCROLL }) {
        if (IsDestroyed())
            return;
        SendMessageA(GetParent(m_hwnd), scroll, MAKEWPARAM(code, static_cast<WORD>(next)),
            reinterpret_cast<LPARAM>(m_hwnd));
    }
}

void UpDown::Align()
{
    const DWORD style = GetStyle();
    if (!(style & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT)))
        return;
    RECT own, rc;
    GetWindowRect(m_hwnd, &own);
    GetWindowRect(m_buddy, &rc);
    POINT corner { rc.left, rc.top };
    ScreenToClient(GetParent(m_buddy), &corner);
    const int width = gdi::Width(own);
    const int height = gdi::Height(rc);
    const int buddyWidth = std::max(0, static_cast<int>(gdi::Width(rc)) - width);
    const int buddyX = (style & UDS_ALIGNLEFT) ? corner.x + width : corner.x;
    MoveWindow(m_buddy, buddyX, corner.y, buddyWidth, height, TRUE);
    const int x = (style & UDS_ALIGNLEFT) ? corner.x : corner.x + buddyWidth;
    MoveWindow(m_hwnd, x, corner.y, width, height, TRUE);
}

HWND UpDown::SetBuddy(HWND buddy)
{
    const HWND old = m_buddy;
    if (old)
        Unhook(old);
    m_buddy = buddy && IsWindow(buddy) ? buddy : nullptr;
    if (!m_buddy)
        return old;
    if (GetStyle() & UDS_ARROWKEYS) {
        const LONG_PTR previous
            = SetWindowLongPtrA(m_buddy, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(BuddyProc));
        g_buddyHooks[m_buddy] = BuddyHook { previous, m_hwnd };
    }
    Align();
    ShowInBuddy();
    return old;
}

void UpDown::OnDraw(HDC hdc, const RECT& client)
{
    const bool horizontal = IsHorizontal();
    const bool enabled = IsEnabled();
    const ArrowHalves halves = LayoutArrows(client, horizontal);
    DrawButtonFace(hdc, halves.first, m_pressed == (horizontal ? -1 : 1));
    DrawButtonFace(hdc, halves.second, m_pressed == (horizontal ? 1 : -1));
    DrawArrow(hdc, halves.first, horizontal ? ArrowDirection::Left : ArrowDirection::Up, enabled);
    DrawArrow(hdc, halves.second, horizontal ? ArrowDirection::Right : ArrowDirection::Down, enabled);
}

int UpDown::OnCreate(LPCREATESTRUCTA)
{
    if (GetStyle() & UDS_AUTOBUDDY)
        SetBuddy(PreviousSibling(m_hwnd));
    return 0;
}

void UpDown::OnDestroy()
{
    if (m_buddy)
        Unhook(m_buddy);
}

void UpDown::OnSetRange(WPARAM, ShortPair range)
{
    m_upper = range.low;
    m_lower = range.high;
    m_pos = Clamp(m_pos);
}

void UpDown::OnSetRange32(int lower, int upper)
{
    m_lower = lower;
    m_upper = upper;
    m_pos = Clamp(m_pos);
}

void UpDown::OnGetRange32(int* lower, int* upper) const
{
    if (lower)
        *lower = m_lower;
    if (upper)
        *upper = m_upper;
}

LRESULT UpDown::OnGetPos()
{
    BOOL failed = FALSE;
    const int pos = OnGetPos32(0, &failed);
    return MAKELONG(static_cast<WORD>(pos), failed ? 1 : 0);
}

int UpDown::OnGetPos32(WPARAM, BOOL* failed)
{
    bool unreadable = false;
    if (SetsBuddyInt()) {
        const auto pos = ParsePos(WindowText(m_buddy), m_base);
        unreadable = !pos;
        if (pos)
            m_pos = Clamp(*pos);
    }
    if (failed)
        *failed = unreadable;
    return m_pos;
}

HWND UpDown::OnSetBuddy(HWND buddy)
{
    return SetBuddy(buddy);
}

int UpDown::OnSetBase(int base)
{
    if (base != 10 && base != 16)
        return 0;
    const int old = m_base;
    m_base = base;
    ShowInBuddy();
    return old;
}

void UpDown::OnLButtonDown(UINT, POINT pt)
{
    const ArrowHalves halves = LayoutArrows(ClientRect(), IsHorizontal());
    const int direction
        = IsHorizontal() ? (pt.x >= halves.second.left ? 1 : -1) : (pt.y < halves.first.bottom ? 1 : -1);
    m_pressed = direction;
    SetCapture(m_hwnd);
    Invalidate(FALSE);
    Step(direction);
}

void UpDown::OnLButtonUp(UINT, POINT)
{
    if (GetCapture() == m_hwnd)
        ReleaseCapture();
}

void UpDown::OnCaptureChanged(HWND)
{
    m_pressed = 0;
    Invalidate(FALSE);
}

void UpDown::OnKeyDown(UINT vk, UINT, UINT)
{
    if ((GetStyle() & UDS_ARROWKEYS) && (vk == VK_UP || vk == VK_DOWN))
        Step(vk == VK_UP ? 1 : -1);
}

} // namespace

LRESULT CALLBACK UpDownWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return UpDown::WindowProc(hwnd, msg, wParam, lParam);
}

} // namespace comctl
