// The help search dialog: an Index tab, whose keyword list selects as the user types a
// prefix, and a Search tab, which finds the index entries whose pages hold every word typed.
// Choosing an entry on either page opens its page in the viewer and closes the dialog.
#pragma once

#include <zqhelp/Export.h>
#include <zqhelp/HelpIndexPage.h>
#include <zqhelp/HelpSearchPage.h>

#include <classlib/Controls.h>
#include <classlib/Dialog.h>

class DHelpContainer;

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
