// The class library's hook for the common dialogs: the object that asked for a dialog waits on
// its thread until the hook sees the first message of the window made for it, and is then
// attached to that window.
#pragma once

#include <classlib/Dialog.h>

namespace classlib {

// Names `dialog` as the object waiting for the next common dialog window of this thread while
// it lives; a nested dialog's wait ends by giving the outer one back.
class PendingCommonDialog {
public:
    explicit PendingCommonDialog(CDialog& dialog);
    ~PendingCommonDialog();
    PendingCommonDialog(const PendingCommonDialog&) = delete;
    PendingCommonDialog& operator=(const PendingCommonDialog&) = delete;

private:
    CDialog* m_outer;
};

// Attaches the waiting object to `hWnd` on the window's first message and passes
// WM_INITDIALOG through it; later messages have already passed through the object before the
// dialog's own procedure calls the hook, so they answer 0.
UINT_PTR HookCommonDialog(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace classlib
