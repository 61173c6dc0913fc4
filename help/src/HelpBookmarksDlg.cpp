// The bookmarks dialog: a window over the bookmark list. The list box shows the model's
// bookmarks in the model's order, so item i is always bookmark i.
#include <zqhelp/HelpBookmarksDlg.h>

#include "Bookmarks.h"
#include "HelpIds.h"
#include "HelpPaths.h"
#include "LibraryModule.h"

#include <classlib/DataExchange.h>
#include <classlib/WinApp.h>
#include <jv32/Settings.h>

namespace {

constexpr const char* kDialogName = "HELPBOOKMARKS"; // the saved position and the help topic

} // namespace

BEGIN_MESSAGE_MAP(DHelpBookmarksDlg, CDialog)
    ON_WM_DESTROY()
    ON_LBN_SELCHANGE(IDC_BOOKMARK_LIST, OnSelchangeBookmarkList)
    ON_BN_CLICKED(IDC_BOOKMARK_ADD, OnAdd)
    ON_BN_CLICKED(IDC_BOOKMARK_DELETE, OnDelete)
    ON_EN_CHANGE(IDC_BOOKMARK_NAME, OnChangeBookmarkName)
END_MESSAGE_MAP()

DHelpBookmarksDlg::DHelpBookmarksDlg(CString name, CString url, CWnd* pParent)
    : CDialog(IDD, pParent)
    , m_url(std::move(url))
    , m_helpButton(kDialogName)
    , m_defaultName(std::move(name))
    , m_bookmarks(std::make_unique<help::BookmarkList>())
{
}

DHelpBookmarksDlg::~DHelpBookmarksDlg() = default;

INT_PTR DHelpBookmarksDlg::DoModal()
{
    const auto resources = help::g_module.UseResources();
    return CDialog::DoModal();
}

void DHelpBookmarksDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_BOOKMARK_NAME, m_nameBox);
    DDX_Control(pDX, IDC_HELP_BUTTON, m_helpButton);
    DDX_Control(pDX, IDOK, m_displayButton);
    DDX_Control(pDX, IDC_BOOKMARK_DELETE, m_deleteButton);
    DDX_Control(pDX, IDC_BOOKMARK_LIST, m_bookmarkList);
    DDX_Control(pDX, IDC_BOOKMARK_ADD, m_addButton);
}

BOOL DHelpBookmarksDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    RestoreDialogPosition(kDialogName, m_hWnd);

    m_nameBox.SetWindowText(m_defaultName);
    OnChangeBookmarkName();

    // A damaged file gives the bookmarks read before the damage; saving asks before it
    // replaces such a file.
    m_bookmarks->Load(help::BookmarksPath());
    const auto& items = m_bookmarks->Items();
    for (size_t i = 0; i < items.size(); ++i)
        m_bookmarkList.InsertString(static_cast<int>(i), items[i].name);

    UpdateSelectionButtons();
    return TRUE;
}

void DHelpBookmarksDlg::OnChangeBookmarkName()
{
    m_addButton.EnableWindow(m_nameBox.GetWindowTextLength() > 0);
}

void DHelpBookmarksDlg::OnSelchangeBookmarkList()
{
    UpdateSelectionButtons();
}

void DHelpBookmarksDlg::UpdateSelectionButtons()
{
    const int selected = m_bookmarkList.GetSelCount();
    m_displayButton.EnableWindow(selected == 1);
    m_deleteButton.EnableWindow(selected > 0);
}

void DHelpBookmarksDlg::OnAdd()
{
    CString name;
    m_nameBox.GetWindowText(name);
    const int existing = m_bookmarks->FindExact(std::string_view(name, name.GetLength()));
    if (existing >= 0) {
        if (AfxMessageBox(IDS_HELP_BOOKMARK_EXISTS, MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
        m_bookmarks->RemoveAt(existing);
        m_bookmarkList.DeleteString(existing);
    }
    // The sorted list box would place the name by its own comparison; inserting at the
    // model's place keeps item i and bookmark i the same whatever the two collations do.
    const int at = m_bookmarks->Add(name, m_url);
    m_bookmarkList.InsertString(at, name);
    UpdateSelectionButtons();
}

void DHelpBookmarksDlg::OnDelete()
{
    if (AfxMessageBox(IDS_HELP_DELETE_BOOKMARKS, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    for (int i = 0; i < m_bookmarkList.GetCount();) {
        if (m_bookmarkList.GetSel(i) > 0) {
            m_bookmarks->RemoveAt(i);
            m_bookmarkList.DeleteString(i); // the next item moves into place i
        } else {
            ++i;
        }
    }
    UpdateSelectionButtons();
}

void DHelpBookmarksDlg::OnOK()
{
    const auto& items = m_bookmarks->Items();
    const int count = m_bookmarkList.GetCount();
    for (int i = 0; i < count && static_cast<size_t>(i) < items.size(); ++i) {
        if (m_bookmarkList.GetSel(i) > 0) {
            m_url = items[i].url;
            EndDialog(IDOK);
            return;
        }
    }
}

void DHelpBookmarksDlg::OnDestroy()
{
    CDialog::OnDestroy();
    SaveBookmarks();
    SaveDialogPosition(kDialogName, m_hWnd);
}

void DHelpBookmarksDlg::SaveBookmarks()
{
    if (!m_bookmarks->IsModified())
        return;
    // Writing over a file that could not be read whole would lose the bookmarks it still
    // holds: only the user's Yes replaces it. No (the default) leaves it as it is.
    help::DamagedFile damaged = help::DamagedFile::Keep;
    if (help::FailedToRead(m_bookmarks->GetLoadStatus())
        && AfxMessageBox(IDS_HELP_BOOKMARKS_DAMAGED, MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) == IDYES)
        damaged = help::DamagedFile::Replace;
    if (m_bookmarks->Save(help::BookmarksPath(), damaged) == help::SaveResult::Failed)
        AfxMessageBox(IDS_HELP_BOOKMARKS_NOT_SAVED, MB_OK | MB_ICONSTOP);
}
