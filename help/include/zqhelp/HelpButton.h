// DHelpButton: the Help button (control 9) of every dialog. A click opens a help viewer on the
// dialog's page, or brings back the one it already opened; the button owns that viewer.
#pragma once

#include <zqhelp/Export.h>

#include <classlib/Controls.h>
#include <classlib/String.h>

class DHelpViewerModal;

class ZQHELP_API DHelpButton : public CButton {
public:
    // No topic: a click opens the page ".htm" of the dialog folder.
    DHelpButton();
    // The topic name of the dialog's page, without ".htm".
    explicit DHelpButton(CString topic);
    // Leaves the viewer alone: it goes with the button's window (OnDestroy).
    ~DHelpButton() override;
    DHelpButton(const DHelpButton&) = delete;
    DHelpButton& operator=(const DHelpButton&) = delete;

    void SetTopic(CString topic);
    CString GetTopic() const;

    // What a click does, for dialogs whose parent gets no reflected notifications (a dialog
    // run by a plain dialog procedure calls it on WM_COMMAND with id 9).
    void OnButtonClick();

    // Makes F1Proc the window procedure of the button's dialog (its parent), keeping the
    // dialog's previous procedure for every message F1Proc does not turn into a click. The
    // previous procedure goes back when the button's window is destroyed. FALSE when the
    // button has no dialog, is not its item 9, or already did this.
    BOOL InstallF1Proc();

    // The open viewer, null when none is open.
    DHelpViewerModal* GetViewer() const { return m_pViewer; }

    // Sets the caption "&Help" whatever the dialog template says.
    void PreSubclassWindow() override;

protected:
    void OnClicked();
    void OnDestroy();
    void OnTimer(UINT_PTR nIDEvent);
    LRESULT OnCloseHelp(WPARAM wParam, LPARAM lParam);

    // A dialog's window procedure: the class library's command-help message becomes a click
    // on item 9; everything else goes to the procedure the dialog had before InstallF1Proc.
    static LRESULT CALLBACK F1Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    CString m_topic;
    DHelpViewerModal* m_pViewer = nullptr; // owned: made with new, destroyed and deleted here
    WNDPROC m_pfnSavedProc = nullptr; // the dialog's procedure before InstallF1Proc

    DECLARE_MESSAGE_MAP()

private:
    void CloseViewer();
    void RestoreDialogProc();
};
