// CColorDialog: the platform's colour dialog run as a class-library dialog. The object takes
// the dialog's messages through its message map from the first one on (through the dialog's
// hook), so a derived class can add controls on a template of its own and handle them.
#pragma once

#include <classlib/Dialog.h>

#include <win32/CommDlg.h>

class PLATFORM_API CColorDialog : public CDialog {
    DECLARE_DYNAMIC(CColorDialog)
public:
    explicit CColorDialog(COLORREF clrInit = 0, DWORD dwFlags = 0, CWnd* pParentWnd = nullptr);

    INT_PTR DoModal() override;
    // The colour chosen (after IDOK), or the one shown while the dialog runs.
    COLORREF GetColor() const { return m_cc.rgbResult; }
    void SetCurrentColor(COLORREF clr);

    // The custom colours all colour dialogs of the process share.
    static COLORREF* PASCAL GetSavedCustomColors();

    // The record the dialog runs on: a derived class may set the template, flags and hook
    // before DoModal. Without a hook of its own the class library's is used.
    CHOOSECOLOR m_cc;

protected:
    // OK and Cancel go to the dialog's own handling, which sets the result and ends it.
    void OnOK() override;
    void OnCancel() override;

private:
    static UINT_PTR CALLBACK HookProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
};
