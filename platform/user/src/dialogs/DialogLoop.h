// The modal loop of a dialog box: the ordinary message loop with keyboard navigation.
#pragma once

#include <pravane/user/ModalLoop.h>

namespace user {

class DialogLoop : public ModalLoop {
public:
    explicit DialogLoop(HWND hDlg);
    // Pumps messages through the message-filter hooks (MSGF_DIALOGBOX), then IsDialogMessage,
    // until EndDialog; returns the dialog's result.
    INT_PTR RunDialog();
    // With no script acting, the dialog is cancelled as Escape would, and ends even if its
    // procedure ignores the cancel, so a headless run never hangs.
    void OnUnscriptedIdle() override;
};

} // namespace user
