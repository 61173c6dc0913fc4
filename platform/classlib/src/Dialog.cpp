// CDialog: creation over the dialog manager, the dialog procedure that hands a new dialog to its
// object, OK and Cancel, and UpdateData.
#include <classlib/Dialog.h>

#include <classlib/DataExchange.h>
#include <classlib/WinApp.h>

#include "ModalFilter.h"

#include <platform/HostedDialogItems.h>
#include <win32/Input.h>
#include <win32/Keyboard.h>

namespace {

// The dialog being made on this thread, until its first message reaches AfxDlgProc.
thread_local CDialog* g_pDlgInit = nullptr;

// Makes pDialog the object of the next dialog created on this thread, for the span of a call.
class PendingDialog {
public:
    explicit PendingDialog(CDialog* pDialog)
        : m_outer(g_pDlgInit)
    {
        g_pDlgInit = pDialog;
    }
    ~PendingDialog() { g_pDlgInit = m_outer; }
    PendingDialog(const PendingDialog&) = delete;
    PendingDialog& operator=(const PendingDialog&) = delete;

private:
    CDialog* m_outer;
};

// A hosted control made for a template item; it lives as long as its window.
class CHostedDialogItem final : public CWnd {
protected:
    void PostNcDestroy() override { delete this; }
};

// Makes the template's hosted controls through the control host, in their template place in
// the tab order and with the dialog's font. A class that is not registered makes nothing, as a
// control that cannot be made does not stop the dialog.
void CreateHostedItems(CDialog* pDialog)
{
    const HWND hDlg = pDialog->GetSafeHwnd();
    const HFONT font = reinterpret_cast<HFONT>(::SendMessageA(hDlg, WM_GETFONT, 0, 0));
    for (const user::HostedDialogItem& item : user::TakeHostedDialogItems(hDlg)) {
        auto* pControl = new CHostedDialogItem;
        if (!pControl->CreateControl(
                item.classId.c_str(), item.title.c_str(), item.style, item.rect, pDialog, item.id)) {
            delete pControl;
            continue;
        }
        if (item.exStyle)
            pControl->ModifyStyleEx(0, item.exStyle);
        ::SetWindowPos(pControl->m_hWnd, item.previous ? item.previous : HWND_TOP, 0, 0, 0, 0,
            SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        if (font)
            pControl->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
}

// The template of that name from the current resource module or the resource chain, with the
// module it came from; null when no module has one.
LPCDLGTEMPLATE FindTemplate(LPCTSTR lpszTemplateName, HINSTANCE& hInst)
{
    hInst = AfxFindResourceHandle(lpszTemplateName, RT_DIALOG);
    HRSRC hResource = hInst ? ::FindResourceA(hInst, lpszTemplateName, RT_DIALOG) : nullptr;
    HGLOBAL hData = hResource ? ::LoadResource(hInst, hResource) : nullptr;
    return hData ? static_cast<LPCDLGTEMPLATE>(::LockResource(hData)) : nullptr;
}

} // namespace

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, OnOK)
    ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_nIDHelp(nIDTemplate)
    , m_lpszTemplateName(MAKEINTRESOURCE(nIDTemplate))
    , m_pParentWnd(pParentWnd)
{
}

CDialog::CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd)
    : m_lpszTemplateName(lpszTemplateName)
    , m_pParentWnd(pParentWnd)
{
}

BOOL CDialog::InitModalIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd)
{
    m_lpDialogTemplate = lpDialogTemplate;
    m_lpszTemplateName = nullptr;
    m_pParentWnd = pParentWnd;
    return lpDialogTemplate != nullptr;
}

INT_PTR CALLBACK CDialog::AfxDlgProc(HWND hWnd, UINT message, WPARAM, LPARAM)
{
    CWnd* pWnd = FromHandlePermanent(hWnd);
    if (!pWnd && g_pDlgInit) {
        // The dialog's first message: from here on its messages go through the object, and
        // the dialog manager's own handling becomes the object's default.
        CDialog* pDialog = g_pDlgInit;
        g_pDlgInit = nullptr;
        if (!pDialog->SubclassWindow(hWnd))
            return FALSE;
        pWnd = pDialog;
    }
    if (message == WM_INITDIALOG) {
        auto* pDialog = dynamic_cast<CDialog*>(pWnd);
        if (!pDialog)
            return TRUE;
        try {
            CreateHostedItems(pDialog);
            CRect rectBefore;
            pDialog->GetWindowRect(&rectBefore);
            const BOOL result = pDialog->OnInitDialog();
            if (pDialog->m_bModal && ::IsWindow(hWnd))
                pDialog->CenterIfNotMoved(rectBefore);
            return result;
        } catch (CException* e) {
            e->Delete();
            return FALSE;
        } catch (...) {
            return FALSE;
        }
    }
    return FALSE;
}

HWND CDialog::PreModal() const
{
    if (m_pParentWnd)
        return m_pParentWnd->m_hWnd;
    CWnd* main = AfxGetMainWnd();
    return main ? main->m_hWnd : nullptr;
}

