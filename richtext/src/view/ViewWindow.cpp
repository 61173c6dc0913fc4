// The view's window: binding to the host window by subclassing it, the caret timer, and the
// window procedure that routes each message to the engine, the previous procedure or both.
#include <jvword32/DProcessor.h>

#include "ViewCells.h"

#include <jvword32/DMouse.h>
#include <jvword32/DUpdateWord.h>
#include <jvword32/DWord.h>

#include <pravane/user/WindowProcBoundary.h>
#include <windows.h>

#include <optional>

namespace {

constexpr UINT_PTR kCaretTimer = 1;
constexpr UINT kCaretTimerPeriod = 500;

// The engine's binding to a window, in a property of its own so that the window's user data
// stays the host's. It outlives the view's activation when a later subclass still calls
// through the engine's procedure: the procedure then passes every message on.
constexpr char kBindingProperty[] = "jvword32.view";

struct Binding {
    DProcessor* view = nullptr; // null: a pass-through left in the chain
    WNDPROC previous = nullptr;
};

Binding* FindBinding(HWND window)
{
    return window ? static_cast<Binding*>(GetPropA(window, kBindingProperty)) : nullptr;
}

// A key pressed or a button clicked: a lead byte typed alone gets no trail byte after it.
bool InterruptsTyping(UINT msg)
{
    switch (msg) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        return true;
    default:
        return false;
    }
}

} // namespace

// The engine's handling of one message for a view.
class ViewMessages {
public:
    // The engine's result, or nothing when the engine leaves the message alone.
    static std::optional<LRESULT> Handle(DProcessor& view, DWord* current, HWND window, UINT msg,
        WPARAM wParam, LPARAM lParam, WP_MSG_TYPE* type)
    {
        if (msg == DProcessor::SpellMessage())
            return current ? current->OnSpellChecker(static_cast<unsigned>(wParam), lParam) : 0;
        switch (msg) {
        case WM_SETFOCUS:
            view.m_bFocusGained = 1;
            view.SetDC();
            view.MakeCurrentViewOfEveryFlow();
            view.m_caret.Update(current, nullptr, 1);
            view.m_caret.Activate(current);
            if (DWord* main = view.GetMainWord())
                main->UpdateMenuState();
            if (view.IsScrollable(view.GetMainWord()))
                view.SetScrollBar(1, 1);
            return 0;
        case WM_KILLFOCUS:
            view.m_bFocusGained = 0;
            view.m_caret.DisActivate();
            view.ResetDCA();
            if (view.IsScrollable(view.GetMainWord()))
                view.ResetScrollBar(1, 1);
            return 0;
        case WM_SETCURSOR:
        case WM_CONTEXTMENU:
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_LBUTTONDBLCLK:
            if (!current)
                return std::nullopt;
            return DMouse::Library().ProcessMessages(window, msg, wParam, lParam, current, type);
        case WM_KEYDOWN:
        case WM_KEYUP:
        case WM_CHAR:
        case WM_TIMER:
        case WM_IME_CHAR:
            if (!current)
                return std::nullopt;
            return view.m_caret.ProcessMessages(window, msg, wParam, lParam);
        case WM_DESTROYCLIPBOARD:
            DWord::DestroyClipboard(window);
            return 0;
        case WM_HSCROLL:
            return view.OnScroll(0, wParam);
        case WM_VSCROLL:
            return view.OnScroll(1, wParam);
        default:
            if (msg == DProcessor::FindReplaceMessage() && current)
                return current->OnFindReplace(static_cast<unsigned>(wParam), static_cast<long>(lParam));
            return std::nullopt;
        }
    }

    static LRESULT Route(
        DProcessor& view, WNDPROC previous, HWND window, UINT msg, WPARAM wParam, LPARAM lParam)
    {
        WP_MSG_TYPE type = view.GetMsgType(window, msg, wParam, lParam);
        if (type == WP_MSG_DEFAULT)
            type = DProcessor::DefMsgType(window, msg, wParam, lParam);
        if (InterruptsTyping(msg))
            view.m_caret.DropLeadByte();
        // Losing the capture ends a gesture whatever the window does with the message.
        if (msg == WM_CAPTURECHANGED || msg == WM_CANCELMODE) {
            richtext::EndCellTracking(view);
            if (DWord* current = view.GetCurrentWord())
                DMouse::Library().ProcessMessages(window, msg, wParam, lParam, current, nullptr);
        }
        LRESULT result = 1;
        // The cell stage may hand the message to a cell, or take it whole (no current flow).
        DWord* current = view.GetCurrentWord();
        if (richtext::RunCellStage(view, window, msg, wParam, lParam, current))
            result = 0;
        if (type == WP_MSG_PREVIOUS || type == WP_MSG_PREVIOUS_THEN_ENGINE) {
            result = CallWindowProcA(previous, window, msg, wParam, lParam);
            if (type == WP_MSG_PREVIOUS)
                return result;
        }
        // The mouse handler turns WP_MSG_MOUSE into the engine alone or the engine and then the
        // window; any other message takes it as the engine alone.
        if (std::optional<LRESULT> handled = Handle(view, current, window, msg, wParam, lParam, &type))
            result = *handled;
        if (type == WP_MSG_ENGINE_THEN_PREVIOUS)
            return CallWindowProcA(previous, window, msg, wParam, lParam);
        return result;
    }
};

