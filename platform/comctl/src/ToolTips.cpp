// The tooltip control: tools (rectangles of windows, or whole windows), the hover delay on the
// window manager's clock, TTN_NEEDTEXT for texts given on demand, and the popup that shows the
// text until the mouse leaves or the automatic pop.
#include "CommonControls.h"

#include <platform/ControlWindow.h>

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

// Windows timers repeat until they are killed. OnTimer kills the show timer on its first tick, and
// the pop timer ends through Hide, which kills both, so each acts once per hover.
constexpr UINT_PTR kShowTimer = 1;
constexpr UINT_PTR kPopTimer = 2;
// Space on each side between the popup's edge and its text. Show adds it twice to each dimension
// and OnPaint insets by it, so the two must go on sharing it or the text will be cut.
constexpr int kPadding = 2;

// The control's own copy of what a program gave in TOOLINFO. The pair of hwnd and id identifies a
// tool, and OnAddTool keeps that pair unique in the list.
struct Tool {
    UINT flags = 0;
    HWND hwnd = nullptr;
    // With TTF_IDISHWND this is the handle of the tool's window, and hwnd is then just the window
    // that receives the notifications.
    UINT_PTR id = 0;
    // In client coordinates of hwnd. ToolAt doesn't consult it for a TTF_IDISHWND tool, which
    // covers its whole window.
    RECT rect {};
    HINSTANCE instance = nullptr;
    bool callback = false; // the text comes from TTN_NEEDTEXT
    // Characters copied when the tool is added or its text updated, so the caller's buffer need
    // not outlive the message. Empty when callback is set.
    std::string text;
    // Handed back to the program in TTN_NEEDTEXT. It stays 0 when the caller's structure is too
    // short to carry it.
    LPARAM param = 0;
};

// Tool windows subclassed with TTF_SUBCLASS: their own procedure and the tooltips they feed.
struct SubclassHook {
    // What SetWindowLongPtrA returned when the window was hooked. Calls go to it through
    // CallWindowProcA and never directly.
    LONG_PTR oldProc = 0;
    // Each tooltip stands here once. When the last one leaves, Unsubclass drops the whole entry.
    std::vector<HWND> tips;
};
// Shared by all tooltips, with one entry per hooked window. Two tooltips with tools on the same
// window use one entry, so the window's procedure is replaced once and each relayed message goes
// to both.
std::unordered_map<HWND, SubclassHook> g_hooks;

// The window whose mouse messages concern the tool, and so the one to subclass: the id read as a
// handle for TTF_IDISHWND, otherwise the window that holds the rectangle.
HWND ToolWindow(const Tool& tool)
{
    return (tool.flags & TTF_IDISHWND) ? reinterpret_cast<HWND>(tool.id) : tool.hwnd;
}

// A string resource of the module, whole: the buffer grows until the string fits.
std::string ResourceString(HINSTANCE module, UINT id)
{
    // A string holds at most 65535 UTF-16 units, each at most two ANSI bytes.
    constexpr size_t kLongest = 2 * 0xFFFF;
    // The size counts the terminator that LoadStringA writes, so the first try has room for 255
    // bytes of text.
    std::string text(256, '\0');
    for (;;) {
        // With 256 bytes, a result of 253 is taken as whole, while 254 or 255 could be a cut
        // string and leads to another try with 512. A result of 0 passes the test at once and
        // gives an empty string.
        const int copied = LoadStringA(module, id, text.data(), static_cast<int>(text.size()));
        // A cut string fills the buffer but for its terminator, or one byte less when the
        // cut falls before a double-byte character.
        if (static_cast<size_t>(copied) + 2 < text.size() || text.size() > kLongest) {
            text.resize(static_cast<size_t>(copied));
            return text;
        }
        // The size reaches 131072 after nine doublings at most. That is above kLongest, where any
        // result is accepted, so the loop ends.
        text.resize(text.size() * 2);
    }
}

