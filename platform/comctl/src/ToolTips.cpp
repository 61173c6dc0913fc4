// The tooltip control: tools (rectangles of windows, or whole windows), the hover delay on the
// window manager's clock, TTN_NEEDTEXT for texts given on demand, and the popup that shows the
// text until the mouse leaves or the automatic pop.
#include "CommonControls.h"

#include <platform/ControlKit.h>

#include <win32/CommCtrl.h>
#include <win32/Cursors.h>
#include <win32/Input.h>
#include <win32/SystemMetrics.h>
#include <win32/Timers.h>

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace comctl {

using namespace user;

namespace {

constexpr UINT_PTR kShowTimer = 1;
constexpr UINT_PTR kPopTimer = 2;
constexpr int kPadding = 2;

struct Tool {
    UINT flags = 0;
    HWND hwnd = nullptr;
    UINT_PTR id = 0;
    RECT rect {};
    HINSTANCE instance = nullptr;
    bool callback = false; // the text comes from TTN_NEEDTEXT
    std::string text;
    LPARAM param = 0;
};

struct ToolTipState {
    HFONT font = nullptr;
    std::vector<Tool> tools;
    bool active = true;
    UINT initialDelay = 500;
    UINT autoPop = 5000;
    int hovered = -1; // the tool under the mouse
    bool shown = false;
};

ControlStates<ToolTipState> g_tips;

// Tool windows subclassed with TTF_SUBCLASS: their own procedure and the tooltips they feed.
struct SubclassHook {
    LONG_PTR oldProc = 0;
    std::vector<HWND> tips;
};
std::unordered_map<HWND, SubclassHook> g_hooks;

HWND ToolWindow(const Tool& tool)
{
    return (tool.flags & TTF_IDISHWND) ? reinterpret_cast<HWND>(tool.id) : tool.hwnd;
}

// A string resource of the module, whole: the buffer grows until the string fits.
std::string ResourceString(HINSTANCE module, UINT id)
{
    // A string holds at most 65535 UTF-16 units, each at most two ANSI bytes.
    constexpr size_t kLongest = 2 * 0xFFFF;
    std::string text(256, '\0');
    for (;;) {
        const int copied = LoadStringA(module, id, text.data(), static_cast<int>(text.size()));
        // A cut string fills the buffer but for its terminator, or one byte less when the
        // cut falls before a double-byte character.
        if (static_cast<size_t>(copied) + 2 < text.size() || text.size() > kLongest) {
            text.resize(static_cast<size_t>(copied));
            return text;
        }
        text.resize(text.size() * 2);
    }
}

// A tool's text as TOOLINFO gives it: characters, or a string-resource id of hinst.
std::string TextGiven(LPCSTR text, HINSTANCE instance)
{
    if (!text)
        return {};
    if (IS_INTRESOURCE(text))
        return instance ? ResourceString(instance, static_cast<UINT>(reinterpret_cast<UINT_PTR>(text)))
                        : std::string();
    return text;
}

int FindTool(const ToolTipState& s, HWND hwnd, UINT_PTR id)
{
    for (size_t i = 0; i < s.tools.size(); ++i)
        if (s.tools[i].hwnd == hwnd && s.tools[i].id == id)
            return static_cast<int>(i);
    return -1;
}

// The tool under a point given in the client coordinates of `hwnd`.
int ToolAt(const ToolTipState& s, HWND hwnd, POINT pt)
{
    for (size_t i = 0; i < s.tools.size(); ++i) {
        const Tool& tool = s.tools[i];
        if ((tool.flags & TTF_IDISHWND) ? reinterpret_cast<HWND>(tool.id) == hwnd
                                        : tool.hwnd == hwnd && Contains(tool.rect, pt))
            return static_cast<int>(i);
    }
    return -1;
}

std::string TextOf(HWND tip, int index)
{
    ToolTipState* s = g_tips.Find(tip);
    if (!s || index < 0 || index >= static_cast<int>(s->tools.size()))
        return {};
    const Tool tool = s->tools[static_cast<size_t>(index)];
    if (!tool.callback)
        return tool.text;
    NMTTDISPINFOA info {};
    info.lpszText = info.szText;
    info.uFlags = tool.flags;
    info.lParam = tool.param;
    info.hdr.hwndFrom = tip;
    info.hdr.idFrom = tool.id;
    info.hdr.code = TTN_NEEDTEXTA;
    SendMessageA(tool.hwnd, WM_NOTIFY, tool.id, reinterpret_cast<LPARAM>(&info));
    info.szText[sizeof info.szText - 1] = '\0';
    return TextGiven(info.lpszText, info.hinst);
}

void Hide(HWND tip, ToolTipState& s)
{
    KillTimer(tip, kShowTimer);
    KillTimer(tip, kPopTimer);
    if (!s.shown)
        return;
    s.shown = false;
    ShowWindow(tip, SW_HIDE);
    NMHDR header { tip, s.hovered >= 0 ? s.tools[static_cast<size_t>(s.hovered)].id : 0, TTN_POP };
    if (s.hovered >= 0)
        SendMessageA(s.tools[static_cast<size_t>(s.hovered)].hwnd, WM_NOTIFY, header.idFrom,
            reinterpret_cast<LPARAM>(&header));
}

void Show(HWND tip)
{
    ToolTipState* s = g_tips.Find(tip);
    if (!s || s->hovered < 0 || !s->active)
        return;
    const int index = s->hovered;
    const std::string text = TextOf(tip, index);
    s = g_tips.Find(tip);
    if (!s || text.empty())
        return;
    SetWindowTextA(tip, text.c_str());
    HDC hdc = CreateCompatibleDC(nullptr);
    ScopedFont font(hdc, s->font ? s->font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
    RECT extent { 0, 0, 0, 0 };
    DrawTextA(
        hdc, text.c_str(), static_cast<int>(text.size()), &extent, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    DeleteDC(hdc);
    POINT cursor {};
    GetCursorPos(&cursor);
    // Below the cursor, as the classic tips appear, kept on the screen.
    const int width = extent.right + 2 * kPadding + 2;
    const int height = extent.bottom + 2 * kPadding + 2;
    const int x
        = std::clamp(static_cast<int>(cursor.x), 0, std::max(0, GetSystemMetrics(SM_CXSCREEN) - width));
    const int y
        = std::clamp(static_cast<int>(cursor.y) + 20, 0, std::max(0, GetSystemMetrics(SM_CYSCREEN) - height));
    s->shown = true;
    SetWindowPos(tip, HWND_TOPMOST, x, y, width, height, SWP_SHOWWINDOW | SWP_NOACTIVATE);
    SetTimer(tip, kPopTimer, s->autoPop, nullptr);
    const Tool& tool = s->tools[static_cast<size_t>(index)];
    NMHDR header { tip, tool.id, TTN_SHOW };
    SendMessageA(tool.hwnd, WM_NOTIFY, tool.id, reinterpret_cast<LPARAM>(&header));
}

void OnRelay(HWND tip, ToolTipState& s, const MSG& msg)
{
    switch (msg.message) {
    case WM_MOUSEMOVE: {
        const int at = ToolAt(s, msg.hwnd, PointOf(msg.lParam));
        if (at == s.hovered)
            return;
        Hide(tip, s);
        s.hovered = at;
        if (at >= 0 && s.active)
            SetTimer(tip, kShowTimer, s.initialDelay, nullptr);
        return;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
        Hide(tip, s);
        return;
    }
}

LRESULT CALLBACK SubclassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    const auto it = g_hooks.find(hwnd);
    if (it == g_hooks.end())
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    const SubclassHook hook = it->second;
    if (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST) {
        MSG relayed { hwnd, msg, wParam, lParam, 0, {} };
        for (HWND tip : hook.tips)
            SendMessageA(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
    }
    if (msg == WM_NCDESTROY)
        g_hooks.erase(hwnd);
    return CallWindowProcA(reinterpret_cast<WNDPROC>(hook.oldProc), hwnd, msg, wParam, lParam);
}

void Subclass(HWND window, HWND tip)
{
    if (!IsWindow(window))
        return;
    auto it = g_hooks.find(window);
    if (it == g_hooks.end()) {
        const LONG_PTR old
            = SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SubclassProc));
        it = g_hooks.emplace(window, SubclassHook { old, {} }).first;
    }
    if (std::find(it->second.tips.begin(), it->second.tips.end(), tip) == it->second.tips.end())
        it->second.tips.push_back(tip);
}

void Unsubclass(HWND window, HWND tip, const ToolTipState& s)
{
    for (const Tool& tool : s.tools)
        if ((tool.flags & TTF_SUBCLASS) && ToolWindow(tool) == window)
            return; // another tool of this tooltip still needs it
    const auto it = g_hooks.find(window);
    if (it == g_hooks.end())
        return;
    std::erase(it->second.tips, tip);
    if (!it->second.tips.empty())
        return;
    if (GetWindowLongPtrA(window, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(SubclassProc))
        SetWindowLongPtrA(window, GWLP_WNDPROC, it->second.oldProc);
    g_hooks.erase(it);
}

bool ReadTool(const TOOLINFOA* info, Tool& tool)
{
    if (!info || info->cbSize < offsetof(TOOLINFOA, lpszText) + sizeof(LPSTR))
        return false;
    tool.flags = info->uFlags;
    tool.hwnd = info->hwnd;
    tool.id = info->uId;
    tool.rect = info->rect;
    tool.instance = info->hinst;
    tool.callback = info->lpszText == LPSTR_TEXTCALLBACKA;
    if (!tool.callback)
        tool.text = TextGiven(info->lpszText, info->hinst);
    if (info->cbSize >= sizeof(TOOLINFOA))
        tool.param = info->lParam;
    return true;
}

void OnPaint(HWND hwnd, const ToolTipState& s)
{
    ControlPaint paint(hwnd, s.font ? s.font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
    HDC hdc = paint.Dc();
    if (!hdc)
        return;
    RECT rc = paint.Client();
    FillSysColor(hdc, rc, COLOR_INFOBK);
    SetTextColor(hdc, GetSysColor(COLOR_INFOTEXT));
    SetBkMode(hdc, TRANSPARENT);
    const std::string text = WindowText(hwnd);
    rc = Inflate(rc, -kPadding, -kPadding);
    DrawTextA(hdc, text.c_str(), static_cast<int>(text.size()), &rc, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
}

LRESULT OnMessage(HWND hwnd, ToolTipState& s, UINT msg, WPARAM wParam, LPARAM lParam)
{
    const auto* info = reinterpret_cast<const TOOLINFOA*>(lParam);
    switch (msg) {
    case TTM_ADDTOOLA: {
        Tool tool;
        if (!ReadTool(info, tool))
            return FALSE;
        const int existing = FindTool(s, tool.hwnd, tool.id);
        if (existing >= 0)
            s.tools[static_cast<size_t>(existing)] = tool;
        else
            s.tools.push_back(tool);
        if (tool.flags & TTF_SUBCLASS)
            Subclass(ToolWindow(tool), hwnd);
        return TRUE;
    }
    case TTM_DELTOOLA: {
        if (!info)
            return 0;
        const int index = FindTool(s, info->hwnd, info->uId);
        if (index < 0)
            return 0;
        if (index == s.hovered)
            Hide(hwnd, s);
        const Tool removed = s.tools[static_cast<size_t>(index)];
        s.tools.erase(s.tools.begin() + index);
        if (s.hovered == index)
            s.hovered = -1;
        else if (s.hovered > index)
            --s.hovered;
        if (removed.flags & TTF_SUBCLASS)
            Unsubclass(ToolWindow(removed), hwnd, s);
        return 0;
    }
    case TTM_NEWTOOLRECTA: {
        const int index = info ? FindTool(s, info->hwnd, info->uId) : -1;
        if (index >= 0)
            s.tools[static_cast<size_t>(index)].rect = info->rect;
        return 0;
    }
    case TTM_UPDATETIPTEXTA: {
        const int index = info ? FindTool(s, info->hwnd, info->uId) : -1;
        if (index >= 0) {
            Tool& tool = s.tools[static_cast<size_t>(index)];
            tool.callback = info->lpszText == LPSTR_TEXTCALLBACKA;
            tool.text = tool.callback ? std::string() : TextGiven(info->lpszText, info->hinst);
        }
        return 0;
    }
    case TTM_GETTOOLINFOA: {
        auto* out = reinterpret_cast<TOOLINFOA*>(lParam);
        const int index = out ? FindTool(s, out->hwnd, out->uId) : -1;
        if (index < 0)
            return FALSE;
        const Tool& tool = s.tools[static_cast<size_t>(index)];
        out->uFlags = tool.flags;
        out->rect = tool.rect;
        out->hinst = tool.instance;
        if (tool.callback)
            out->lpszText = LPSTR_TEXTCALLBACKA;
        return TRUE;
    }
    case TTM_GETTEXTA: {
        auto* out = reinterpret_cast<TOOLINFOA*>(lParam);
        const int index = out ? FindTool(s, out->hwnd, out->uId) : -1;
        if (index < 0 || !out->lpszText)
            return 0;
        // The buffer holds at least 80 characters, as the contract has always said.
        const std::string text = TextOf(hwnd, index);
        const size_t capacity = wParam ? static_cast<size_t>(wParam) : 80;
        const size_t n = std::min(text.size(), capacity - 1);
        std::memcpy(out->lpszText, text.data(), n);
        out->lpszText[n] = '\0';
        return static_cast<LRESULT>(n);
    }
    case TTM_GETTOOLCOUNT:
        return static_cast<LRESULT>(s.tools.size());
    case TTM_ACTIVATE:
        s.active = wParam != 0;
        if (!s.active)
            Hide(hwnd, s);
        return 0;
    case TTM_SETDELAYTIME: {
        const int ms = static_cast<short>(LOWORD(lParam));
        const UINT value = ms < 0 ? 500 : static_cast<UINT>(ms);
        if (wParam == TTDT_INITIAL || wParam == TTDT_AUTOMATIC)
            s.initialDelay = value;
        if (wParam == TTDT_AUTOPOP || wParam == TTDT_AUTOMATIC)
            s.autoPop = wParam == TTDT_AUTOMATIC ? value * 10 : value;
        return 0;
    }
    case TTM_RELAYEVENT:
        if (lParam)
            OnRelay(hwnd, s, *reinterpret_cast<const MSG*>(lParam));
        return 0;
    case TTM_POP:
        Hide(hwnd, s);
        return 0;
    case WM_TIMER:
        if (wParam == kShowTimer) {
            KillTimer(hwnd, kShowTimer);
            Show(hwnd);
        } else if (wParam == kPopTimer) {
            Hide(hwnd, s);
        }
        return 0;
    case WM_NCHITTEST:
        return HTTRANSPARENT;
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_SETFONT:
        s.font = reinterpret_cast<HFONT>(wParam);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(s.font);
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        OnPaint(hwnd, s);
        return 0;
    case WM_DESTROY:
        for (const Tool& tool : std::vector<Tool>(s.tools))
            if (tool.flags & TTF_SUBCLASS) {
                std::erase_if(s.tools, [&](const Tool& t) { return t.hwnd == tool.hwnd && t.id == tool.id; });
                Unsubclass(ToolWindow(tool), hwnd, s);
            }
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

} // namespace

LRESULT CALLBACK ToolTipsWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
try {
    return g_tips.Dispatch(hwnd, msg, wParam, lParam, OnMessage);
} catch (const std::bad_alloc&) {
    return 0;
}

} // namespace comctl
