// The search dialog's Search page: the index entries whose pages hold every word typed; the
// chosen entry's page opens in the viewer.
#pragma once

#include <zqhelp/Export.h>

#include <classlib/Controls.h>
#include <classlib/Dialog.h>

#include <memory>

class DHelpContainer;

namespace help {
class HelpSearch;
}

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
