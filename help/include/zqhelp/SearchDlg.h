// The help search dialog: an Index tab, whose keyword list selects as the user types a
// prefix, and a Search tab, which finds the index entries whose pages hold every word typed.
// Choosing an entry on either page opens its page in the viewer and closes the dialog.
#pragma once

#include <zqhelp/Export.h>

#include <classlib/Controls.h>
#include <classlib/Dialog.h>

#include <memory>
#include <vector>

class DHelpContainer;

namespace help {
class HelpSearch;
}

// The Index page: the keywords of Help.idx, sorted without regard to case.
class ZQHELP_API DHelpIndexPage : public CDialog {
public:
    enum { IDD = 601 };

    explicit DHelpIndexPage(DHelpContainer* pContainer);
    ~DHelpIndexPage() override;

    // Opens the selected keyword's page in the container; with nothing selected it beeps and
    // answers FALSE.
    BOOL OpenChosenTopic();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // Escape on the page ends the search dialog.
    void OnCancel() override;

    void OnDestroy();
    void OnSelchangeKeywordList();
    void OnChangeKeyword();
    void OnDisplay();
    void OnDblclkKeywordList();

    CEdit m_keywordBox;
    CListBox m_keywordList; // item data: the entry's place in m_topics
    DHelpContainer* m_pContainer; // not owned
    // Set while the page itself changes the box or the list, so that their change handlers
    // do not answer each other.
    BOOL m_busy = FALSE;

    DECLARE_MESSAGE_MAP()

private:
    std::vector<CString> m_topics; // the topics of Help.idx in file order
};

// The Search page: Find lists the index entries under every word of the words box.
class ZQHELP_API DHelpSearchPage : public CDialog {
public:
    enum { IDD = 602 };

    explicit DHelpSearchPage(DHelpContainer* pContainer);
    ~DHelpSearchPage() override;

    // With the focus in the words box runs Find and answers FALSE; else opens the selected
    // result's page in the container, or beeps and answers FALSE when none is selected.
    BOOL OpenChosenTopic();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // Escape on the page ends the search dialog.
    void OnCancel() override;

    void OnFind();
    void OnDisplay();
    void OnSetfocusWords();
    void OnSetfocusResults();
    void OnDblclkResults();

    CButton m_findButton;
    CButton m_displayButton;
    CListBox m_results; // item data: the entry's topic number, its place in the index
    CEdit m_wordsBox;
    DHelpContainer* m_pContainer; // not owned

    DECLARE_MESSAGE_MAP()

private:
    void MakeDefault(CButton& button, CButton& other);

    std::unique_ptr<help::HelpSearch> m_search; // the index and word list of the help folder
};

class ZQHELP_API DSearchDlg : public CDialog {
public:
    enum { IDD = 131 };

    // The viewer passes itself as parent and its container, where chosen pages open.
    DSearchDlg(CWnd* pParent, DHelpContainer* pContainer);
    ~DSearchDlg() override;

    // Runs the dialog with the library's resources current, then restores the previous ones.
    INT_PTR DoModal() override;
    BOOL OnInitDialog() override;
    // Shows the page of the selected tab; either argument may be null.
    void OnSelchangeTab(NMHDR* pNMHDR, LRESULT* pResult);
    // Asks the page of the selected tab to open its chosen entry; ends with IDOK if it did.
    void OnOK() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    CTabCtrl m_tab;
    DHelpIndexPage m_indexPage;
    DHelpSearchPage m_searchPage;

    DECLARE_MESSAGE_MAP()
};
