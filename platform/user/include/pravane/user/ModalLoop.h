// Modal loops (message boxes, popup menus, dialogs, drag loops) run the ordinary message loop
// and can be acted on by tests: when a modal loop finds its queue empty, the idle hook runs
// with it, and if no hook acts, the loop takes its unscripted way out.
#pragma once

#include <win32/Messages.h>

#include <functional>
#include <string>

namespace user {

enum class ModalKind { MessageBox, Menu, Dialog, Other };

class PLATFORM_API ModalLoop {
public:
    ModalLoop(ModalKind kind, HWND window);
    virtual ~ModalLoop();
    ModalLoop(const ModalLoop&) = delete;
    ModalLoop& operator=(const ModalLoop&) = delete;

    ModalKind Kind() const { return m_kind; }
    // The window the loop belongs to (dialog, menu owner, message-box owner); may be null.
    HWND Window() const { return m_window; }
    const std::string& Caption() const { return m_caption; }
    const std::string& Text() const { return m_text; }
    UINT Style() const { return m_style; }

    // Ends the loop with its result (a button id, a command id, a dialog result).
    void End(INT_PTR result);
    bool Ended() const { return m_ended; }
    INT_PTR Result() const { return m_result; }

    // Pumps messages until End, offering each to the thread's message-filter hooks first (with
    // MSGF_MESSAGEBOX or MSGF_MENU); a WM_QUIT ends the loop too and is posted again for the
    // outer loop. Returns the result.
    INT_PTR Run();

    // What the loop does when it is idle and no script acted: a message box takes its default
    // button, a menu closes.
    virtual void OnUnscriptedIdle() = 0;

    // The innermost running loop, or null.
    static ModalLoop* Innermost();

protected:
    void Describe(std::string caption, std::string text, UINT style);
    // A loop that reads input itself (a menu takes the keyboard and mouse) handles the message
    // here, after the filter hooks, and answers true; the rest are translated and dispatched.
    virtual bool HandleLoopMessage(const MSG&) { return false; }

private:
    ModalKind m_kind;
    HWND m_window;
    std::string m_caption;
    std::string m_text;
    UINT m_style = 0;
    bool m_ended = false;
    INT_PTR m_result = 0;
    ModalLoop* m_outer = nullptr;
};

// The hook tests install: called with the innermost loop whenever it is idle; true when it acted.
using ModalIdleHook = std::function<bool(ModalLoop&)>;
PLATFORM_API void SetModalIdleHook(ModalIdleHook hook);

} // namespace user
