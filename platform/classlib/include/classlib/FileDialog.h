// CFileDialog: the platform's Open or Save dialog run as a class-library dialog. The object is
// the Explorer-style hook's child dialog (its own controls come from m_ofn's child template),
// hears the dialog's notifications through overridables and asks the dialog itself, its parent,
// for the name and folder shown.
#pragma once

#include <classlib/Dialog.h>
#include <classlib/String.h>

#include <win32/CommDlg.h>

#include <vector>

class PLATFORM_API CFileDialog : public CDialog {
    DECLARE_DYNAMIC(CFileDialog)
public:
    // The filter is "name|patterns|name|patterns||"; the default extension has no dot.
    explicit CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt = nullptr, LPCTSTR lpszFileName = nullptr,
        DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCTSTR lpszFilter = nullptr,
        CWnd* pParentWnd = nullptr);

    INT_PTR DoModal() override;

    // The chosen file's path, name, extension (no dot) and name without extension; while the
    // dialog runs, what it shows.
    CString GetPathName() const;
    CString GetFileName() const;
    CString GetFileExt() const;
    CString GetFileTitle() const;
    BOOL GetReadOnlyPref() const { return (m_ofn.Flags & OFN_READONLY) != 0; }

    // The files of a multiple choice one by one: each GetNextPathName answers a full path and
    // moves `pos` on, to null after the last.
    POSITION GetStartPosition() const;
    CString GetNextPathName(POSITION& pos) const;

    // The record the dialog runs on; a caller may give a larger lpstrFile for many names, a
    // child template or flags before DoModal.
    OPENFILENAME m_ofn;

protected:
    // CDN_FILEOK: non-zero keeps the dialog open.
    virtual BOOL OnFileNameOK();
    virtual void OnLBSelChangedNotify(UINT nIDBox, UINT iCurSel, UINT nCode);
    virtual void OnInitDone();
    virtual void OnFileNameChange();
    virtual void OnFolderChange();
    virtual void OnTypeChange();

    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    // OK and Cancel of the child template's own buttons act on the dialog around it.
    void OnOK() override;
    void OnCancel() override;

    BOOL m_bOpenFileDialog;
    TCHAR m_szFileName[MAX_PATH] = {};
    TCHAR m_szFileTitle[64] = {};

private:
    static UINT_PTR CALLBACK HookProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    // Asks the running dialog (CDM_ request); empty when it is not running or does not answer.
    CString AskDialog(UINT request) const;

    CString m_strDefExt;
    std::vector<TCHAR> m_filterPairs; // the filter with its bars turned into the record's zeros
};
