// The Database Library dialog. Names that become descriptor file names pass the shared file-name
// check; descriptors are written whole, without the password; the Access file is only read.
#include <jvcgi32/DDBLibraryDlg.h>

#include "DBLibraryIds.h"
#include "FormIds.h"
#include "LibraryModule.h"

#include <jvcgi32/DBDescriptor.h>
#include <jvcgi32/DBImport.h>
#include <jvcgi32/DDB.h>
#include <jvcgi32/DatabaseDialogs.h>

#include <classlib/DataExchange.h>
#include <classlib/FileDialog.h>
#include <jv32/Settings.h>
#include <win32/ListView.h>

#include <pravane/kernel/Paths.h>

#include <filesystem>

using jvcgi32::g_module;

namespace {
// OnInitDialog restores the position from this key and OnDestroy saves it there, so both have to
// use the same one.
constexpr const char* kLibraryPositionKey = "DBCON\\DBLibrary";

bool FileExists(const CString& path)
{
    std::error_code error;
    // The overload with an error code does not throw; a path that cannot be examined counts as not
    // existing.
    return std::filesystem::exists(kernel::ResolvePath(static_cast<LPCSTR>(path)), error);
}
} // namespace

BEGIN_MESSAGE_MAP(DDBLibraryDlg, CDialog)
    ON_BN_CLICKED(IDC_DBLIB_ADD, OnAdd)
    ON_BN_CLICKED(IDC_DBLIB_DELETE, OnDelete)
    ON_BN_CLICKED(IDC_DBLIB_GET, OnGet)
    ON_BN_CLICKED(IDC_DBLIB_DESCRIPTION, OnDescription)
    ON_BN_CLICKED(IDC_DBLIB_IMPORT, OnImport)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_DBLIB_LIST, OnItemChanged)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

DDBLibraryDlg::DDBLibraryDlg(CWnd* pParent)
    : CDialog(IDD_DB_LIBRARY, pParent)
    , m_btnHelp("DatabaseLibrary")
{
}

DDBLibraryDlg::~DDBLibraryDlg() = default;

INT_PTR DDBLibraryDlg::DoModal()
{
    // Kept in a local variable so that it lives until the modal loop has ended, not just until the
    // dialog is created.
    const auto resources = g_module.UseResources();
    return CDialog::DoModal();
}

void DDBLibraryDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_HELP_BUTTON, m_btnHelp);
    DDX_Control(pDX, IDC_DBLIB_LIST, m_List);
}

BOOL DDBLibraryDlg::OnInitDialog()
{
    // The base class runs DoDataExchange, which attaches m_List and the help button to their
    // controls. The list cannot be used before this call.
    CDialog::OnInitDialog();
    RestoreDialogPosition(kLibraryPositionKey, m_hWnd);
    CRect client;
    m_List.GetClientRect(&client);
    m_List.InsertColumn(0, "Names", LVCFMT_LEFT, client.Width() / 2);
    m_List.InsertColumn(1, "Description", LVCFMT_LEFT, client.Width() / 2);
    for (const CString& name : ListDescriptors(Folder())) {
        // A descriptor that cannot be loaded is still listed, with an empty description, so it can
        // be selected and deleted.
        const std::optional<DBDescriptor> descriptor = LoadDescriptor(PathOf(name));
        AppendItem(name, descriptor ? descriptor->description : CString());
    }
    if (m_List.GetItemCount() > 0) {
        m_List.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        m_List.SetFocus();
    }
    UpdateButtons();
    // Adding needs a document with databases, so the caller must set m_pDBList before DoModal.
    GetDlgItem(IDC_DBLIB_ADD)->EnableWindow(m_pDBList && !m_pDBList->IsEmpty());
    // FALSE tells the dialog manager that the focus was set here, on the list. With no rows it
    // returns TRUE and the default control gets the focus.
    return m_List.GetItemCount() == 0;
}

CString DDBLibraryDlg::Folder() const
{
    // A folder set in m_strFolder takes the place of the default descriptor folder for listing,
    // adding, importing and deleting alike.
    return m_strFolder.IsEmpty() ? GetDescriptorFolder() : m_strFolder;
}

