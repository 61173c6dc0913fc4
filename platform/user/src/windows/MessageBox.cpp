// Headless message boxes, beeps and help requests.
#include <win32/MessageBox.h>

#include <platform/MessageBoxLoop.h>
#include "windows/UiEventReport.h"
#include <pravane/kernel/ExportBoundary.h>
#include <win32/Input.h>
#include <win32/Window.h>

#include <algorithm>

namespace user {

namespace {

std::vector<int> ButtonsOf(UINT type)
{
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return { IDOK, IDCANCEL };
    case MB_ABORTRETRYIGNORE:
        return { IDABORT, IDRETRY, IDIGNORE };
    case MB_YESNOCANCEL:
        return { IDYES, IDNO, IDCANCEL };
    case MB_YESNO:
        return { IDYES, IDNO };
    case MB_RETRYCANCEL:
        return { IDRETRY, IDCANCEL };
    case MB_CANCELTRYCONTINUE:
        return { IDCANCEL, IDTRYAGAIN, IDCONTINUE };
    }
    return { IDOK };
}

} // namespace

MessageBoxLoop::MessageBoxLoop(HWND owner, std::string caption, std::string text, UINT type)
    : ModalLoop(ModalKind::MessageBox, owner)
    , m_buttons(ButtonsOf(type))
{
    Describe(std::move(caption), std::move(text), type);
}

int MessageBoxLoop::DefaultButton() const
{
    const size_t index = (Style() & MB_DEFMASK) >> 8;
    return index < m_buttons.size() ? m_buttons[index] : m_buttons.front();
}

bool MessageBoxLoop::Press(int button)
{
    if (std::find(m_buttons.begin(), m_buttons.end(), button) == m_buttons.end())
        return false;
    End(button);
    return true;
}

void MessageBoxLoop::OnUnscriptedIdle()
{
    End(DefaultButton());
}

} // namespace user

int WINAPI MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType)
{
    return kernel::ExportBoundary(0, [&]() -> int {
        if (hWnd && !IsWindow(hWnd))
            hWnd = nullptr;
        // The owner's top-level window is disabled while the box is up, as a modal box does.
        const HWND disabled = hWnd ? GetAncestor(hWnd, GA_ROOT) : nullptr;
        const bool reenable = disabled && IsWindowEnabled(disabled);
        if (HWND active = GetActiveWindow())
            SendMessageA(active, WM_CANCELMODE, 0, 0);
        if (reenable)
            EnableWindow(disabled, FALSE);
        user::MessageBoxLoop loop(hWnd, lpCaption ? lpCaption : "Error", lpText ? lpText : "", uType);
        const int answer = static_cast<int>(loop.Run());
        if (reenable && IsWindow(disabled))
            EnableWindow(disabled, TRUE);
        user::NotifyUiEvent(
            { user::UiEventKind::MessageBox, loop.Caption(), loop.Text(), uType, answer, hWnd });
        return answer;
    });
}

BOOL WINAPI MessageBeep(UINT uType)
{
    user::NotifyUiEvent({ user::UiEventKind::Beep, {}, {}, uType, 0 });
    return TRUE;
}

BOOL WINAPI WinHelpA(HWND hWndMain, LPCSTR lpszHelp, UINT uCommand, ULONG_PTR dwData)
{
    return kernel::ExportBoundary(FALSE, [&]() -> BOOL {
        user::NotifyUiEvent({ user::UiEventKind::WinHelp, lpszHelp ? lpszHelp : "", {}, uCommand,
            static_cast<INT_PTR>(dwData), hWndMain });
        return TRUE;
    });
}
