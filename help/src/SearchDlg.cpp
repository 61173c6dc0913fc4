// The search dialog: a tab control over the Index and Search pages, which it creates as its
// children and places in the tab's display area.
#include <zqhelp/SearchDlg.h>

#include "HelpIds.h"
#include "LibraryModule.h"

#include <classlib/DataExchange.h>

BEGIN_MESSAGE_MAP(DSearchDlg, CDialog)
    ON_NOTIFY(TCN_SELCHANGE, IDC_SEARCH_TAB, OnSelchangeTab)
    ON_COMMAND(IDOK, OnOK)
END_MESSAGE_MAP()

DSearchDlg::DSearchDlg(CWnd* pParent, DHelpContainer* pContainer)
    : CDialog(IDD, pParent)
    , m_indexPage(pContainer)
    , m_searchPage(pContainer)
{
}

DSearchDlg::~DSearchDlg() = default;

INT_PTR DSearchDlg::DoModal()
{
    const auto resources = help::g_module.UseResources();
    return CDialog::DoModal();
}

void DSearchDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_SEARCH_TAB, m_tab);
}

BOOL DSearchDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_indexPage.Create(DHelpIndexPage::IDD, this);
    m_searchPage.Create(DHelpSearchPage::IDD, this);

    CString label;
    label.LoadString(IDS_HELP_TAB_INDEX);
    m_tab.InsertItem(0, label);
    label.LoadString(IDS_HELP_TAB_SEARCH);
    m_tab.InsertItem(1, label);

    CRect area;
    m_tab.GetWindowRect(&area);
    ScreenToClient(&area);
    m_tab.AdjustRect(FALSE, &area);
    // Children made later lie below the tab control, which would paint over them: the pages
    // go on top as they move into place.
    for (CWnd* page : { static_cast<CWnd*>(&m_indexPage), static_cast<CWnd*>(&m_searchPage) })
        ::SetWindowPos(
            page->m_hWnd, HWND_TOP, area.left, area.top, area.Width(), area.Height(), SWP_NOACTIVATE);

    OnSelchangeTab(nullptr, nullptr);
    return TRUE;
}

void DSearchDlg::OnSelchangeTab(NMHDR* /*pNMHDR*/, LRESULT* pResult)
{
    m_indexPage.ShowWindow(SW_HIDE);
    m_searchPage.ShowWindow(SW_HIDE);
    if (m_tab.GetCurSel() == 0)
        m_indexPage.ShowWindow(SW_SHOW);
    else
        m_searchPage.ShowWindow(SW_SHOW);
    if (pResult)
        *pResult = 0;
}

void DSearchDlg::OnOK()
{
    const BOOL opened
        = m_tab.GetCurSel() == 0 ? m_indexPage.OpenChosenTopic() : m_searchPage.OpenChosenTopic();
    if (opened)
        EndDialog(IDOK);
}
