// CPropertySheet over PropertySheetA, and CPropertyPage: the sheet's notifications become the
// page's virtuals, and the windows made by the sheet become the objects' windows.
#include <classlib/PropertySheet.h>

#include <classlib/WinApp.h>

#include "ModalFilter.h"

#include <utility>

namespace {

// The sheet being run on this thread, until its window's first message.
thread_local CPropertySheet* g_pSheetInit = nullptr;

class PendingSheet {
public:
    explicit PendingSheet(CPropertySheet* pSheet)
        : m_outer(g_pSheetInit)
    {
        g_pSheetInit = pSheet;
    }
    ~PendingSheet() { g_pSheetInit = m_outer; }
    PendingSheet(const PendingSheet&) = delete;
    PendingSheet& operator=(const PendingSheet&) = delete;

private:
    CPropertySheet* m_outer;
};

// Each page's dialog procedure: the page's WM_INITDIALOG carries the sheet's copy of its record,
// whose lParam is the page object; from there the class library's own procedure takes over.
INT_PTR CALLBACK PageDlgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG && !CWnd::FromHandlePermanent(hWnd) && lParam) {
        auto* pPage
            = reinterpret_cast<CPropertyPage*>(reinterpret_cast<const PROPSHEETPAGEA*>(lParam)->lParam);
        if (!pPage || !pPage->SubclassWindow(hWnd))
            return FALSE;
    }
    return CDialog::AfxDlgProc(hWnd, message, wParam, lParam);
}

} // namespace

IMPLEMENT_DYNAMIC(CPropertyPage, CDialog)
IMPLEMENT_DYNAMIC(CPropertySheet, CWnd)

BEGIN_MESSAGE_MAP(CPropertySheet, CWnd)
    ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
END_MESSAGE_MAP()

CPropertyPage::CPropertyPage(UINT nIDTemplate, UINT nIDCaption)
    : CDialog(nIDTemplate)
{
    InitRecord(MAKEINTRESOURCE(nIDTemplate), nIDCaption);
}

CPropertyPage::CPropertyPage(LPCTSTR lpszTemplateName, UINT nIDCaption)
    : CDialog(lpszTemplateName)
{
    InitRecord(lpszTemplateName, nIDCaption);
}

void CPropertyPage::InitRecord(LPCTSTR lpszTemplateName, UINT nIDCaption)
{
    m_psp.dwSize = sizeof m_psp;
    m_psp.pszTemplate = lpszTemplateName;
    m_psp.pfnDlgProc = &PageDlgProc;
    m_psp.lParam = reinterpret_cast<LPARAM>(this);
    if (nIDCaption != 0 && m_strCaption.LoadString(nIDCaption)) {
        m_psp.dwFlags |= PSP_USETITLE;
        m_psp.pszTitle = m_strCaption;
    }
}

