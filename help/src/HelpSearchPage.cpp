// The Search page: Find lists, sorted, the index entries whose pages hold every word of the
// words box; the default button follows the focus between Find and Display.
#include <zqhelp/HelpSearchPage.h>

#include "HelpIds.h"
#include "HelpPaths.h"
#include "HelpSearch.h"
#include "SearchPageActions.h"

#include <classlib/DataExchange.h>

#include <windows.h>

BEGIN_MESSAGE_MAP(DHelpSearchPage, CDialog)
    ON_BN_CLICKED(IDC_SEARCH_FIND, OnFind)
    ON_BN_CLICKED(IDC_SEARCH_DISPLAY, OnDisplay)
    ON_EN_SETFOCUS(IDC_SEARCH_TEXT, OnSetfocusWords)
    ON_LBN_SETFOCUS(IDC_SEARCH_RESULTS, OnSetfocusResults)
    ON_LBN_DBLCLK(IDC_SEARCH_RESULTS, OnDblclkResults)
    ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

DHelpSearchPage::DHelpSearchPage(DHelpContainer* pContainer)
    : CDialog(IDD)
    , m_pContainer(pContainer)
    , m_search(std::make_unique<help::HelpSearch>())
{
}

DHelpSearchPage::~DHelpSearchPage() = default;

void DHelpSearchPage::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_SEARCH_FIND, m_findButton);
    DDX_Control(pDX, IDC_SEARCH_DISPLAY, m_displayButton);
    DDX_Control(pDX, IDC_SEARCH_RESULTS, m_results);
    DDX_Control(pDX, IDC_SEARCH_TEXT, m_wordsBox);
}

BOOL DHelpSearchPage::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Short or damaged files give the entries read before the damage; nothing is reported.
    m_search->Load(help::HelpFolder());
    return TRUE;
}

void DHelpSearchPage::OnFind()
{
    m_results.ResetContent();
    CString text;
    m_wordsBox.GetWindowText(text);
    const std::vector<help::IndexEntry>& index = m_search->Index();
    for (const UINT topic : m_search->Find(std::string_view(text, text.GetLength()))) {
        if (topic >= index.size())
            continue;
        const int at = m_results.AddString(index[topic].keyword);
        if (at >= 0)
            m_results.SetItemData(at, topic);
    }
    if (m_results.GetCount() == 0)
        return;
    m_results.SetFocus();
    m_results.SetCurSel(0);
    MakeDefault(m_displayButton, m_findButton);
}

void DHelpSearchPage::OnSetfocusWords()
{
    MakeDefault(m_findButton, m_displayButton);
}

void DHelpSearchPage::OnSetfocusResults()
{
    MakeDefault(m_displayButton, m_findButton);
}

void DHelpSearchPage::MakeDefault(CButton& button, CButton& other)
{
    other.SetButtonStyle(BS_PUSHBUTTON);
    button.SetButtonStyle(BS_DEFPUSHBUTTON);
}

void DHelpSearchPage::OnDisplay()
{
    help::PostChoiceToSearchDialog(*this);
}

void DHelpSearchPage::OnDblclkResults()
{
    help::PostChoiceToSearchDialog(*this);
}

void DHelpSearchPage::OnCancel()
{
    help::CancelSearchDialog(*this);
}

BOOL DHelpSearchPage::OpenChosenTopic()
{
    if (::GetFocus() == m_wordsBox.m_hWnd) {
        OnFind();
        return FALSE;
    }
    const std::vector<help::IndexEntry>& index = m_search->Index();
    const int selected = m_results.GetCurSel();
    const DWORD_PTR topic = selected >= 0 ? m_results.GetItemData(selected) : 0;
    if (selected < 0 || topic >= index.size()) {
        MessageBeep(1);
        return FALSE;
    }
    help::OpenIndexTopic(m_pContainer, index[topic].topic);
    return TRUE;
}
