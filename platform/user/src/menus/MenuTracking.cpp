// Running menus: TrackPopupMenu, the menu bar from the mouse and the keyboard, and where items
// lie on the screen.
#include <pravane/gdi/Rects.h>
#include <win32/Menus.h>

#include "menus/MenuBar.h"
#include "menus/MenuNavigation.h"
#include "menus/MenuSession.h"
#include "windows/UiEventReport.h"
#include "windows/WindowObject.h"

#include <pravane/kernel/ExportBoundary.h>
#include <win32/Input.h>
#include <win32/Keyboard.h>
#include <win32/Window.h>

namespace user {

namespace {

// Alt or F10 while it has been pressed with no other key since; 0 otherwise.
thread_local int t_lonePress = 0;

// Runs a session to its end and tells the owner that the menu closed; the chosen command or 0.
UINT RunSession(MenuSession& session, HWND owner, BOOL popup)
{
    // The order matters: Finish takes the popups down and gives the mouse back before the owner
    // hears that the menu closed, so its handlers run with no menu on the screen.
    const auto chosen = static_cast<UINT>(session.Run());
    session.Finish();
    if (IsWindow(owner)) {
        // A flags word of 0xFFFF with a null menu is how WM_MENUSELECT says that the menu has
        // closed.
        SendMessageA(owner, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
        SendMessageA(owner, WM_EXITMENULOOP, popup, 0);
    }
    // Reported even if the owner was destroyed during the run.
    NotifyUiEvent({ UiEventKind::Menu, {}, {}, chosen, 0, owner });
    return chosen;
}

// The bar item a WM_SYSCOMMAND starts on, and how; -1 when it names none.
int StartingItem(const Window& w, UINT command, LPARAM lParam, MenuSession::BarStart& how)
{
    // FindMenu's result is used unchecked, so callers must first make sure that the window has a
    // menu bar, as TrackMenuBar does.
    const Menu& bar = *FindMenu(w.menu);
    if (command == SC_MOUSEMENU) {
        how = MenuSession::BarStart::Open;
        const RECT frame = WindowRectOnScreen(w);
        // For SC_MOUSEMENU lParam packs the screen point. Bar items are laid out from the window's
        // corner, so a click at (110, 230) on a window at (100, 200) is tested at (10, 30).
        const POINT local { GET_X_LPARAM(lParam) - frame.left, GET_Y_LPARAM(lParam) - frame.top };
        const int item = MenuItemAt(WindowMenuBarLayout(w).items, local);
        return item >= 0 && !bar.items[static_cast<size_t>(item)].IsSeparator() ? item : -1;
    }
    if (lParam == 0) {
        how = MenuSession::BarStart::Highlight;
        // Starting from -1 and stepping by 1 makes the search begin at the first item.
        return NextSelectable(bar, -1, 1);
    }
    how = MenuSession::BarStart::OpenFirst;
    return FindMnemonic(bar, static_cast<char>(lParam), -1).next;
}

} // namespace

// Turns system keys into SC_KEYMENU commands for the root window, so keys typed in a child control
// reach the menu of its top-level window. A lone Alt or F10 sends lParam 0, which highlights the
// bar; Alt with a letter sends that character, which is looked up as a mnemonic.
void OnMenuSystemKey(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    const auto vk = static_cast<int>(wParam);
    switch (msg) {
    case WM_SYSKEYDOWN:
        // Bit 30 is set when the key was already down.
        if (lParam & (1L << 30))
            return; // a repeat changes nothing
        // Another system key clears the mark: in Alt+F the F sets it to 0, so letting go of Alt
        // does not start the bar. F10 counts only with Shift up, which is what a non-negative
        // GetKeyState means.
        t_lonePress = vk == VK_MENU || (vk == VK_F10 && GetKeyState(VK_SHIFT) >= 0) ? vk : 0;
        return;
    case WM_SYSKEYUP:
        if (vk == t_lonePress) {
            t_lonePress = 0;
            SendMessageA(GetAncestor(hwnd, GA_ROOT), WM_SYSCOMMAND, SC_KEYMENU, 0);
        }
        return;
    case WM_SYSCHAR:
        SendMessageA(GetAncestor(hwnd, GA_ROOT), WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(wParam));
        return;
    }
}

void TrackMenuBar(HWND hwnd, UINT command, LPARAM lParam)
{
    const Window* w = FindWindowObject(hwnd);
    if (!w || !HasMenuBar(*w))
        return;
    // Copied before any message is sent, because the window and `w` with it may be gone when the
    // owner's handlers return.
    const HMENU bar = w->menu;
    MenuSession::BarStart how {};
    const int item = StartingItem(*w, command, lParam, how);
    if (item < 0)
        return;
    SendMessageA(hwnd, WM_ENTERMENULOOP, FALSE, 0);
    SendMessageA(hwnd, WM_INITMENU, reinterpret_cast<WPARAM>(bar), 0);
    UINT chosen = 0;
    {
        MenuSession session(bar, hwnd, true, 0);
        // The window may have lost its menu while it prepared it.
        if (IsWindow(hwnd) && GetMenu(hwnd) == bar)
            session.StartOnBar(item, how);
        else
            session.End(0);
        // Run even after End(0), so a window that got WM_ENTERMENULOOP also gets WM_EXITMENULOOP
        // if it still exists. The block then destroys the session before the command is posted.
        chosen = RunSession(session, hwnd, FALSE);
    }
    // Posted rather than sent, so the command is handled after this call has returned to its
    // message loop.
    if (chosen && IsWindow(hwnd))
        PostMessageA(hwnd, WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
}

} // namespace user

// The reserved argument and the rectangle are ignored. With TPM_RETURNCMD the result is the
// command itself: choosing 500 returns 500 and posts nothing. Otherwise it returns 1 for a choice
// and 0 for none, and WM_COMMAND is posted unless TPM_NONOTIFY is set.
BOOL WINAPI TrackPopupMenu(HMENU hMenu, UINT uFlags, int x, int y, int, HWND hWnd, const RECT*)
{
    return kernel::ExportBoundary(FALSE, [&]() -> BOOL {
        if (!user::FindMenu(hMenu) || !IsWindow(hWnd))
            return FALSE;
        SendMessageA(hWnd, WM_ENTERMENULOOP, TRUE, 0);
        SendMessageA(hWnd, WM_INITMENU, reinterpret_cast<WPARAM>(hMenu), 0);
        SendMessageA(hWnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(hMenu), 0);
        UINT chosen = 0;
        {
            user::MenuSession session(hMenu, hWnd, false, uFlags);
            // The owner may have destroyed itself or the menu in the messages above. The session
            // then ends at once with 0 but still goes through RunSession.
            if (!IsWindow(hWnd) || !session.ShowRootPopup(POINT { x, y }))
                session.End(0);
            chosen = user::RunSession(session, hWnd, TRUE);
        }
        if (uFlags & TPM_RETURNCMD)
            return static_cast<BOOL>(chosen);
        if (chosen && !(uFlags & TPM_NONOTIFY))
            PostMessageA(hWnd, WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
        return chosen != 0;
    });
}

BOOL WINAPI GetMenuItemRect(HWND hWnd, HMENU hMenu, UINT uItem, LPRECT lprcItem)
{
    return kernel::ExportBoundary(FALSE, [&]() -> BOOL {
        if (!lprcItem)
            return FALSE;
        const user::Window* w = user::FindWindowObject(hWnd);
        // The bar is answered from the window's own layout, so this works with no menu running; a
        // popup has a rectangle only while a session shows it.
        if (w && user::HasMenuBar(*w) && w->menu == hMenu) {
            const user::MenuBarLayout layout = user::WindowMenuBarLayout(*w);
            if (uItem >= layout.items.size() || gdi::IsEmpty(layout.items[uItem]))
                return FALSE;
            const RECT frame = user::WindowRectOnScreen(*w);
            *lprcItem = gdi::Offset(layout.items[uItem], frame.left, frame.top);
            return TRUE;
        }
        // A popup menu is found wherever it shows, whatever window is named.
        const user::MenuSession* session = user::MenuSession::ShowingMenu(hMenu);
        return session && session->ItemRectOnScreen(hMenu, uItem, *lprcItem);
    });
}

// Gives the item's position, or -1 when the point is on no item or the menu is not showing.
int WINAPI MenuItemFromPoint(HWND hWnd, HMENU hMenu, POINT ptScreen)
{
    return kernel::ExportBoundary(-1, [&] {
        const user::Window* w = user::FindWindowObject(hWnd);
        if (w && user::HasMenuBar(*w) && w->menu == hMenu) {
            const RECT frame = user::WindowRectOnScreen(*w);
            return user::MenuItemAt(user::WindowMenuBarLayout(*w).items,
                POINT { ptScreen.x - frame.left, ptScreen.y - frame.top });
        }
        const user::MenuSession* session = user::MenuSession::ShowingMenu(hMenu);
        return session ? session->ItemFromScreenPoint(hMenu, ptScreen) : -1;
    });
}

// Child windows give null here, and SetMenu refuses them.
HMENU WINAPI GetMenu(HWND hWnd)
{
    const user::Window* w = user::FindWindowObject(hWnd);
    return w && !user::IsChildStyle(*w) ? w->menu : nullptr;
}

BOOL WINAPI SetMenu(HWND hWnd, HMENU hMenu)
{
    user::Window* w = user::FindWindowObject(hWnd);
    // A null menu is accepted and takes the bar away; any other handle must name an existing menu.
    // The menu replaced is not destroyed here, so it remains the caller's to free.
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
    // Nothing is drawn during the call; the frame, and the bar with it, is marked for repainting.
    w->frameNeeded = true;
    return TRUE;
}