void CPropertyPage::SetModified(BOOL bChanged)
{
    if (m_hWnd)
        ::SendMessageA(
            ::GetParent(m_hWnd), bChanged ? PSM_CHANGED : PSM_UNCHANGED, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

BOOL CPropertyPage::OnSetActive()
{
    // The first activation follows OnInitDialog, which filled the controls already.
    if (!std::exchange(m_bFirstSetActive, false))
        UpdateData(FALSE);
    return TRUE;
}

BOOL CPropertyPage::OnKillActive()
{
    return UpdateData(TRUE);
}

BOOL CPropertyPage::OnApply()
{
    OnOK();
    return TRUE;
}

void CPropertyPage::OnReset()
{
    OnCancel();
}

BOOL CPropertyPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const auto* pNMHDR = reinterpret_cast<const NMHDR*>(lParam);
    if (pNMHDR->hwndFrom != ::GetParent(m_hWnd))
        return CDialog::OnNotify(wParam, lParam, pResult);
    LRESULT result = 0;
    switch (pNMHDR->code) {
    case PSN_SETACTIVE:
        result = OnSetActive() ? 0 : -1;
        break;
    case PSN_KILLACTIVE:
        result = !OnKillActive();
        break;
    case PSN_APPLY:
        result = OnApply() ? PSNRET_NOERROR : PSNRET_INVALID_NOCHANGEPAGE;
        break;
    case PSN_RESET:
        OnReset();
        break;
    default:
        return CDialog::OnNotify(wParam, lParam, pResult);
    }
    if (pResult)
        *pResult = result;
    return TRUE;
}

CPropertySheet::CPropertySheet()
{
    CommonConstruct(nullptr, 0);
}

CPropertySheet::CPropertySheet(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage)
{
    m_strCaption.LoadString(nIDCaption);
    CommonConstruct(pParentWnd, iSelectPage);
}

CPropertySheet::CPropertySheet(LPCTSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage)
    : m_strCaption(pszCaption)
{
    CommonConstruct(pParentWnd, iSelectPage);
}

void CPropertySheet::CommonConstruct(CWnd* pParentWnd, UINT iSelectPage)
{
    m_psh.dwSize = sizeof m_psh;
    m_psh.nStartPage = iSelectPage;
    m_pParentWnd = pParentWnd;
}

void CPropertySheet::AddPage(CPropertyPage* pPage)
{
    if (pPage)
        m_pages.push_back(pPage);
}

CPropertyPage* CPropertySheet::GetPage(int nPage) const
{
    return nPage >= 0 && nPage < GetPageCount() ? m_pages[static_cast<size_t>(nPage)] : nullptr;
}

int CPropertySheet::GetPageIndex(const CPropertyPage* pPage) const
{
    for (int i = 0; i < GetPageCount(); ++i)
        if (m_pages[static_cast<size_t>(i)] == pPage)
            return i;
    return -1;
}

int CPropertySheet::GetActiveIndex() const
{
    if (!m_hWnd)
        return static_cast<int>(m_psh.nStartPage);
    const auto hWndPage = reinterpret_cast<HWND>(SendMessage(PSM_GETCURRENTPAGEHWND));
    for (int i = 0; i < GetPageCount(); ++i)
        if (hWndPage && m_pages[static_cast<size_t>(i)]->m_hWnd == hWndPage)
            return i;
    return -1;
}

CPropertyPage* CPropertySheet::GetActivePage() const
{
    return GetPage(GetActiveIndex());
}

BOOL CPropertySheet::SetActivePage(int nPage)
{
    if (nPage < 0 || nPage >= GetPageCount())
        return FALSE;
    if (!m_hWnd) {
        m_psh.nStartPage = static_cast<UINT>(nPage);
        return TRUE;
    }
    return static_cast<BOOL>(SendMessage(PSM_SETCURSEL, static_cast<WPARAM>(nPage)));
}

BOOL CPropertySheet::SetActivePage(CPropertyPage* pPage)
{
    return SetActivePage(GetPageIndex(pPage));
}

void CPropertySheet::SetTitle(LPCTSTR lpszText)
{
    m_strCaption = lpszText;
    if (m_hWnd)
        SendMessage(PSM_SETTITLEA, 0, reinterpret_cast<LPARAM>(static_cast<LPCTSTR>(m_strCaption)));
}

BOOL CPropertySheet::PressButton(int nButton)
{
    if (!m_hWnd)
        return FALSE;
    SendMessage(PSM_PRESSBUTTON, static_cast<WPARAM>(nButton));
    return TRUE;
}

void CPropertySheet::EndDialog(int nEndID)
{
    ::EndDialog(m_hWnd, nEndID);
}

int CALLBACK CPropertySheet::SheetCallback(HWND hWnd, UINT message, LPARAM)
{
    // The sheet's window becomes this object's before its WM_INITDIALOG.
    if (message == PSCB_INITIALIZED && g_pSheetInit)
        std::exchange(g_pSheetInit, nullptr)->SubclassWindow(hWnd);
    return 0;
}

INT_PTR CPropertySheet::DoModal()
{
    if (m_hWnd || m_pages.empty())
        return -1;
    m_records.clear();
    for (CPropertyPage* pPage : m_pages) {
        PROPSHEETPAGEA record = pPage->m_psp;
        if (!(record.dwFlags & PSP_DLGINDIRECT))
            record.hInstance = AfxFindResourceHandle(record.pszTemplate, RT_DIALOG);
        m_records.push_back(record);
    }
    PROPSHEETHEADERA header = m_psh;
    header.dwFlags |= PSH_PROPSHEETPAGE | PSH_USECALLBACK;
    CWnd* pOwner = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd();
    header.hwndParent = pOwner ? pOwner->m_hWnd : nullptr;
    header.hInstance = AfxGetResourceHandle();
    header.pszCaption = m_strCaption;
    header.nPages = static_cast<UINT>(m_records.size());
    header.ppsp = m_records.data();
    header.pfnCallback = &SheetCallback;

    INT_PTR result = -1;
    {
        PendingSheet pending(this);
        classlib::ScopedModalFilter filter;
        result = ::PropertySheetA(&header);
    }
    // The sheet's window is gone; so are the pages'.
    if (m_hWnd)
        Detach();
    for (CPropertyPage* pPage : m_pages)
        if (pPage->m_hWnd)
            pPage->Detach();
    return result < 0 ? -1 : result > 0 ? IDOK : IDCANCEL;
}

LRESULT CPropertySheet::HandleInitDialog(WPARAM, LPARAM)
{
    return OnInitDialog();
}

BOOL CPropertySheet::OnInitDialog()
{
    // The platform's sheet makes its tabs, buttons and first page.
    return static_cast<BOOL>(Default());
}
