// The four small database dialogs: database properties, field properties, a descriptor's
// description and the database to add to the library. Each keeps its position.
#include <jvcgi32/DatabaseDialogs.h>

#include "DBDialogIds.h"
#include "LibraryModule.h"

#include <classlib/DataExchange.h>
#include <jv32/Settings.h>
#include <win32/MessageBox.h>

namespace {

// Moves database, field and description properties between dialog controls and members, and lets
// the user pick a database node. The dialogs derive from DDBModuleDialog, whose DoModal brings in
// the library's resources, and each restores its window position in OnInitDialog and saves it
// under the same key in OnDestroy. Lists exchanged by index are filled before
// CDialog::OnInitDialog, because that call selects the entry. DAddDBToLibDlg has no exchange of
// its own: it keeps node pointers as item data and returns one in m_pSelected.
constexpr int kCaptionLimit = 50;
constexpr int kDescriptionLimit = 80;

// In the order of the DSN type codes.
constexpr const char* kDSNTypes[]
    = { "ODBC", "Microsoft Access Driver", "SQL Server", "DBase", "FoxPro", "Paradox", "Textfile", "Oracle" };
// Sorted lists: the position of each name is its code.
constexpr const char* kDataTypes[]
    = { "Boolean", "Char", "Date", "Double", "Float", "Image", "Integer", "Mail", "Time", "URL", "VarChar" };
// m_nDateFormat is a position in this list, so reordering it changes what an index means.
constexpr const char* kDateFormats[] = { "dd-MMM-yyyy", "MM/dd/yyyy", "dd MMMM,yyyy", "MMMM dd,yyyy" };

// Takes the array by reference so that N comes from its type. It sends to the window handle
// because no control object is attached to these lists.
template <size_t N>
void FillList(CWnd& dialog, int id, const char* const (&texts)[N])
{
    HWND list = ::GetDlgItem(dialog.m_hWnd, id);
    for (const char* text : texts)
        ::SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
}

} // namespace

INT_PTR DDBModuleDialog::DoModal()
{
    // Held in a local so that it lasts until the modal loop ends, covering the dialog template and
    // whatever the handlers load meanwhile.
    const auto resources = jvcgi32::g_module.UseResources();
    return CDialog::DoModal();
}

BEGIN_MESSAGE_MAP(DDBPropertyDlg, DDBModuleDialog)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

DDBPropertyDlg::DDBPropertyDlg(CWnd* pParent)
    : DDBModuleDialog(IDD_DB_PROPERTIES, pParent)
    , m_btnHelp("DatabaseProperties")
{
}

void DDBPropertyDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_DB_HELP, m_btnHelp);
    DDX_Text(pDX, IDC_DB_LOCATION, m_strLocation);
    DDX_Text(pDX, IDC_DB_USER, m_strUser);
    DDX_Text(pDX, IDC_DB_PASSWORD, m_strPassword);
    DDX_CBIndex(pDX, IDC_DB_DSN_TYPE, m_nDSNType);
}

BOOL DDBPropertyDlg::OnInitDialog()
{
    // With m_nDSNType at 2 the base call selects "SQL Server"; on a list still empty there would
    // be nothing to select.
    FillList(*this, IDC_DB_DSN_TYPE, kDSNTypes);
    CDialog::OnInitDialog();
    RestoreDialogPosition("DBCON\\DBProperty", m_hWnd);
    return TRUE;
}

void DDBPropertyDlg::OnDestroy()
{
    SaveDialogPosition("DBCON\\DBProperty", m_hWnd);
    CDialog::OnDestroy();
}

BEGIN_MESSAGE_MAP(DFieldPropertyDlg, DDBModuleDialog)
    ON_WM_DESTROY()
    ON_CBN_SELCHANGE(IDC_FIELD_TYPE, OnTypeChanged)
END_MESSAGE_MAP()

DFieldPropertyDlg::DFieldPropertyDlg(CWnd* pParent)
    : DDBModuleDialog(IDD_FIELD_PROPERTIES, pParent)
    , m_btnHelp("FieldProperties")
{
}

void DFieldPropertyDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_DB_HELP, m_btnHelp);
    DDX_CBIndex(pDX, IDC_FIELD_TYPE, m_nDataType);
    DDX_Text(pDX, IDC_FIELD_CAPTION, m_strCaption);
    DDV_MaxChars(pDX, m_strCaption, kCaptionLimit);
    // Exchanged whatever the type, so m_nDateFormat is also read back while its list is hidden.
    DDX_CBIndex(pDX, IDC_FIELD_DATE_FORMAT, m_nDateFormat);
}

