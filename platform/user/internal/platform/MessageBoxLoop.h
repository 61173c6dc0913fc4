// The modal loop of a headless message box, as scripts see it.
#pragma once

#include <pravane/user/ModalLoop.h>

#include <vector>

namespace user {

class PLATFORM_API MessageBoxLoop : public ModalLoop {
public:
    MessageBoxLoop(HWND owner, std::string caption, std::string text, UINT type);

    // The buttons on the box in order (IDOK, IDCANCEL, …) and the default one.
    const std::vector<int>& Buttons() const { return m_buttons; }
    int DefaultButton() const;
    // Ends the box with a button; false when the box has no such button.
    bool Press(int button);

    void OnUnscriptedIdle() override;

private:
    std::vector<int> m_buttons;
};

} // namespace user