// A tool's text as TOOLINFO gives it: characters, or a string-resource id of hinst.
std::string TextGiven(LPCSTR text, HINSTANCE instance)
{
    // Null must be caught before the next test, because IS_INTRESOURCE is true for it too and it
    // would be looked up as string 0.
    if (!text)
        return {};
    // A resource id travels as a pointer whose value fits in 16 bits, such as 101 from
    // MAKEINTRESOURCE(101). It must never be read as characters. Without a module there is nothing
    // to load from, and the text is empty.
    if (IS_INTRESOURCE(text))
        return instance ? ResourceString(instance, static_cast<UINT>(reinterpret_cast<UINT_PTR>(text)))
                        : std::string();
    return text;
}

// Stands in for the procedure of a window hooked by Subclass. Mouse messages are first shown to
// the tooltips, then every message goes on to the old procedure, whose answer is returned, so the
// window behaves as before.
LRESULT CALLBACK SubclassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    const auto it = g_hooks.find(hwnd);
    // Unsubclass drops the entry even when another procedure has been put on top of this one and
    // still calls it. The old procedure is no longer on record then, so the default one answers.
    if (it == g_hooks.end())
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    // A copy, because the relayed messages can make a tooltip notify the program, which may delete
    // tools or windows. That can change the tips or erase the entry while this function still
    // needs both.
    const SubclassHook hook = it->second;
    if (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST) {
        // The time and the screen point stay zero. OnRelayEvent reads just the window, the message
        // and lParam.
        MSG relayed { hwnd, msg, wParam, lParam, 0, {} };
        for (HWND tip : hook.tips)
            SendMessageA(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
    }
    // This is the last message a window receives. A stale entry would be found again if Windows
    // reused the handle. The copy above still holds the old procedure for the call below.
    if (msg == WM_NCDESTROY)
        g_hooks.erase(hwnd);
    return CallWindowProcA(reinterpret_cast<WNDPROC>(hook.oldProc), hwnd, msg, wParam, lParam);
}

// Hooks a window for a tooltip, or adds the tooltip to a hook already there. Unsubclass is the
// counterpart.
void Subclass(HWND window, HWND tip)
{
    if (!IsWindow(window))
        return;
    auto it = g_hooks.find(window);
    // The procedure is replaced just for a window with no entry. Doing it twice would record
    // SubclassProc as its own old procedure, and each message would then recurse without end.
    if (it == g_hooks.end()) {
        const LONG_PTR old
            = SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SubclassProc));
        it = g_hooks.emplace(window, SubclassHook { old, {} }).first;
    }
    // A tooltip may have several tools on one window. Listed twice, it would get each mouse
    // message twice.
    if (std::find(it->second.tips.begin(), it->second.tips.end(), tip) == it->second.tips.end())
        it->second.tips.push_back(tip);
}

// Turns the caller's structure into a Tool. It returns false, with the tool untouched, for null or
// for a structure too short to reach the end of lpszText.
bool ReadTool(const TOOLINFOA* info, Tool& tool)
{
    if (!info || info->cbSize < offsetof(TOOLINFOA, lpszText) + sizeof(LPSTR))
        return false;
    tool.flags = info->uFlags;
    tool.hwnd = info->hwnd;
    tool.id = info->uId;
    tool.rect = info->rect;
    tool.instance = info->hinst;
    // LPSTR_TEXTCALLBACKA is a marker value and not an address, so it has to be recognised before
    // anything reads the text.
    tool.callback = info->lpszText == LPSTR_TEXTCALLBACKA;
    if (!tool.callback)
        tool.text = TextGiven(info->lpszText, info->hinst);
    // Callers may pass the shorter structure that ends before lParam. Reading the field there
    // would go past their memory.
    if (info->cbSize >= sizeof(TOOLINFOA))
        tool.param = info->lParam;
    return true;
}

