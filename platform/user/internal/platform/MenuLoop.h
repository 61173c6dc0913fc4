// The modal loop of a popup menu, as scripts see it.
#pragma once

#include <pravane/user/ModalLoop.h>

namespace user {

class PLATFORM_API MenuLoop : public ModalLoop {
public:
    MenuLoop(HMENU menu, HWND owner);

    HMENU Menu() const { return m_menu; }
    // Chooses an enabled command of the menu or its submenus; false when there is none with
    // that id. Choosing 0 closes the menu without a command.
    bool Choose(UINT id);

    void OnUnscriptedIdle() override;

private:
    HMENU m_menu;
};

} // namespace user