INT_PTR CDialog::DoModal()
{
    if (m_hWnd)
        return -1;
    const HWND hWndParent = PreModal();
    PendingDialog pending(this);
    classlib::ScopedModalFilter filter;
    m_bModal = true;
    INT_PTR result = -1;
    if (m_lpDialogTemplate) {
        result = ::DialogBoxIndirectParamA(
            AfxGetResourceHandle(), m_lpDialogTemplate, hWndParent, &AfxDlgProc, 0);
    } else if (m_lpszTemplateName) {
        HINSTANCE hInst = nullptr;
        if (LPCDLGTEMPLATE dialogTemplate = FindTemplate(m_lpszTemplateName, hInst))
            result = ::DialogBoxIndirectParamA(hInst, dialogTemplate, hWndParent, &AfxDlgProc, 0);
    }
    m_bModal = false;
    // The dialog manager destroyed the window; an object whose window never came is free too.
    if (m_hWnd)
        Detach();
    return result;
}

BOOL CDialog::Create(LPCTSTR lpszTemplateName, CWnd* pParentWnd)
{
    if (m_hWnd || !lpszTemplateName)
        return FALSE;
    m_lpszTemplateName = lpszTemplateName;
    m_pParentWnd = pParentWnd;
    HINSTANCE hInst = nullptr;
    LPCDLGTEMPLATE dialogTemplate = FindTemplate(lpszTemplateName, hInst);
    if (!dialogTemplate)
        return FALSE;
    PendingDialog pending(this);
    HWND hWnd = ::CreateDialogIndirectParamA(
        hInst, dialogTemplate, pParentWnd ? pParentWnd->m_hWnd : nullptr, &AfxDlgProc, 0);
    return hWnd && m_hWnd == hWnd;
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd)
{
    m_nIDHelp = nIDTemplate;
    return Create(MAKEINTRESOURCE(nIDTemplate), pParentWnd);
}

BOOL CDialog::CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd)
{
    if (m_hWnd || !lpDialogTemplate)
        return FALSE;
    m_pParentWnd = pParentWnd;
    PendingDialog pending(this);
    HWND hWnd = ::CreateDialogIndirectParamA(
        AfxGetResourceHandle(), lpDialogTemplate, pParentWnd ? pParentWnd->m_hWnd : nullptr, &AfxDlgProc, 0);
    return hWnd && m_hWnd == hWnd;
}

void CDialog::EndDialog(int nResult)
{
    ::EndDialog(m_hWnd, nResult);
}

BOOL CDialog::UpdateData(BOOL bSaveAndValidate)
{
    CDataExchange dx(this, bSaveAndValidate);
    try {
        DoDataExchange(&dx);
        return TRUE;
    } catch (CUserException* e) {
        e->Delete(); // the user has been told
        return FALSE;
    }
}

void CDialog::DoDataExchange(CDataExchange*) { }

void CDialog::GotoDlgCtrl(CWnd* pWndCtrl)
{
    if (pWndCtrl)
        SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(pWndCtrl->m_hWnd), TRUE);
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK()
{
    if (!UpdateData(TRUE))
        return; // the dialog stays up on the control that failed
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

void CDialog::CenterIfNotMoved(const RECT& rectBefore)
{
    // A dialog OnInitDialog placed or showed itself keeps its place.
    CRect rectAfter;
    GetWindowRect(&rectAfter);
    if (rectAfter == rectBefore && !(GetStyle() & (WS_CHILD | WS_VISIBLE)))
        CenterWindow();
}

BOOL CDialog::LeavesKeyToHolder(const MSG& msg) const
{
    if (!(GetStyle() & WS_CHILD))
        return FALSE;
    // A page that joins its holder's navigation is navigated by the holder.
    if (GetExStyle() & WS_EX_CONTROLPARENT)
        return TRUE;
    if (msg.message != WM_KEYDOWN)
        return FALSE;
    // Enter and Escape that the page has no button for would end the page alone; they go to
    // the dialog that holds it.
    if (msg.wParam == VK_ESCAPE)
        return !::GetDlgItem(m_hWnd, IDCANCEL);
    if (msg.wParam == VK_RETURN) {
        const HWND focus = ::GetFocus();
        const UINT code = focus ? static_cast<UINT>(::SendMessageA(focus, WM_GETDLGCODE, 0, 0)) : 0;
        const LRESULT defId = SendMessage(DM_GETDEFID);
        return !(code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) && HIWORD(defId) != DC_HASDEFID;
    }
    return FALSE;
}

BOOL CDialog::PreTranslateMessage(MSG* pMsg)
{
    // Keyboard navigation for every dialog and page: the modal dialog's loop leaves its own to
    // this when the class library's filter takes the message.
    if (pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST)
        return FALSE;
    if (pMsg->hwnd != m_hWnd && !::IsChild(m_hWnd, pMsg->hwnd))
        return FALSE;
    if (LeavesKeyToHolder(*pMsg))
        return FALSE;
    return ::IsDialogMessageA(m_hWnd, pMsg);
}
