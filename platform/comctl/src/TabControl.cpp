// The tab control: a row of tabs over a display area, TCN_SELCHANGING (which may refuse) and
// TCN_SELCHANGE, and the TCM_* messages.
#include "CommonControls.h"

#include <platform/ControlKit.h>

#include <win32/CommCtrl.h>
#include <win32/Input.h>
#include <win32/Keyboard.h>
#include <win32/SystemMetrics.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace comctl {

using namespace user;

namespace {

constexpr int kTabPadding = 6; // on each side of a tab's text
constexpr int kBorder = 2; // the raised edge around the display area

struct Tab {
    std::string text;
    int image = -1;
    LPARAM param = 0;
};

struct TabState {
    HFONT font = nullptr;
    std::vector<Tab> tabs;
    int current = -1;
    bool focused = false;
};

ControlStates<TabState> g_tabs;

int TabCount(const TabState& s)
{
    return static_cast<int>(s.tabs.size());
}

int RowHeight(const TabState& s)
{
    return FontLineHeight(s.font) + 6;
}

int TextWidth(const TabState& s, const std::string& text)
{
    HDC hdc = CreateCompatibleDC(nullptr);
    ScopedFont font(hdc, s.font ? s.font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT)));
    RECT rc { 0, 0, 0, 0 };
    DrawTextA(hdc, text.c_str(), static_cast<int>(text.size()), &rc, DT_CALCRECT | DT_SINGLELINE);
    DeleteDC(hdc);
    return rc.right - rc.left;
}

// The rectangle of a tab as drawn when not selected; the selected tab stands out from it.
RECT TabRect(const TabState& s, int index)
{
    int x = kBorder;
    for (int i = 0; i < index; ++i)
        x += TextWidth(s, s.tabs[static_cast<size_t>(i)].text) + 2 * kTabPadding;
    const int width = TextWidth(s, s.tabs[static_cast<size_t>(index)].text) + 2 * kTabPadding;
    return { x, kBorder, x + width, RowHeight(s) };
}

int TabAt(const TabState& s, POINT pt)
{
    for (int i = 0; i < TabCount(s); ++i) {
        const RECT rc = i == s.current ? Inflate(TabRect(s, i), kBorder, kBorder) : TabRect(s, i);
        if (Contains(rc, pt))
            return i;
    }
    return -1;
}

// Asks the parent, then changes the selection; false when the parent refused.
bool SelectByUser(HWND hwnd, int index)
{
    TabState* s = g_tabs.Find(hwnd);
    if (!s || index < 0 || index >= TabCount(*s) || index == s->current)
        return false;
    NMHDR header {};
    if (NotifyParent(hwnd, header, TCN_SELCHANGING))
        return false;
    s = g_tabs.Find(hwnd);
    if (!s || index >= TabCount(*s))
        return false;
    s->current = index;
    InvalidateRect(hwnd, nullptr, TRUE);
    NMHDR changed {};
    NotifyParent(hwnd, changed, TCN_SELCHANGE);
    return true;
}

void DrawTab(HDC hdc, RECT rc, const std::string& text, bool selected, bool focused, bool enabled)
{
    if (selected)
        rc = { rc.left - kBorder, rc.top - kBorder, rc.right + kBorder, rc.bottom + 1 };
    FillSysColor(hdc, rc, COLOR_BTNFACE);
    // Classic tabs: highlight on the left and top with a cut corner, shadows on the right.
    HPEN light = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
    HPEN shadow = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
    HPEN dark = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_3DDKSHADOW));
    const HGDIOBJ old = SelectObject(hdc, light);
    MoveToEx(hdc, rc.left, rc.bottom - 1, nullptr);
    LineTo(hdc, rc.left, rc.top + 2);
    LineTo(hdc, rc.left + 2, rc.top);
    LineTo(hdc, rc.right - 2, rc.top);
    SelectObject(hdc, dark);
    MoveToEx(hdc, rc.right - 2, rc.top + 1, nullptr);
    LineTo(hdc, rc.right - 1, rc.top + 2);
    LineTo(hdc, rc.right - 1, rc.bottom);
    SelectObject(hdc, shadow);
    MoveToEx(hdc, rc.right - 2, rc.top + 2, nullptr);
    LineTo(hdc, rc.right - 2, rc.bottom);
    SelectObject(hdc, old);
    DeleteObject(light);
    DeleteObject(shadow);
    DeleteObject(dark);
    RECT textRect = rc;
    SetTextColor(hdc, GetSysColor(COLOR_BTNTEXT));
    DrawControlText(hdc, text, textRect, DT_CENTER | DT_VCENTER | DT_SINGLELINE, enabled);
    if (focused) {
        RECT focus = Inflate(textRect, -3, -3);
        DrawFocusRect(hdc, &focus);
    }
}

void OnPaint(HWND hwnd, TabState& s)
{
    ControlPaint paint(hwnd, s.font);
    HDC hdc = paint.Dc();
    if (!hdc)
        return;
    const RECT client = paint.Client();
    HBRUSH background = ControlColor(hwnd, hdc, WM_CTLCOLORSTATIC);
    FillRect(hdc, &client, background);
    RECT body { client.left, RowHeight(s), client.right, client.bottom };
    FillSysColor(hdc, body, COLOR_BTNFACE);
    DrawEdge(hdc, &body, EDGE_RAISED, BF_RECT);
    const bool enabled = IsWindowEnabled(hwnd) != FALSE;
    for (int i = 0; i < TabCount(s); ++i)
        if (i != s.current)
            DrawTab(hdc, TabRect(s, i), s.tabs[static_cast<size_t>(i)].text, false, false, enabled);
    if (s.current >= 0)
        DrawTab(hdc, TabRect(s, s.current), s.tabs[static_cast<size_t>(s.current)].text, true, s.focused,
            enabled);
}

