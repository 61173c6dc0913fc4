// The help bookmarks dialog: named bookmarks of help pages, kept in Help.bmk beside the
// program. The user adds the page the viewer shows under a name, deletes bookmarks, or picks
// one for the viewer to display.
#pragma once

#include <zqhelp/Export.h>
#include <zqhelp/HelpButton.h>

#include <classlib/Controls.h>
#include <classlib/Dialog.h>

#include <memory>

namespace help {
class BookmarkList;
}

class ZQHELP_API DHelpBookmarksDlg : public CDialog {
public:
    enum { IDD = 310 };

    // name: the shown page's title, put into the name box; url: its address, which Add files
    // under the name. The parent owns the dialog.
    DHelpBookmarksDlg(CString name, CString url, CWnd* pParent = nullptr);
    ~DHelpBookmarksDlg() override;

    // Runs the dialog with the library's resources current; IDOK when a bookmark was chosen
    // for display, whose address m_url then holds.
    INT_PTR DoModal() override;

    // On entry the shown page's address; after IDOK the chosen bookmark's.
    CString m_url;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // Display: the first selected bookmark's address into m_url, and the dialog ends with IDOK.
    void OnOK() override;

    // Saves the list when it changed and keeps the dialog's position.
    void OnDestroy();
    void OnSelchangeBookmarkList();
    void OnAdd();
    void OnDelete();
    void OnChangeBookmarkName();

    CEdit m_nameBox;
    DHelpButton m_helpButton;
    CButton m_displayButton;
    CButton m_deleteButton;
    CListBox m_bookmarkList; // item i shows bookmark i of the model, in the same sorted order
    CButton m_addButton;
    CString m_defaultName;

    DECLARE_MESSAGE_MAP()

private:
    void UpdateSelectionButtons();
    void SaveBookmarks();

    std::unique_ptr<help::BookmarkList> m_bookmarks;
};
