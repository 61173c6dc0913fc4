// Scripts that act inside modal loops (message boxes, popup menus, dialogs). Steps run in
// order, one each time the innermost modal loop goes idle; a step may end the loop or act on
// it and let it run. A loop that goes idle with no steps left takes its unscripted way out (a
// message box its default button, a menu closes). One script is active at a time.
#pragma once

#include <pravane/user/ModalLoop.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace testkit {

using ModalStep = std::function<void(user::ModalLoop&)>;

class PLATFORM_API ModalScript {
public:
    ModalScript();
    ~ModalScript();
    ModalScript(const ModalScript&) = delete;
    ModalScript& operator=(const ModalScript&) = delete;

    ModalScript& Then(ModalStep step);
    // Presses a message-box button (IDOK, IDYES, …).
    ModalScript& AnswerMessageBox(int button);
    // Chooses a command from a popup menu or a menu bar's menus as a user does, opening the
    // popups on the way (0 closes the menu without a choice).
    ModalScript& ChooseMenuItem(UINT id);
    // The same by positions: the first in the tracked menu (for a menu bar, its item), each next
    // one in the popup the one before opens.
    ModalScript& ChooseMenuItemAt(std::vector<UINT> positions);
    // Sets the text of a control of the modal window.
    ModalScript& SetControlText(int controlId, std::string text);
    // Clicks a button of the modal window: WM_COMMAND with BN_CLICKED, as the button sends it.
    ModalScript& Click(int controlId);

    size_t PendingSteps() const;
    // Steps that did not fit the loop they met (a button the box does not have, a missing
    // control, a menu answer for a message box), in words. Such a loop then ends unscripted.
    const std::vector<std::string>& Errors() const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace testkit