// A relayed mouse move sets m_hovered and starts the show timer, whose tick leads to Show; Hide
// undoes both. Notifications go out by SendMessageA, and the program may delete tools or destroy
// the tooltip while it handles one, so code that continues after a notification must check
// IsDestroyed and look up indices afresh.
class ToolTips : public ControlWindow<ToolTips> {
public:
    using ControlWindow::ControlWindow;

private:
    BOOL OnAddTool(WPARAM, const TOOLINFOA* info);
    void OnDelTool(WPARAM, const TOOLINFOA* info);
    void OnNewToolRect(WPARAM, const TOOLINFOA* info);
    void OnUpdateTipText(WPARAM, const TOOLINFOA* info);
    BOOL OnGetToolInfo(WPARAM, TOOLINFOA* info) const;
    LRESULT OnGetText(size_t capacity, TOOLINFOA* info);
    LRESULT OnGetToolCount() const { return static_cast<LRESULT>(m_tools.size()); }
    void OnActivate(BOOL active);
    void OnSetDelayTime(UINT which, short ms);
    void OnRelayEvent(WPARAM, const MSG* msg);
    void OnPop() { Hide(); }
    void OnTimer(UINT_PTR id);
    // The popup lies near the cursor. Being transparent to hit tests, it lets the mouse reach the
    // window of the same thread below it.
    LRESULT OnNcHitTest(POINT) const { return HTTRANSPARENT; }
    int OnMouseActivate(HWND, UINT, UINT) const { return MA_NOACTIVATE; }
    void OnDestroy();
    void OnPaint();

public:
    // clang-format off
    using Messages = MessageMap<
        On<TTM_ADDTOOLA,        &ToolTips::OnAddTool>,
        On<TTM_DELTOOLA,        &ToolTips::OnDelTool>,
        On<TTM_NEWTOOLRECTA,    &ToolTips::OnNewToolRect>,
        On<TTM_UPDATETIPTEXTA,  &ToolTips::OnUpdateTipText>,
        On<TTM_GETTOOLINFOA,    &ToolTips::OnGetToolInfo>,
        On<TTM_GETTEXTA,        &ToolTips::OnGetText>,
        On<TTM_GETTOOLCOUNT,    &ToolTips::OnGetToolCount>,
        On<TTM_ACTIVATE,        &ToolTips::OnActivate>,
        On<TTM_SETDELAYTIME,    &ToolTips::OnSetDelayTime>,
        On<TTM_RELAYEVENT,      &ToolTips::OnRelayEvent>,
        On<TTM_POP,             &ToolTips::OnPop>,
        On<WM_TIMER,            &ToolTips::OnTimer>,
        On<WM_NCHITTEST,        &ToolTips::OnNcHitTest>,
        On<WM_MOUSEACTIVATE,    &ToolTips::OnMouseActivate>,
        On<WM_SETFONT,          &ToolTips::OnSetFont>,
        On<WM_GETFONT,          &ToolTips::OnGetFont>,
        On<WM_ERASEBKGND,       &ToolTips::OnEraseBkgnd>,
        On<WM_PAINT,            &ToolTips::OnPaint>,
        On<WM_DESTROY,          &ToolTips::OnDestroy>>;
    // clang-format on

private:
    bool Valid(int index) const { return index >= 0 && index < static_cast<int>(m_tools.size()); }
    int FindTool(HWND hwnd, UINT_PTR id) const;
    // The tool under a point given in the client coordinates of `hwnd`.
    int ToolAt(HWND hwnd, POINT pt) const;
    // A tool's text: its own, or what its window answers to TTN_NEEDTEXT.
    std::string TextOf(int index);
    HFONT Font() const { return m_font ? m_font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }
    void Show();
    void Hide();
    // Gives a tool window back its own procedure once no tool of this tooltip needs it.
    void Unsubclass(HWND window);

    // The order matters: where rectangles overlap, ToolAt takes the tool added first.
    std::vector<Tool> m_tools;
    bool m_active = true;
    // In milliseconds, as is m_autoPop.
    UINT m_initialDelay = 500;
    UINT m_autoPop = 5000;
    // An index into m_tools, or -1 for none. OnDelTool has to adjust it whenever an element goes.
    int m_hovered = -1; // the tool under the mouse
    // Makes TTN_POP follow a TTN_SHOW: Hide sends nothing for a popup that was not shown.
    bool m_shown = false;
};

int ToolTips::FindTool(HWND hwnd, UINT_PTR id) const
{
    for (size_t i = 0; i < m_tools.size(); ++i)
        if (m_tools[i].hwnd == hwnd && m_tools[i].id == id)
            return static_cast<int>(i);
    return -1;
}