BOOL DFieldPropertyDlg::OnInitDialog()
{
    FillList(*this, IDC_FIELD_TYPE, kDataTypes);
    FillList(*this, IDC_FIELD_DATE_FORMAT, kDateFormats);
    CDialog::OnInitDialog();
    RestoreDialogPosition("DBCON\\DProperty", m_hWnd);
    // Has to follow the base call, which selects the type; that selection sends no CBN_SELCHANGE,
    // so the handler would not run by itself.
    ShowDateFormat();
    return TRUE;
}

void DFieldPropertyDlg::OnTypeChanged()
{
    ShowDateFormat();
}

void DFieldPropertyDlg::ShowDateFormat()
{
    CString type;
    // Asks the control, since m_nDataType changes only when the dialog's data is read back. Only
    // "Date" shows the format; "Time" hides it too.
    GetDlgItemText(IDC_FIELD_TYPE, type);
    const int show = type == "Date" ? SW_SHOW : SW_HIDE;
    GetDlgItem(IDC_FIELD_DATE_FORMAT)->ShowWindow(show);
    GetDlgItem(IDC_FIELD_DATE_LABEL)->ShowWindow(show);
}

void DFieldPropertyDlg::OnDestroy()
{
    // On WM_DESTROY the window still exists, so its position can be read, whether the dialog ended
    // by OK or Cancel.
    SaveDialogPosition("DBCON\\DProperty", m_hWnd);
    CDialog::OnDestroy();
}

BEGIN_MESSAGE_MAP(DEditDescriptionDlg, DDBModuleDialog)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

DEditDescriptionDlg::DEditDescriptionDlg(CWnd* pParent)
    : DDBModuleDialog(IDD_EDIT_DESCRIPTION, pParent)
{
}

void DEditDescriptionDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_DESCRIPTION_TEXT, m_strDescription);
    // Must stand right after the exchange of the same control, the one it refers the user to. A
    // longer text keeps the dialog open on OK.
    DDV_MaxChars(pDX, m_strDescription, kDescriptionLimit);
}

BOOL DEditDescriptionDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    RestoreDialogPosition("DBCON\\DDescript", m_hWnd);
    return TRUE;
}

void DEditDescriptionDlg::OnDestroy()
{
    SaveDialogPosition("DBCON\\DDescript", m_hWnd);
    CDialog::OnDestroy();
}

BEGIN_MESSAGE_MAP(DAddDBToLibDlg, DDBModuleDialog)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

DAddDBToLibDlg::DAddDBToLibDlg(DDBList* pList, CWnd* pParent)
    : DDBModuleDialog(IDD_ADD_DB_TO_LIBRARY, pParent)
    , m_pList(pList)
{
}

BOOL DAddDBToLibDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    RestoreDialogPosition("DBCON\\DAddDBToLib", m_hWnd);
    m_cbDatabases.SubclassDlgItem(IDC_ADD_DB_LIST, this);
    // Limits what the user types; names added by AddString may be longer.
    m_cbDatabases.LimitText(kCaptionLimit);
    for (POSITION pos = m_pList ? m_pList->GetHeadPosition() : nullptr; pos;) {
        auto* node = dynamic_cast<DBObject*>(m_pList->GetNext(pos));
        if (!node || node->m_nLevel != DB_LEVEL_DATABASE)
            continue;
        const int index = m_cbDatabases.AddString(node->m_strName);
        m_cbDatabases.SetItemData(index, reinterpret_cast<DWORD_PTR>(node));
    }
    // Nothing is preselected, so that the user has to choose a database before OK is accepted.
    m_cbDatabases.SetCurSel(-1);
    return TRUE;
}

void DAddDBToLibDlg::OnOK()
{
    const int index = m_cbDatabases.GetCurSel();
    // Refuses only when there was something to choose. With an empty list the index is -1, and the
    // dialog ends with IDOK and a null m_pSelected, which the caller has to expect.
    if (m_cbDatabases.GetCount() > 0 && index < 0) {
        MessageBox(
            jvcgi32::g_module.String(IDS_DB_NO_DATABASE_SELECTED), nullptr, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    m_pSelected = index >= 0 ? reinterpret_cast<DBObject*>(m_cbDatabases.GetItemData(index)) : nullptr;
    EndDialog(IDOK);
}

void DAddDBToLibDlg::OnDestroy()
{
    SaveDialogPosition("DBCON\\DAddDBToLib", m_hWnd);
    CDialog::OnDestroy();
}
