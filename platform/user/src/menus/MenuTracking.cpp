// Popup menus as modal loops, and menu bars on windows.
#include <win32/Menus.h>

#include <platform/MenuLoop.h>
#include "windows/UiEventReport.h"
#include <win32/Window.h>

#include "menus/MenuObject.h"
#include "windows/WindowObject.h"

namespace user {

MenuLoop::MenuLoop(HMENU menu, HWND owner)
    : ModalLoop(ModalKind::Menu, owner)
    , m_menu(menu)
{
}

bool MenuLoop::Choose(UINT id)
{
    if (id != 0) {
        const MenuItem* item = FindItem(m_menu, id, MF_BYCOMMAND, nullptr, nullptr);
        if (!item || (item->flags & (MF_GRAYED | MF_DISABLED)))
            return false;
    }
    End(id);
    return true;
}

void MenuLoop::OnUnscriptedIdle()
{
    End(0);
}

} // namespace user

BOOL WINAPI TrackPopupMenu(HMENU hMenu, UINT uFlags, int, int, int, HWND hWnd, const RECT*)
try {
    if (!user::FindMenu(hMenu) || !IsWindow(hWnd))
        return FALSE;
    SendMessageA(hWnd, WM_ENTERMENULOOP, TRUE, 0);
    SendMessageA(hWnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(hMenu), 0);
    user::MenuLoop loop(hMenu, hWnd);
    const auto chosen = static_cast<UINT>(loop.Run());
    if (IsWindow(hWnd))
        SendMessageA(hWnd, WM_EXITMENULOOP, TRUE, 0);
    user::NotifyUiEvent({ user::UiEventKind::Menu, {}, {}, chosen, 0, hWnd });
    if (uFlags & TPM_RETURNCMD)
        return static_cast<BOOL>(chosen);
    if (chosen && !(uFlags & TPM_NONOTIFY))
        PostMessageA(hWnd, WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
    return chosen != 0;
} catch (const std::bad_alloc&) {
    return FALSE;
}

HMENU WINAPI GetMenu(HWND hWnd)
{
    const user::Window* w = user::FindWindowObject(hWnd);
    return w && !user::IsChildStyle(*w) ? w->menu : nullptr;
}

BOOL WINAPI SetMenu(HWND hWnd, HMENU hMenu)
{
    user::Window* w = user::FindWindowObject(hWnd);
    if (!w || user::IsChildStyle(*w) || (hMenu && !user::FindMenu(hMenu)))
        return FALSE;
    w->menu = hMenu;
    // The menu bar changes the frame, and so the client area.
    return SetWindowPos(hWnd, nullptr, 0, 0, 0, 0,
        SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL WINAPI DrawMenuBar(HWND hWnd)
{
    user::Window* w = user::FindWindowObject(hWnd);
    if (!w)
        return FALSE;
    w->frameNeeded = true;
    return TRUE;
}