int ToolTips::ToolAt(HWND hwnd, POINT pt) const
{
    for (size_t i = 0; i < m_tools.size(); ++i) {
        const Tool& tool = m_tools[i];
        // A TTF_IDISHWND tool matches by its window alone, wherever the point is. Others need both
        // their window and a point inside the rectangle.
        if ((tool.flags & TTF_IDISHWND) ? reinterpret_cast<HWND>(tool.id) == hwnd
                                        : tool.hwnd == hwnd && Contains(tool.rect, pt))
            return static_cast<int>(i);
    }
    return -1;
}

std::string ToolTips::TextOf(int index)
{
    if (!Valid(index))
        return {};
    // A copy, since the window that answers TTN_NEEDTEXT may change m_tools and leave a reference
    // dangling.
    const Tool tool = m_tools[static_cast<size_t>(index)];
    if (!tool.callback)
        return tool.text;
    NMTTDISPINFOA info {};
    // The program can write into szText, point lpszText at its own string, or put a resource id
    // there and set hinst. TextGiven below handles all three.
    info.lpszText = info.szText;
    info.uFlags = tool.flags;
    info.lParam = tool.param;
    info.hdr.hwndFrom = m_hwnd;
    info.hdr.idFrom = tool.id;
    info.hdr.code = TTN_NEEDTEXTA;
    SendMessageA(tool.hwnd, WM_NOTIFY, tool.id, reinterpret_cast<LPARAM>(&info));
    // A program that fills the whole array may leave no terminator.
    info.szText[sizeof info.szText - 1] = '\0';
    return TextGiven(info.lpszText, info.hinst);
}