LRESULT CALLBACK WndProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam)
{
    Binding* binding = FindBinding(window);
    if (!binding)
        return DefWindowProcA(window, msg, wParam, lParam);
    const WNDPROC previous = binding->previous;
    if (msg == WM_NCDESTROY) {
        // The window goes: the view lets go of it, and a pass-through frees its binding.
        if (DProcessor* view = binding->view) {
            view->DisActivate();
            view->m_hWnd = nullptr;
        }
        if ((binding = FindBinding(window))) {
            RemovePropA(window, kBindingProperty);
            delete binding;
        }
        return CallWindowProcA(previous, window, msg, wParam, lParam);
    }
    DProcessor* view = binding->view;
    if (!view)
        return CallWindowProcA(previous, window, msg, wParam, lParam);
    return user::WindowProcBoundary(
        msg, [&]() -> LRESULT { return ViewMessages::Route(*view, previous, window, msg, wParam, lParam); });
}

void DProcessor::SetWindow(HWND window)
{
    if (window == m_hWnd)
        return;
    m_hWnd = window;
    // The input method stays on while the engine edits in the window.
    if (HIMC context = window ? ImmGetContext(window) : nullptr) {
        if (!ImmGetOpenStatus(context))
            ImmSetOpenStatus(context, TRUE);
        ImmReleaseContext(window, context);
    }
    // A new window is a new device: everything is laid out again.
    if (GetCurrentWord())
        Update(ACTION_FULL_LAYOUT, REDRAW_ALL, nullptr, nullptr, nullptr, 0);
}

int DProcessor::Activate()
{
    if (!m_hWnd || m_words.empty())
        return 0;
    if (Binding* binding = FindBinding(m_hWnd); binding && binding->view)
        binding->view->DisActivate();
    if (Binding* passThrough = FindBinding(m_hWnd)) {
        // The engine's procedure is still in the chain below a later subclass: it serves again.
        passThrough->view = this;
        m_pfnOldWndProc = passThrough->previous;
    } else {
        auto* binding = new Binding { this, nullptr };
        SetPropA(m_hWnd, kBindingProperty, binding);
        binding->previous = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WndProc)));
        m_pfnOldWndProc = binding->previous;
    }
    m_uTimer = SetTimer(m_hWnd, kCaretTimer, kCaretTimerPeriod, nullptr);
    SetFocus(m_hWnd);
    m_bFocusGained = 1;
    SetDC();
    MakeCurrentViewOfEveryFlow();
    DWord* current = GetCurrentWord();
    m_caret.Activate(current);
    m_caret.Update(current, nullptr, 1);
    if (current)
        current->UpdateMenuState();
    return 1;
}

int DProcessor::DisActivate()
{
    if (!m_pfnOldWndProc)
        return 0;
    if (!m_words.empty())
        m_caret.DisActivate();
    if (Binding* binding = FindBinding(m_hWnd); binding && binding->view == this) {
        // Only the top of the chain may be taken out: a subclass installed after the engine's
        // procedure still calls through it, so the procedure stays there and passes messages on.
        if (GetWindowLongPtrA(m_hWnd, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&WndProc)) {
            SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(binding->previous));
            RemovePropA(m_hWnd, kBindingProperty);
            delete binding;
        } else {
            binding->view = nullptr;
        }
    }
    if (m_uTimer)
        KillTimer(m_hWnd, m_uTimer);
    m_pfnOldWndProc = nullptr;
    m_uTimer = 0;
    m_bFocusGained = 0;
    ResetDCA();
    return 1;
}

WP_MSG_TYPE DProcessor::GetMsgType(HWND, UINT, WPARAM, LPARAM)
{
    return WP_MSG_DEFAULT;
}

WP_MSG_TYPE DProcessor::DefMsgType(HWND, UINT msg, WPARAM, LPARAM)
{
    if (msg == FindReplaceMessage() || msg == SpellMessage())
        return WP_MSG_ENGINE;
    switch (msg) {
    case WM_SETCURSOR:
    case WM_CONTEXTMENU:
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_TIMER:
    case WM_IME_CHAR:
    case WM_DESTROYCLIPBOARD:
        return WP_MSG_ENGINE;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
        return WP_MSG_ENGINE_THEN_PREVIOUS;
    default:
        return WP_MSG_PREVIOUS;
    }
}

UINT DProcessor::FindReplaceMessage()
{
    static const UINT message = RegisterWindowMessageA("commdlg_FindReplace");
    return message;
}

UINT DProcessor::SpellMessage()
{
    static const UINT message = RegisterWindowMessageA("SpellMsgString");
    return message;
}