CString DDBLibraryDlg::PathOf(const CString& name) const
{
    // The name is joined as it stands, which is why OnAdd tests it with IsLibraryName before
    // building a path from it.
    return Folder() + "\\" + name;
}

void DDBLibraryDlg::AppendItem(const CString& name, const CString& description)
{
    // The description goes to the row InsertItem reports, as a list control may place the item
    // elsewhere than asked.
    const int item = m_List.InsertItem(m_List.GetItemCount(), name);
    m_List.SetItemText(item, 1, description);
}

void DDBLibraryDlg::UpdateButtons()
{
    const UINT selected = m_List.GetSelectedCount();
    GetDlgItem(IDC_DBLIB_DELETE)->EnableWindow(selected > 0);
    GetDlgItem(IDC_DBLIB_GET)->EnableWindow(selected > 0);
    // A description is edited for one descriptor at a time, while Delete and Get accept several
    // rows.
    GetDlgItem(IDC_DBLIB_DESCRIPTION)->EnableWindow(selected == 1);
}

void DDBLibraryDlg::Say(UINT id, UINT type)
{
    MessageBox(g_module.String(id), nullptr, type);
}

void DDBLibraryDlg::OnItemChanged(NMHDR*, LRESULT* pResult)
{
    UpdateButtons();
    *pResult = 0;
}

