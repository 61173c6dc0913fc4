// The message-filter hook of modal dialogs: keyboard and mouse messages the dialog loop is
// about to handle are offered to PreTranslateMessage of their window and its parents first.
#include "ModalFilter.h"

#include <classlib/Exceptions.h>
#include <classlib/Wnd.h>

#include <win32/Modules.h>

namespace classlib {

namespace {

thread_local int t_modalDepth = 0;
thread_local HHOOK t_hook = nullptr;

bool IsInput(UINT message)
{
    return (message >= WM_KEYFIRST && message <= WM_KEYLAST)
        || (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST);
}

// The walk stops at the top-level window: the owner of a dialog must not act on its input
// (a frame's accelerators) while the dialog is up.
bool OfferToWindows(MSG* msg)
try {
    return CWnd::WalkPreTranslateTree(::GetAncestor(msg->hwnd, GA_ROOT), msg);
} catch (CException* e) {
    e->Delete();
    return false;
} catch (...) {
    return false;
}

LRESULT CALLBACK FilterModalInput(int code, WPARAM wParam, LPARAM lParam)
{
    auto* msg = reinterpret_cast<MSG*>(lParam);
    if (code == MSGF_DIALOGBOX && msg && msg->hwnd && IsInput(msg->message) && OfferToWindows(msg))
        return TRUE;
    return ::CallNextHookEx(t_hook, code, wParam, lParam);
}

} // namespace

ScopedModalFilter::ScopedModalFilter()
{
    if (t_modalDepth++ == 0)
        t_hook = ::SetWindowsHookExA(WH_MSGFILTER, &FilterModalInput, nullptr, ::GetCurrentThreadId());
}

ScopedModalFilter::~ScopedModalFilter()
{
    if (--t_modalDepth == 0 && t_hook) {
        ::UnhookWindowsHookEx(t_hook);
        t_hook = nullptr;
    }
}

} // namespace classlib