void ReadItem(const TCITEMA& item, Tab& tab)
{
    if ((item.mask & TCIF_TEXT) && item.pszText && item.pszText != LPSTR_TEXTCALLBACKA)
        tab.text = item.pszText;
    if (item.mask & TCIF_IMAGE)
        tab.image = item.iImage;
    if (item.mask & TCIF_PARAM)
        tab.param = item.lParam;
}

LRESULT OnGetItem(const TabState& s, int index, TCITEMA* item)
{
    if (!item || index < 0 || index >= TabCount(s))
        return FALSE;
    const Tab& tab = s.tabs[static_cast<size_t>(index)];
    if ((item->mask & TCIF_TEXT) && item->pszText && item->cchTextMax > 0) {
        const size_t n = std::min(tab.text.size(), static_cast<size_t>(item->cchTextMax) - 1);
        std::memcpy(item->pszText, tab.text.data(), n);
        item->pszText[n] = '\0';
    }
    if (item->mask & TCIF_IMAGE)
        item->iImage = tab.image;
    if (item->mask & TCIF_PARAM)
        item->lParam = tab.param;
    return TRUE;
}

void AdjustRect(const TabState& s, bool larger, RECT& rc)
{
    // The display area lies inside the edge, below the row of tabs.
    const int top = RowHeight(s) + kBorder;
    if (larger)
        rc = { rc.left - kBorder, rc.top - top, rc.right + kBorder, rc.bottom + kBorder };
    else
        rc = { rc.left + kBorder, rc.top + top, rc.right - kBorder, rc.bottom - kBorder };
}

LRESULT OnMessage(HWND hwnd, TabState& s, UINT msg, WPARAM wParam, LPARAM lParam)
{
    const int index = static_cast<int>(wParam);
    switch (msg) {
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case TCM_INSERTITEMA: {
        const auto* item = reinterpret_cast<const TCITEMA*>(lParam);
        if (!item || index < 0)
            return -1;
        Tab tab;
        ReadItem(*item, tab);
        const int at = std::min(index, TabCount(s));
        s.tabs.insert(s.tabs.begin() + at, std::move(tab));
        if (s.current >= at)
            ++s.current;
        if (s.current < 0)
            s.current = 0; // the first tab is selected as it comes
        InvalidateRect(hwnd, nullptr, TRUE);
        return at;
    }
    case TCM_SETITEMA:
        if (!lParam || index < 0 || index >= TabCount(s))
            return FALSE;
        ReadItem(*reinterpret_cast<const TCITEMA*>(lParam), s.tabs[static_cast<size_t>(index)]);
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    case TCM_GETITEMA:
        return OnGetItem(s, index, reinterpret_cast<TCITEMA*>(lParam));
    case TCM_DELETEITEM:
        if (index < 0 || index >= TabCount(s))
            return FALSE;
        s.tabs.erase(s.tabs.begin() + index);
        if (s.current == index)
            s.current = -1;
        else if (s.current > index)
            --s.current;
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    case TCM_DELETEALLITEMS:
        s.tabs.clear();
        s.current = -1;
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    case TCM_GETITEMCOUNT:
        return TabCount(s);
    case TCM_GETCURSEL:
    case TCM_GETCURFOCUS:
        return s.current;
    case TCM_SETCURSEL:
    case TCM_SETCURFOCUS: {
        // Set by the program: no notifications.
        const int previous = s.current;
        if (index < 0 || index >= TabCount(s))
            return -1;
        s.current = index;
        InvalidateRect(hwnd, nullptr, TRUE);
        return previous;
    }
    case TCM_GETITEMRECT:
        if (!lParam || index < 0 || index >= TabCount(s))
            return FALSE;
        *reinterpret_cast<RECT*>(lParam) = TabRect(s, index);
        return TRUE;
    case TCM_ADJUSTRECT:
        if (lParam)
            AdjustRect(s, wParam != 0, *reinterpret_cast<RECT*>(lParam));
        return 0;
    case WM_LBUTTONDOWN: {
        const int at = TabAt(s, PointOf(lParam));
        if (!(GetWindowLongA(hwnd, GWL_STYLE) & TCS_FOCUSNEVER))
            SetFocus(hwnd);
        if (at >= 0)
            SelectByUser(hwnd, at);
        return 0;
    }
    case WM_KEYDOWN:
        if (wParam == VK_LEFT)
            SelectByUser(hwnd, s.current - 1);
        else if (wParam == VK_RIGHT)
            SelectByUser(hwnd, s.current + 1);
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        s.focused = msg == WM_SETFOCUS;
        InvalidateRect(hwnd, nullptr, TRUE);
        if (s.focused)
            NoteFocusInDialog(hwnd);
        return 0;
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

LRESULT CALLBACK TabControlWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
try {
    return g_tabs.Dispatch(hwnd, msg, wParam, lParam, OnMessage);
} catch (const std::bad_alloc&) {
    return 0;
}

} // namespace comctl