void ToolTips::Hide()
{
    // Both timers stop before the m_shown test, so hiding also cancels a popup that is still
    // waiting for its delay.
    KillTimer(m_hwnd, kShowTimer);
    KillTimer(m_hwnd, kPopTimer);
    if (!m_shown)
        return;
    // Cleared before the notification, so a Hide called from within it returns early and does not
    // send TTN_POP again.
    m_shown = false;
    ShowWindow(m_hwnd, SW_HIDE);
    if (!Valid(m_hovered))
        return;
    const Tool& tool = m_tools[static_cast<size_t>(m_hovered)];
    NMHDR header { m_hwnd, tool.id, TTN_POP };
    // This stays the last step, because the receiver may destroy the tooltip or delete the tool.
    // Callers that continue test IsDestroyed.
    SendMessageA(tool.hwnd, WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
}

void ToolTips::Show()
{
    if (m_hovered < 0 || !m_active)
        return;
    // Kept apart from m_hovered, which can change while TextOf waits for the program's answer.
    const int index = m_hovered;
    const std::string text = TextOf(index);
    // The tool's window may have destroyed the tooltip, or its tools, while it gave the text.
    if (IsDestroyed() || text.empty() || !Valid(index))
        return;
    // The window text carries the string to OnPaint, which doesn't ask the program again.
    SetWindowTextA(m_hwnd, text.c_str());
    RECT extent { 0, 0, 0, 0 };
    DrawTextA(TextMeasureDC(Font()).Get(), text.c_str(), static_cast<int>(text.size()), &extent,
        DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    POINT cursor {};
    GetCursorPos(&cursor);
    // Below the cursor, as the classic tips appear, kept on the screen.
    const int width = extent.right + 2 * kPadding + 2;
    const int height = extent.bottom + 2 * kPadding + 2;
    // On a screen 1920 wide, a tip 100 wide with the cursor at 1900 starts at 1820. The inner max
    // keeps the upper bound from falling below 0 for a tip wider than the screen, as std::clamp
    // requires.
    const int x
        = std::clamp(static_cast<int>(cursor.x), 0, std::max(0, GetSystemMetrics(SM_CXSCREEN) - width));
    const int y
        = std::clamp(static_cast<int>(cursor.y) + 20, 0, std::max(0, GetSystemMetrics(SM_CYSCREEN) - height));
    m_shown = true;
    // SWP_NOACTIVATE leaves the activation and the keyboard focus with the window the user is
    // working in.
    SetWindowPos(m_hwnd, HWND_TOPMOST, x, y, width, height, SWP_SHOWWINDOW | SWP_NOACTIVATE);
    SetTimer(m_hwnd, kPopTimer, m_autoPop, nullptr);
    const Tool& tool = m_tools[static_cast<size_t>(index)];
    NMHDR header { m_hwnd, tool.id, TTN_SHOW };
    SendMessageA(tool.hwnd, WM_NOTIFY, tool.id, reinterpret_cast<LPARAM>(&header));
}

// The caller must take the tool out of m_tools first. Otherwise the loop below would find that
// same tool and leave the window hooked.
void ToolTips::Unsubclass(HWND window)
{
    for (const Tool& tool : m_tools)
        if ((tool.flags & TTF_SUBCLASS) && ToolWindow(tool) == window)
            return; // another tool of this tooltip still needs it
    const auto it = g_hooks.find(window);
    if (it == g_hooks.end())
        return;
    std::erase(it->second.tips, m_hwnd);
    // Tools of other tooltips still depend on the hook.
    if (!it->second.tips.empty())
        return;
    // If something else has replaced the procedure since, writing the old one back would cut that
    // newer procedure off.
    if (GetWindowLongPtrA(window, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(SubclassProc))
        SetWindowLongPtrA(window, GWLP_WNDPROC, it->second.oldProc);
    g_hooks.erase(it);
}

void ToolTips::OnPaint()
{
    ControlPaint paint(m_hwnd, Font());
    HDC hdc = paint.Dc();
    if (!hdc)
        return;
    RECT rc = paint.Client();
    FillSysColor(hdc, rc, COLOR_INFOBK);
    SetTextColor(hdc, GetSysColor(COLOR_INFOTEXT));
    SetBkMode(hdc, TRANSPARENT);
    const std::string text = WindowText(m_hwnd);
    rc = Inflate(rc, -kPadding, -kPadding);
    DrawTextA(hdc, text.c_str(), static_cast<int>(text.size()), &rc, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
}

BOOL ToolTips::OnAddTool(WPARAM, const TOOLINFOA* info)
{
    Tool tool;
    if (!ReadTool(info, tool))
        return FALSE;
    const int existing = FindTool(tool.hwnd, tool.id);
    // Replacing in place keeps the indices, so m_hovered still names the same tool.
    if (existing >= 0)
        m_tools[static_cast<size_t>(existing)] = tool;
    else
        m_tools.push_back(tool);
    if (tool.flags & TTF_SUBCLASS)
        Subclass(ToolWindow(tool), m_hwnd);
    return TRUE;
}

void ToolTips::OnDelTool(WPARAM, const TOOLINFOA* info)
{
    int index = info ? FindTool(info->hwnd, info->uId) : -1;
    // The popup is hidden while the tool is still in the list, because Hide reads it there to
    // address TTN_POP.
    if (index >= 0 && index == m_hovered) {
        Hide();
        // The tool's window heard TTN_POP and may have changed the tools, or destroyed the tooltip.
        index = IsDestroyed() ? -1 : FindTool(info->hwnd, info->uId);
    }
    if (index < 0)
        return;
    // The flags and the window are needed after the element is gone, since Unsubclass may run only
    // then.
    const Tool removed = m_tools[static_cast<size_t>(index)];
    m_tools.erase(m_tools.begin() + index);
    // Later tools move down by one: with tool 3 hovered, deleting tool 1 makes it tool 2.
    if (m_hovered == index)
        m_hovered = -1;
    else if (m_hovered > index)
        --m_hovered;
    if (removed.flags & TTF_SUBCLASS)
        Unsubclass(ToolWindow(removed));
}

void ToolTips::OnNewToolRect(WPARAM, const TOOLINFOA* info)
{
    const int index = info ? FindTool(info->hwnd, info->uId) : -1;
    if (index >= 0)
        m_tools[static_cast<size_t>(index)].rect = info->rect;
}

void ToolTips::OnUpdateTipText(WPARAM, const TOOLINFOA* info)
{
    const int index = info ? FindTool(info->hwnd, info->uId) : -1;
    if (index < 0)
        return;
    // A popup already on the screen keeps its old text, since Show is what sets the window text.
    Tool& tool = m_tools[static_cast<size_t>(index)];
    tool.callback = info->lpszText == LPSTR_TEXTCALLBACKA;
    tool.text = tool.callback ? std::string() : TextGiven(info->lpszText, info->hinst);
}

BOOL ToolTips::OnGetToolInfo(WPARAM, TOOLINFOA* info) const
{
    const int index = info ? FindTool(info->hwnd, info->uId) : -1;
    if (index < 0)
        return FALSE;
    const Tool& tool = m_tools[static_cast<size_t>(index)];
    info->uFlags = tool.flags;
    info->rect = tool.rect;
    info->hinst = tool.instance;
    if (tool.callback)
        info->lpszText = LPSTR_TEXTCALLBACKA;
    return TRUE;
}

LRESULT ToolTips::OnGetText(size_t capacity, TOOLINFOA* info)
{
    const int index = info ? FindTool(info->hwnd, info->uId) : -1;
    if (index < 0 || !info->lpszText)
        return 0;
    // The buffer holds at least 80 characters, as the contract has always said.
    const std::string text = TextOf(index);
    // Room is kept for the terminator: capacity 0 counts as 80 and gives at most 79 characters,
    // and capacity 1 gives an empty string.
    const size_t n = std::min(text.size(), (capacity ? capacity : 80) - 1);
    std::memcpy(info->lpszText, text.data(), n);
    info->lpszText[n] = '\0';
    return static_cast<LRESULT>(n);
}

void ToolTips::OnActivate(BOOL active)
{
    m_active = active != FALSE;
    // Switching on again shows nothing by itself. Moves still update m_hovered while inactive, so
    // the tip waits until the mouse comes to a different tool.
    if (!m_active)
        Hide();
}

void ToolTips::OnSetDelayTime(UINT which, short ms)
{
    // With TTDT_AUTOMATIC, 300 sets an initial delay of 300 and an automatic pop of 3000, and a
    // negative value restores the starting 500 and 5000.
    const UINT value = ms < 0 ? 500 : static_cast<UINT>(ms);
    if (which == TTDT_INITIAL || which == TTDT_AUTOMATIC)
        m_initialDelay = value;
    if (which == TTDT_AUTOPOP || which == TTDT_AUTOMATIC)
        m_autoPop = which == TTDT_AUTOMATIC ? value * 10 : value;
}

void ToolTips::OnRelayEvent(WPARAM, const MSG* msg)
{
    if (!msg)
        return;
    switch (msg->message) {
    case WM_MOUSEMOVE: {
        const int at = ToolAt(msg->hwnd, PointOf(msg->lParam));
        // Moves within one tool don't restart the delay. They also don't bring back a popup that
        // has timed out, until the mouse has been elsewhere.
        if (at == m_hovered)
            return;
        // Hide must run while m_hovered still names the old tool, which is the one to hear
        // TTN_POP. It also cancels a delay begun for that tool.
        Hide();
        // The tool's window heard TTN_POP and may have destroyed the tooltip.
        if (IsDestroyed())
            return;
        // Tested again and not taken from above, because the handler of TTN_POP may have changed
        // the list and its indices.
        m_hovered = ToolAt(msg->hwnd, PointOf(msg->lParam));
        if (m_hovered >= 0 && m_active)
            SetTimer(m_hwnd, kShowTimer, m_initialDelay, nullptr);
        return;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
        // m_hovered stays, so after a click the tip doesn't return while the mouse remains over
        // the same tool.
        Hide();
        return;
    }
}

void ToolTips::OnTimer(UINT_PTR id)
{
    if (id == kShowTimer) {
        KillTimer(m_hwnd, kShowTimer);
        Show();
    } else if (id == kPopTimer) {
        Hide();
    }
}

void ToolTips::OnDestroy()
{
    // The loop runs over a copy because its body erases from m_tools.
    for (const Tool& tool : std::vector<Tool>(m_tools))
        if (tool.flags & TTF_SUBCLASS) {
            // Erased before Unsubclass, which looks for remaining tools. With three tools on one
            // window, the first two calls find another one and return, and the third gives the
            // window its procedure back.
            std::erase_if(m_tools, [&](const Tool& t) { return t.hwnd == tool.hwnd && t.id == tool.id; });
            Unsubclass(ToolWindow(tool));
        }
}

} // namespace

LRESULT CALLBACK ToolTipsWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return ToolTips::WindowProc(hwnd, msg, wParam, lParam);
}

} // namespace comctl
