// The modal loop of a menu, as scripts see it: a popup menu shown by TrackPopupMenu, or a
// window's menu bar with the popups opened from it.
#pragma once

#include <pravane/user/ModalLoop.h>

#include <vector>

namespace user {

// The window class of popup menus on the screen.
inline constexpr char kPopupMenuClass[] = "#32768";

class PLATFORM_API MenuLoop : public ModalLoop {
public:
    // The tracked menu: the popup menu, or the menu bar.
    HMENU Menu() const { return m_menu; }
    bool IsMenuBar() const { return m_menuBar; }

    // Chooses an enabled command of the menu or its submenus as a user does: each popup on the
    // way opens (its owner gets WM_INITMENUPOPUP first), the item is highlighted, then chosen.
    // False when no enabled command has that id. Choosing 0 closes the menu without a command.
    virtual bool Choose(UINT id) = 0;
    // The same by positions: the first in the tracked menu, each next one in the popup that the
    // one before opens. False when a position holds no such item or a disabled one.
    virtual bool ChooseAt(const std::vector<UINT>& positions) = 0;

protected:
    MenuLoop(HMENU menu, HWND owner, bool menuBar);

private:
    HMENU m_menu;
    bool m_menuBar;
};

} // namespace user
