// CFindReplaceDialog: the platform's modeless Find or Replace dialog as a class-library dialog.
// Make it with new and Create; it deletes itself when its window goes. The owner learns of each
// request through the registered FINDMSGSTRING message and reads it through GetNotifier.
#pragma once

#include <classlib/Dialog.h>
#include <classlib/String.h>

#include <win32/CommDlg.h>

class PLATFORM_API CFindReplaceDialog : public CDialog {
    DECLARE_DYNAMIC(CFindReplaceDialog)
public:
    CFindReplaceDialog();

    // The owner is the parent given, else the main window.
    BOOL Create(BOOL bFindDialogOnly, LPCTSTR lpszFindWhat, LPCTSTR lpszReplaceWith = nullptr,
        DWORD dwFlags = FR_DOWN, CWnd* pParentWnd = nullptr);

private:
    // The base's forms of Create stay hidden: the window is made only as above.
    using CDialog::Create;

public:
    // The dialog a FINDMSGSTRING message came from.
    static CFindReplaceDialog* PASCAL GetNotifier(LPARAM lParam);

    CString GetFindString() const { return m_fr.lpstrFindWhat; }
    CString GetReplaceString() const { return m_fr.lpstrReplaceWith; }
    BOOL SearchDown() const { return (m_fr.Flags & FR_DOWN) != 0; }
    BOOL FindNext() const { return (m_fr.Flags & FR_FINDNEXT) != 0; }
    BOOL MatchCase() const { return (m_fr.Flags & FR_MATCHCASE) != 0; }
    BOOL MatchWholeWord() const { return (m_fr.Flags & FR_WHOLEWORD) != 0; }
    BOOL ReplaceCurrent() const { return (m_fr.Flags & FR_REPLACE) != 0; }
    BOOL ReplaceAll() const { return (m_fr.Flags & FR_REPLACEALL) != 0; }
    BOOL IsTerminating() const { return (m_fr.Flags & FR_DIALOGTERM) != 0; }

    // The record the dialog runs on; lCustData holds the object for GetNotifier.
    FINDREPLACE m_fr;

protected:
    // The buttons go to the dialog's own handling, which tells the owner.
    void OnOK() override;
    void OnCancel() override;
    void PostNcDestroy() override;

private:
    static UINT_PTR CALLBACK HookProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

    TCHAR m_szFindWhat[128] = {};
    TCHAR m_szReplaceWith[128] = {};
};
