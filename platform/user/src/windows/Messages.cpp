// Sending, posting, reading and dispatching messages through the calling thread's queue.
#include <win32/Messages.h>

#include "windows/Atoms.h"
#include "windows/MessageQueue.h"
#include "windows/MessageSources.h"
#include "windows/ProcTokens.h"
#include "windows/RemoteWindows.h"
#include "windows/Timers.h"
#include "windows/WindowObject.h"

#include <platform/Clock.h>
#include <platform/KeyState.h>
#include <pravane/kernel/ExportBoundary.h>
#include <win32/Cursors.h>
#include <win32/Keyboard.h>

namespace {

using user::Window;

// HWND -1 as a filter asks for thread messages only (those posted with a null window).
const HWND kThreadMessagesOnly = reinterpret_cast<HWND>(static_cast<LONG_PTR>(-1));

thread_local DWORD t_lastMessageTime = 0;
thread_local POINT t_lastMessagePos {};
thread_local int t_sendDepth = 0;

POINT CurrentCursorPos()
{
    POINT pt {};
    GetCursorPos(&pt);
    return pt;
}

std::function<bool(const MSG&)> MakeFilter(HWND hwnd, UINT filterMin, UINT filterMax)
{
    return [hwnd, filterMin, filterMax](const MSG& msg) {
        if (hwnd == kThreadMessagesOnly) {
            if (msg.hwnd)
                return false;
        } else if (hwnd && msg.hwnd != hwnd && !IsChild(hwnd, msg.hwnd)) {
            return false;
        }
        if (filterMin == 0 && filterMax == 0)
            return true;
        return msg.message >= filterMin && msg.message <= filterMax;
    };
}

// The first raw input event, routed; input that reaches no window is dropped on the way.
std::optional<MSG> TakeInput(
    user::MessageQueue& queue, const std::function<bool(const MSG&)>& passes, bool remove)
{
    while (auto raw = queue.PeekInput()) {
        std::optional<MSG> routed = user::RouteInput(*raw, remove);
        if (!routed) {
            queue.PopInput();
            continue;
        }
        if (!passes(*routed))
            return std::nullopt;
        if (remove) {
            queue.PopInput();
            user::NoteInputMessageRead(*routed);
        }
        return routed;
    }
    return std::nullopt;
}

// Reads one message in the documented order: posted and input messages, the quit request,
// paints, timers.
bool FetchMessage(MSG& out, HWND hwnd, UINT filterMin, UINT filterMax, bool remove)
{
    const auto passes = MakeFilter(hwnd, filterMin, filterMax);
    auto queue = user::MessageQueue::Current();
    // Sends from other programs are answered as the queue is read, whatever the filter.
    user::AnswerIncomingSends(*queue);
    if (auto msg = queue->TakePosted(passes, remove)) {
        out = *msg;
        if (remove)
            user::NoteInputMessageRead(out);
    } else if (auto input = TakeInput(*queue, passes, remove)) {
        out = *input;
    } else if (auto code = queue->TakeQuit(false); code && passes(MSG { nullptr, WM_QUIT, 0, 0, 0, {} })) {
        queue->TakeQuit(remove);
        out = MSG { nullptr, WM_QUIT, static_cast<WPARAM>(*code), 0, user::NowMs(), CurrentCursorPos() };
    } else if (auto paint = user::WindowNeedingPaint(passes)) {
        out = MSG { *paint, WM_PAINT, 0, 0, user::NowMs(), CurrentCursorPos() };
    } else if (auto timer = user::TakeDueTimer(passes, remove)) {
        out = *timer;
        out.pt = CurrentCursorPos();
    } else {
        return false;
    }
    t_lastMessageTime = out.time;
    t_lastMessagePos = out.pt;
    return true;
}

bool IsValidFilterWindow(HWND hwnd)
{
    return !hwnd || hwnd == kThreadMessagesOnly || IsWindow(hwnd);
}

} // namespace

LRESULT WINAPI SendMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    return kernel::ExportBoundary(static_cast<LRESULT>(0), [&]() -> LRESULT {
        if (hWnd == HWND_BROADCAST) {
            for (HWND top : user::Descendants(GetDesktopWindow()))
                if (user::Window* w = user::FindWindowObject(top); w && user::IsTopLevel(*w))
                    user::CallProc(*w, Msg, wParam, lParam);
            return 0;
        }
        if (user::IsRemoteWindow(hWnd))
            return user::DeliverToRemoteWindow(hWnd, user::WireKind::Send, Msg, wParam, lParam).value_or(0);
        Window* w = user::FindWindowObject(hWnd);
        if (!w)
            return 0;
        // Every window lives on the user-interface thread, so a send is a direct call; the layer
        // does not marshal sends between threads, and one from another thread runs on the sender's.
        ++t_sendDepth;
        const LRESULT result = user::CallProc(*w, Msg, wParam, lParam);
        --t_sendDepth;
        return result;
    });
}

BOOL WINAPI InSendMessage()
{
    return t_sendDepth > 0;
}

BOOL WINAPI PostMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    return kernel::ExportBoundary(FALSE, [&]() -> BOOL {
        std::shared_ptr<user::MessageQueue> queue;
        if (!hWnd) {
            queue = user::MessageQueue::Current();
        } else if (Window* w = user::FindWindowObject(hWnd)) {
            queue = w->queue;
        } else if (user::IsRemoteWindow(hWnd)) {
            return user::DeliverToRemoteWindow(hWnd, user::WireKind::Post, Msg, wParam, lParam).has_value();
        } else {
            return FALSE;
        }
        queue->Post(MSG { hWnd, Msg, wParam, lParam, user::NowMs(), CurrentCursorPos() });
        return TRUE;
    });
}

