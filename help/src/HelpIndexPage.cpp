// The Index page: the keywords of Help.idx in a sorted list; typing a prefix selects the first
// keyword that starts with it, choosing a keyword copies it into the box.
#include <zqhelp/HelpIndexPage.h>

#include "HelpIds.h"
#include "HelpIndexFile.h"
#include "HelpPaths.h"
#include "SearchPageActions.h"

#include <classlib/DataExchange.h>

BEGIN_MESSAGE_MAP(DHelpIndexPage, CDialog)
    ON_LBN_SELCHANGE(IDC_INDEX_LIST, OnSelchangeKeywordList)
    ON_EN_CHANGE(IDC_SEARCH_TEXT, OnChangeKeyword)
    ON_BN_CLICKED(IDC_SEARCH_DISPLAY, OnDisplay)
    ON_LBN_DBLCLK(IDC_INDEX_LIST, OnDblclkKeywordList)
    ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

DHelpIndexPage::DHelpIndexPage(DHelpContainer* pContainer)
    : CDialog(IDD)
    , m_pContainer(pContainer)
{
}

DHelpIndexPage::~DHelpIndexPage() = default;

void DHelpIndexPage::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_SEARCH_TEXT, m_keywordBox);
    DDX_Control(pDX, IDC_INDEX_LIST, m_keywordList);
}

BOOL DHelpIndexPage::OnInitDialog()
{
    CDialog::OnInitDialog();
    // A short or damaged index gives the entries read before the damage; nothing is reported.
    std::vector<help::IndexEntry> entries;
    help::LoadHelpIndex(help::HelpFolder() + "Help.idx", entries);
    m_topics.clear();
    m_topics.reserve(entries.size());
    for (const help::IndexEntry& entry : entries) {
        const int at = m_keywordList.AddString(entry.keyword);
        if (at < 0)
            continue;
        m_keywordList.SetItemData(at, m_topics.size());
        m_topics.push_back(entry.topic);
    }
    return TRUE;
}

void DHelpIndexPage::OnChangeKeyword()
{
    if (m_busy)
        return;
    m_busy = TRUE;
    CString text;
    m_keywordBox.GetWindowText(text);
    // The list's own search: the first item from the top that starts with the text, without
    // regard to case.
    if (text.IsEmpty() || m_keywordList.SelectString(-1, text) == LB_ERR)
        m_keywordList.SetCurSel(-1);
    m_busy = FALSE;
}

void DHelpIndexPage::OnSelchangeKeywordList()
{
    if (m_busy)
        return;
    m_busy = TRUE;
    const int selected = m_keywordList.GetCurSel();
    if (selected >= 0) {
        CString keyword;
        m_keywordList.GetText(selected, keyword);
        m_keywordBox.SetWindowText(keyword);
    }
    m_busy = FALSE;
}

void DHelpIndexPage::OnDisplay()
{
    help::PostChoiceToSearchDialog(*this);
}

void DHelpIndexPage::OnDblclkKeywordList()
{
    help::PostChoiceToSearchDialog(*this);
}

void DHelpIndexPage::OnCancel()
{
    help::CancelSearchDialog(*this);
}

BOOL DHelpIndexPage::OpenChosenTopic()
{
    const int selected = m_keywordList.GetCurSel();
    const DWORD_PTR entry = selected >= 0 ? m_keywordList.GetItemData(selected) : 0;
    if (selected < 0 || entry >= m_topics.size()) {
        MessageBeep(1);
        return FALSE;
    }
    help::OpenIndexTopic(m_pContainer, m_topics[entry]);
    return TRUE;
}
