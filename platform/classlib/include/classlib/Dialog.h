// CDialog: modal dialogs run by the dialog manager's modal loop (which test scripts act on),
// modeless dialogs and child pages, data exchange around OK, and the default button.
#pragma once

#include <classlib/Wnd.h>

class CDataExchange;

class PLATFORM_API CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)
public:
    using CWnd::Create; // the general form stays callable beside this class's own
    CDialog() = default;
    // The template is found by id or name in the current resource module, then along the
    // resource chain, when the dialog is made.
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    explicit CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd = nullptr);

    // A template in memory instead of a resource; the caller keeps it alive while in use.
    BOOL InitModalIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd = nullptr);

    // Runs the dialog until EndDialog and answers its result; -1 when it could not be made.
    virtual INT_PTR DoModal();
    // A modeless dialog, or a child page when the template has WS_CHILD.
    virtual BOOL Create(LPCTSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
    virtual BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    virtual BOOL CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd = nullptr);
    void EndDialog(int nResult);

    // Exchanges data with the controls: TRUE reads and validates them; FALSE fills them.
    // Answers FALSE when validation failed (the user was told, the focus is on the control).
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

    void SetDefID(UINT nID) { SendMessage(DM_SETDEFID, nID); }
    DWORD GetDefID() const { return static_cast<DWORD>(SendMessage(DM_GETDEFID)); }
    void GotoDlgCtrl(CWnd* pWndCtrl);
    void NextDlgCtrl() const { SendMessage(WM_NEXTDLGCTL, 0, 0); }
    void PrevDlgCtrl() const { SendMessage(WM_NEXTDLGCTL, 1, 0); }

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // The dialog procedure of every class-library dialog: it routes the dialog's messages
    // through its object from the first one on.
    static INT_PTR CALLBACK AfxDlgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

    UINT m_nIDHelp = 0;

protected:
    virtual void DoDataExchange(CDataExchange* pDX);
    // The window that owns a modal dialog: the parent given, else the main window.
    HWND PreModal() const;

    LPCTSTR m_lpszTemplateName = nullptr;
    LPCDLGTEMPLATE m_lpDialogTemplate = nullptr;
    CWnd* m_pParentWnd = nullptr;

    DECLARE_MESSAGE_MAP()

private:
    // A modal dialog that OnInitDialog neither moved nor showed is centred over its owner.
    void CenterIfNotMoved(const RECT& rectBefore);
    // Keys a page inside another dialog leaves to that dialog.
    BOOL LeavesKeyToHolder(const MSG& msg) const;

    bool m_bModal = false; // DoModal is running this dialog
};
