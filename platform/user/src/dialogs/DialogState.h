// What the dialog manager keeps for each dialog window beside its window memory.
#pragma once

#include <platform/ControlKit.h>
#include <platform/HostedDialogItems.h>
#include <pravane/gdi/Guards.h>
#include <win32/Dialogs.h>

#include <vector>

namespace user {

class DialogLoop;

struct DialogState {
    HFONT font = nullptr; // the last WM_SETFONT's
    gdi::GdiObject<HFONT> templateFont; // made from the template, deleted with the dialog
    SIZE baseUnits {}; // of the dialog's font: average character width and height
    int defId = 0; // DM_SETDEFID; 0 when the dialog has no default button
    HWND savedFocus = nullptr;
    bool modal = false;
    bool building = false; // its template's controls are being made
    DialogLoop* loop = nullptr; // the modal loop running the dialog, once it runs
    // EndDialog before the loop runs (from WM_INITDIALOG) leaves its result here.
    bool endedEarly = false;
    INT_PTR earlyResult = 0;
    // Template items the class library's control host makes (HostedDialogItems.h).
    std::vector<HostedDialogItem> hostedItems;
};

// The state of a dialog window, made on first use; null for a window that is gone.
DialogState* DialogStateOf(HWND hDlg);
// Frees the state at WM_NCDESTROY.
void ForgetDialogState(HWND hDlg);
// Whether the window is run by the dialog manager (made by it, or its class calls DefDlgProc).
bool IsDialogWindow(HWND hwnd);

// Dialog units of a font: the average width of the letters and the height of a line.
SIZE DialogBaseUnitsOf(HFONT font);

// Moves the focus to a control as the dialog manager does: an edit's text is selected and the
// default push button follows.
void SetDialogFocus(HWND hDlg, HWND control);

} // namespace user