void DDBLibraryDlg::OnAdd()
{
    if (!m_pDBList || m_pDBList->IsEmpty()) {
        MessageBox(g_module.String(IDS_DBLIB_NO_DATABASES), g_module.String(IDS_DBLIB_CAPTION),
            MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    DBObject* chosen = nullptr;
    if (RunAddDatabase(chosen) != IDOK)
        return;
    if (!chosen) {
        Say(IDS_DBLIB_NONE_CHOSEN);
        return;
    }
    // Remembered before the checks below, so it names the last database chosen even if that one is
    // then refused.
    m_pLastDB = chosen;
    const CString name = chosen->m_strName;
    if (!IsLibraryName(name)) {
        Say(IDS_DBLIB_BAD_NAME);
        return;
    }
    std::error_code error;
    // The error is not examined here; whether the descriptor could be written is decided by
    // CreateDescriptorFile below.
    std::filesystem::create_directories(kernel::ResolvePath(static_cast<LPCSTR>(Folder())), error);
    if (FileExists(PathOf(name))) {
        Say(IDS_DBLIB_EXISTS);
        return;
    }
    if (!CreateDescriptorFile(PathOf(name), DescribeDatabase(chosen, m_pDBList))) {
        // The file may have appeared since the check above, so the reason is chosen by looking
        // again: present means the name was taken, absent means writing failed.
        Say(FileExists(PathOf(name)) ? IDS_DBLIB_EXISTS : IDS_DBLIB_NOT_WRITTEN);
        return;
    }
    AppendItem(name, CString());
    for (const int id : { IDC_DBLIB_DELETE, IDC_DBLIB_DESCRIPTION, IDC_DBLIB_GET })
        GetDlgItem(id)->EnableWindow(TRUE);
}

void DDBLibraryDlg::OnDelete()
{
    if (m_List.GetSelectedCount() == 0)
        return;
    if (MessageBox(g_module.String(IDS_DBLIB_DELETE_QUESTION), g_module.String(IDS_DBLIB_DELETE_CAPTION),
            MB_OKCANCEL | MB_ICONQUESTION)
        != IDOK)
        return;
    // Runs from the last row to the first because deleting a row renumbers those after it. With
    // rows 1 and 3 selected, row 3 goes first and row 1 keeps its number; the other way round, row
    // 3 would have become row 2.
    for (int item = m_List.GetItemCount() - 1; item >= 0; --item) {
        if (!(m_List.GetItemState(item, LVIS_SELECTED) & LVIS_SELECTED))
            continue;
        const CString name = m_List.GetItemText(item, 0);
        std::error_code error;
        std::filesystem::remove(kernel::ResolvePath(static_cast<LPCSTR>(PathOf(name))), error);
        m_List.DeleteItem(item);
        // Drops the name from the chosen names too, again from the end so that RemoveAt does not
        // shift entries still to be visited.
        for (INT_PTR i = m_arrNames.GetSize() - 1; i >= 0; --i)
            if (m_arrNames[i] == name)
                m_arrNames.RemoveAt(i);
    }
    UpdateButtons();
}

void DDBLibraryDlg::OnGet()
{
    // m_arrNames is the result the caller reads after IDOK. It is emptied first so that only the
    // present selection is in it; with no row selected it stays empty.
    m_arrNames.RemoveAll();
    for (int item = m_List.GetNextItem(-1, LVNI_SELECTED); item >= 0;
         item = m_List.GetNextItem(item, LVNI_SELECTED))
        m_arrNames.Add(m_List.GetItemText(item, 0));
    EndDialog(IDOK);
}

void DDBLibraryDlg::OnDescription()
{
    const int item = m_List.GetNextItem(-1, LVNI_SELECTED);
    // OnAdd enables the button without selecting the new row, so a click can arrive with nothing
    // selected.
    if (item < 0)
        return;
    CString text = m_List.GetItemText(item, 1);
    if (RunEditDescription(text) != IDOK)
        return;
    // The file is written before the row changes, so after a failure the list still shows the old
    // description.
    if (!SetDescriptorDescription(PathOf(m_List.GetItemText(item, 0)), text)) {
        Say(IDS_DBLIB_NOT_WRITTEN);
        return;
    }
    // The row shows at most 79 characters: of a description of 100, the last 21 are left out.
    m_List.SetItemText(item, 1, text.Left(79));
}

void DDBLibraryDlg::OnImport()
{
    CString path;
    if (ChooseAccessFile(path))
        ImportFile(path);
}

// Returns true only when a descriptor was made and its row added. A bad or taken name gets its own
// message; failures to read or write leave the switch and share the message below, which adds the
// problem's text.
bool DDBLibraryDlg::ImportFile(const CString& path)
{
    const DBImportOutcome outcome = ImportAccessDatabase(path, Folder());
    switch (outcome.result) {
    case DBImportResult::Imported:
        AppendItem(outcome.name, CString());
        UpdateButtons();
        return true;
    case DBImportResult::BadName:
        Say(IDS_DBLIB_BAD_NAME);
        return false;
    case DBImportResult::Exists:
        Say(IDS_DBLIB_IMPORT_EXISTS);
        return false;
    case DBImportResult::ReadFailed:
    case DBImportResult::WriteFailed:
        break;
    }
    MessageBox(g_module.String(IDS_DBLIB_IMPORT_FAILED) + "\n" + outcome.problem, nullptr,
        MB_OK | MB_ICONEXCLAMATION);
    return false;
}

INT_PTR DDBLibraryDlg::RunAddDatabase(DBObject*& chosen)
{
    DAddDBToLibDlg dialog(m_pDBList, this);
    const INT_PTR result = dialog.DoModal();
    // Filled in whatever button closed the dialog, so the caller has to test the result before
    // using it. It can be null even after IDOK.
    chosen = dialog.m_pSelected;
    return result;
}

INT_PTR DDBLibraryDlg::RunEditDescription(CString& text)
{
    DEditDescriptionDlg dialog(this);
    dialog.m_strDescription = text;
    const INT_PTR result = dialog.DoModal();
    // Cancelling leaves the caller's text as it was.
    if (result == IDOK)
        text = dialog.m_strDescription;
    return result;
}

bool DDBLibraryDlg::ChooseAccessFile(CString& path)
{
    CFileDialog dialog(TRUE, "mdb", nullptr, OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY,
        "Microsoft Access (*.mdb)|*.mdb||", this);
    if (dialog.DoModal() != IDOK)
        return false;
    path = dialog.GetPathName();
    return true;
}

void DDBLibraryDlg::OnDestroy()
{
    // Saved while WM_DESTROY is being handled, when m_hWnd still names an existing window whose
    // position can be read.
    SaveDialogPosition(kLibraryPositionKey, m_hWnd);
    CDialog::OnDestroy();
}
