// What keys and the mouse do to a running menu.
#include "menus/MenuSession.h"

#include "menus/MenuNavigation.h"

#include <win32/Input.h>
#include <win32/Keyboard.h>
#include <win32/Window.h>

namespace user {

namespace {

bool IsMouseMessage(UINT msg)
{
    return (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST)
        || (msg >= WM_NCMOUSEMOVE && msg <= WM_NCMBUTTONDBLCLK);
}

bool IsButtonDown(UINT msg)
{
    switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONDBLCLK:
    case WM_NCMBUTTONDOWN:
    case WM_NCMBUTTONDBLCLK:
        return true;
    }
    return false;
}

} // namespace

bool MenuSession::HandleLoopMessage(const MSG& msg)
{
    if (!IsWindow(Window())) {
        End(0);
        return false;
    }
    switch (msg.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        TranslateMessage(&msg); // for the mnemonics
        OnKeyDown(static_cast<int>(msg.wParam), (msg.lParam & (1L << 30)) != 0);
        return true;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        return true;
    case WM_CHAR:
    case WM_SYSCHAR:
        OnChar(static_cast<char>(msg.wParam));
        return true;
    }
    if (!IsMouseMessage(msg.message))
        return false;
    if (msg.message == WM_MOUSEMOVE || msg.message == WM_NCMOUSEMOVE)
        OnMouseMove(msg.pt);
    else if (IsButtonDown(msg.message))
        OnButtonDown(msg.pt, ButtonTracks(msg.message));
    else if (ButtonTracks(msg.message))
        OnButtonUp(msg.pt);
    return true;
}

bool MenuSession::ButtonTracks(UINT msg) const
{
    switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP:
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
    case WM_NCLBUTTONUP:
        return true;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_RBUTTONUP:
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONDBLCLK:
    case WM_NCRBUTTONUP:
        return IsMenuBar() || (m_trackFlags & TPM_RIGHTBUTTON);
    }
    return false;
}

void MenuSession::OnKeyDown(int vk, bool repeated)
{
    const size_t inner = Innermost();
    switch (vk) {
    case VK_MENU:
    case VK_F10:
        if (!repeated)
            End(0);
        break;
    case VK_ESCAPE:
        // One popup closes at a time; the last one, or the bar, ends the menu.
        if (inner == 0)
            End(0);
        else
            CloseFrom(inner);
        break;
    case VK_UP:
    case VK_DOWN:
        if (IsBarLevel(inner))
            OpenSubmenu(inner, true);
        else if (const user::Menu* menu = FindMenu(m_levels[inner].menu))
            Select(inner, NextSelectable(*menu, m_levels[inner].selected, vk == VK_DOWN ? 1 : -1), false);
        break;
    case VK_LEFT:
        if (IsBarLevel(inner))
            MoveAlongBar(-1, false);
        else if (inner == 1 && IsMenuBar())
            MoveAlongBar(-1, true);
        else if (inner > 0)
            CloseFrom(inner);
        break;
    case VK_RIGHT:
        if (IsBarLevel(inner)) {
            MoveAlongBar(1, false);
            break;
        }
        if (const MenuItem* item = SelectedItem(inner); item && item->submenu && item->IsEnabled())
            OpenSubmenu(inner, true);
        else if (IsMenuBar())
            MoveAlongBar(1, true);
        break;
    case VK_RETURN:
        Execute(inner);
        break;
    }
}

void MenuSession::OnChar(char ch)
{
    if (static_cast<unsigned char>(ch) < 0x20)
        return; // Enter and Escape came as keys
    const size_t inner = Innermost();
    const user::Menu* menu = FindMenu(m_levels[inner].menu);
    if (!menu)
        return;
    const MnemonicMatch match = FindMnemonic(*menu, ch, m_levels[inner].selected);
    if (match.count == 0)
        return;
    Select(inner, match.next, false);
    // A single match is chosen at once; several take turns in the highlight.
    if (match.count == 1)
        Execute(inner);
}

void MenuSession::OnMouseMove(POINT pt)
{
    const Hit hit = HitTest(pt);
    if (hit.level < 0) {
        // Off the menus the innermost popup loses its highlight.
        if (!IsBarLevel(Innermost()))
            Select(Innermost(), -1, true);
        return;
    }
    const auto level = static_cast<size_t>(hit.level);
    if (IsBarLevel(level)) {
        if (hit.item < 0 || hit.item == m_levels[0].selected)
            return;
        // With a popup open the next one follows the mouse along the bar.
        const bool open = BarPopupOpen();
        Select(0, hit.item, true);
        if (open)
            OpenSubmenu(0, false);
        return;
    }
    const MenuItem* item = ItemAt(level, hit.item);
    if (!item)
        return;
    Select(level, item->IsSeparator() ? -1 : hit.item, true);
    OpenSubmenu(level, false);
}

void MenuSession::OnButtonDown(POINT pt, bool tracks)
{
    const Hit hit = HitTest(pt);
    if (hit.level < 0 || (IsBarLevel(static_cast<size_t>(hit.level)) && hit.item < 0)) {
        End(0); // a press elsewhere closes the menu and goes no further
        return;
    }
    if (!tracks)
        return;
    const auto level = static_cast<size_t>(hit.level);
    if (IsBarLevel(level) && hit.item == m_levels[0].selected && BarPopupOpen()) {
        End(0); // the open menu's title closes it
        return;
    }
    const MenuItem* item = ItemAt(level, hit.item);
    if (!item || item->IsSeparator())
        return;
    Select(level, hit.item, true);
    OpenSubmenu(level, false);
}

void MenuSession::OnButtonUp(POINT pt)
{
    const Hit hit = HitTest(pt);
    if (hit.level < 0 || hit.item < 0)
        return;
    const auto level = static_cast<size_t>(hit.level);
    const MenuItem* item = ItemAt(level, hit.item);
    if (!item || item->submenu)
        return; // a popup stays open when the button comes up over its title
    if (IsBarLevel(level) && hit.item != m_levels[0].selected)
        return;
    Select(level, hit.item, true);
    Execute(level);
}

} // namespace user