void WINAPI PostQuitMessage(int nExitCode)
{
    user::MessageQueue::Current()->PostQuit(nExitCode);
}

BOOL WINAPI PeekMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg)
{
    return kernel::ExportBoundary(FALSE, [&]() -> BOOL {
        if (!lpMsg || !IsValidFilterWindow(hWnd))
            return FALSE;
        return FetchMessage(*lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax, (wRemoveMsg & PM_REMOVE) != 0);
    });
}

BOOL WINAPI GetMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax)
{
    return kernel::ExportBoundary(-1, [&]() -> BOOL {
        if (!lpMsg || !IsValidFilterWindow(hWnd))
            return -1;
        const std::shared_ptr<user::MessageQueue> queue = user::MessageQueue::Current();
        for (;;) {
            const unsigned seen = queue->Arrivals();
            if (FetchMessage(*lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax, true))
                return lpMsg->message != WM_QUIT;
            if (user::RunIdleHook())
                continue;
            const std::optional<DWORD> untilTimer = user::MsUntilNextTimer();
            if (untilTimer && user::IsClockVirtual()) {
                // Nothing else can happen on a virtual clock: go straight to the next timer.
                user::AdvanceVirtualClock(*untilTimer);
                continue;
            }
            queue->Wait(untilTimer, seen);
        }
    });
}

BOOL WINAPI WaitMessage()
{
    return kernel::ExportBoundary(FALSE, [&]() -> BOOL {
        const std::shared_ptr<user::MessageQueue> queue = user::MessageQueue::Current();
        const unsigned seen = queue->Arrivals();
        MSG msg;
        if (!FetchMessage(msg, nullptr, 0, 0, false))
            queue->Wait(user::MsUntilNextTimer(), seen);
        return TRUE;
    });
}

BOOL WINAPI TranslateMessage(const MSG* lpMsg)
{
    return kernel::ExportBoundary(FALSE, [&]() -> BOOL {
        if (!lpMsg || (lpMsg->message != WM_KEYDOWN && lpMsg->message != WM_SYSKEYDOWN))
            return FALSE;
        const int vk = static_cast<int>(lpMsg->wParam);
        const bool shift = GetKeyState(VK_SHIFT) < 0;
        const bool control = GetKeyState(VK_CONTROL) < 0;
        if (vk == VK_F1 && lpMsg->message == WM_KEYDOWN && !control) {
            // Help is asked of the window with the focus whatever its own keys do; no character is
            // made, so the answer stays FALSE.
            user::MessageQueue::Current()->Post(MSG { lpMsg->hwnd, WM_KEYF1, 0, 0, lpMsg->time, lpMsg->pt });
            return FALSE;
        }
        const bool capsLock = (GetKeyState(VK_CAPITAL) & 1) != 0;
        int ch = 0;
        if (vk >= 'A' && vk <= 'Z') {
            ch = control ? vk - 'A' + 1 : (shift != capsLock ? vk : vk - 'A' + 'a');
        } else if (vk >= '0' && vk <= '9' && !control) {
            static constexpr char kShifted[] = ")!@#$%^&*(";
            ch = shift ? kShifted[vk - '0'] : vk;
        } else if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) {
            ch = '0' + (vk - VK_NUMPAD0);
        } else {
            switch (vk) {
            case VK_SPACE:
                ch = ' ';
                break;
            case VK_RETURN:
                ch = control ? '\n' : '\r';
                break;
            case VK_BACK:
                ch = control ? 0x7F : '\b';
                break;
            case VK_TAB:
                ch = control ? 0 : '\t';
                break;
            case VK_ESCAPE:
                ch = 0x1B;
                break;
            }
        }
        if (ch == 0)
            return FALSE;
        const UINT charMsg = lpMsg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
        user::MessageQueue::Current()->Post(
            MSG { lpMsg->hwnd, charMsg, static_cast<WPARAM>(ch), lpMsg->lParam, lpMsg->time, lpMsg->pt });
        return TRUE;
    });
}

LRESULT WINAPI DispatchMessageA(const MSG* lpMsg)
{
    if (!lpMsg)
        return 0;
    if (lpMsg->message == WM_TIMER && lpMsg->lParam) {
        // Only a live timer's procedure is called: a posted WM_TIMER must not name any address.
        if (!user::IsLiveTimerProc(lpMsg->hwnd, lpMsg->wParam, lpMsg->lParam))
            return 0;
        auto proc = reinterpret_cast<void(CALLBACK*)(HWND, UINT, UINT_PTR, DWORD)>(lpMsg->lParam);
        proc(lpMsg->hwnd, WM_TIMER, lpMsg->wParam, user::NowMs());
        return 0;
    }
    Window* w = user::FindWindowObject(lpMsg->hwnd);
    if (!w)
        return 0;
    return user::CallProc(*w, lpMsg->message, lpMsg->wParam, lpMsg->lParam);
}

UINT WINAPI RegisterWindowMessageA(LPCSTR lpString)
{
    return kernel::ExportBoundary(
        static_cast<UINT>(0), [&]() -> UINT { return lpString ? user::AddStringAtom(lpString) : 0; });
}

DWORD WINAPI GetMessageTime()
{
    return t_lastMessageTime;
}

DWORD WINAPI GetMessagePos()
{
    return static_cast<DWORD>(
        MAKELONG(static_cast<SHORT>(t_lastMessagePos.x), static_cast<SHORT>(t_lastMessagePos.y)));
}

LRESULT WINAPI CallWindowProcA(WNDPROC lpPrevWndFunc, HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    WNDPROC proc = user::ProcFromValue(reinterpret_cast<LONG_PTR>(lpPrevWndFunc));
    return proc ? proc(hWnd, Msg, wParam, lParam) : 0;
}
