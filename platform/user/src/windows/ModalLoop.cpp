// Modal loops over the ordinary message loop, with the idle hook tests act through.
#include <pravane/user/ModalLoop.h>

#include "windows/MessageSources.h"

#include <win32/Hooks.h>

namespace user {

namespace {

thread_local ModalLoop* t_innermost = nullptr;
ModalIdleHook g_idleHook;

// The code message-filter hooks see for a loop's messages; -1 for loops that offer none.
int FilterCodeOf(ModalKind kind)
{
    switch (kind) {
    case ModalKind::MessageBox:
        return MSGF_MESSAGEBOX;
    case ModalKind::Menu:
        return MSGF_MENU;
    case ModalKind::Dialog:
        return MSGF_DIALOGBOX;
    case ModalKind::Other:
        break;
    }
    return -1;
}

} // namespace

ModalLoop::ModalLoop(ModalKind kind, HWND window)
    : m_kind(kind)
    , m_window(window)
    , m_outer(t_innermost)
{
    t_innermost = this;
}

ModalLoop::~ModalLoop()
{
    t_innermost = m_outer;
}

ModalLoop* ModalLoop::Innermost()
{
    return t_innermost;
}

void ModalLoop::Describe(std::string caption, std::string text, UINT style)
{
    m_caption = std::move(caption);
    m_text = std::move(text);
    m_style = style;
}

void ModalLoop::End(INT_PTR result)
{
    if (m_ended)
        return;
    m_ended = true;
    m_result = result;
    // Wakes the loop if it is waiting for a message.
    PostMessageA(nullptr, WM_NULL, 0, 0);
}

INT_PTR ModalLoop::Run()
{
    while (!m_ended) {
        MSG msg;
        const BOOL got = GetMessageA(&msg, nullptr, 0, 0);
        if (got == 0) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (got < 0)
            break;
        const int filterCode = FilterCodeOf(m_kind);
        if (filterCode >= 0 && CallMsgFilterA(&msg, filterCode))
            continue;
        if (HandleLoopMessage(msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return m_result;
}

void SetModalIdleHook(ModalIdleHook hook)
{
    g_idleHook = std::move(hook);
}

bool RunIdleHook()
{
    ModalLoop* loop = t_innermost;
    if (!loop || loop->Ended())
        return false;
    // A step may open a nested modal loop (a click that shows a message box); the hook then
    // runs again for the nested loop, which takes the script's next step.
    const ModalIdleHook hook = g_idleHook;
    const bool acted = hook && hook(*loop);
    if (!acted && !loop->Ended())
        loop->OnUnscriptedIdle();
    return true;
}

} // namespace user
