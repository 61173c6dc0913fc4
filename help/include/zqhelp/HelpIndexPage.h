// The search dialog's Index page: the keywords of the help index, selected by typing a
// prefix; the chosen keyword's page opens in the viewer.
#pragma once

#include <zqhelp/Export.h>

#include <classlib/Controls.h>
#include <classlib/Dialog.h>

#include <vector>

class DHelpContainer;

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
