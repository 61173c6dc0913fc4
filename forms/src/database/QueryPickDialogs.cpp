// Three small query dialogs that no command of the library opens: choosing a database's query,
// a sort order at a screen position, and a query's new name.
#include <jvcgi32/DatabaseDialogs.h>

#include <jvcgi32/DQuery.h>

#include "DBDialogIds.h"

#include <classlib/DataExchange.h>
#include <jv32/Settings.h>

namespace {
// Fills three modal dialogs and leaves what the user chose in their members for the caller.
// DEditQuery lists the database nodes of DDB::pDDBList and refills the query list from whichever
// database is selected; both lists carry raw node pointers as item data, so the nodes must stay
// alive while the dialog is open. DSortOrder exchanges a list index, and DRenameQueryDlg exchanges
// a text held to the length limit below.
constexpr int kQueryNameLimit = 50;
}

BEGIN_MESSAGE_MAP(DEditQuery, DDBModuleDialog)
    ON_WM_DESTROY()
    ON_CBN_SELCHANGE(IDC_EDITQ_DATABASES, OnDatabaseChanged)
END_MESSAGE_MAP()

DEditQuery::DEditQuery(CWnd* pParent)
    : DDBModuleDialog(IDD_EDIT_QUERY, pParent)
{
}

void DEditQuery::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_EDITQ_DATABASES, m_cbDatabases);
    DDX_Control(pDX, IDC_EDITQ_QUERIES, m_cbQueries);
    DDX_CBString(pDX, IDC_EDITQ_DATABASES, m_strDatabase);
    DDX_CBString(pDX, IDC_EDITQ_QUERIES, m_strQuery);
    DDV_MaxChars(pDX, m_strQuery, kQueryNameLimit);
}

BOOL DEditQuery::OnInitDialog()
{
    // Runs the first data exchange, which attaches m_cbDatabases and m_cbQueries; neither can be
    // used before it.
    CDialog::OnInitDialog();
    RestoreDialogPosition("DBCON\\DEditQuery", m_hWnd);
    for (POSITION pos = DDB::pDDBList ? DDB::pDDBList->GetHeadPosition() : nullptr; pos;) {
        auto* node = dynamic_cast<DBObject*>(DDB::pDDBList->GetNext(pos));
        if (!node || node->m_nLevel != DB_LEVEL_DATABASE)
            continue;
        const int index = m_cbDatabases.AddString(node->m_strName);
        // Stored under the index AddString returned, so pointer and name stay paired even in a
        // list that sorts itself.
        m_cbDatabases.SetItemData(index, reinterpret_cast<DWORD_PTR>(node));
    }
    m_cbDatabases.SetCurSel(0);
    // SetCurSel sends no CBN_SELCHANGE, so the queries of the first database have to be loaded by
    // a direct call.
    OnDatabaseChanged();
    return TRUE;
}

void DEditQuery::OnDatabaseChanged()
{
    m_cbQueries.ResetContent();
    const int selected = m_cbDatabases.GetCurSel();
    // GetCurSel gives -1 when no database is listed; the query list then stays empty.
    if (selected < 0)
        return;
    auto* database = reinterpret_cast<DBObject*>(m_cbDatabases.GetItemData(selected));
    for (POSITION pos = database->m_Queries.GetHeadPosition(); pos;) {
        auto* query = dynamic_cast<DQuery*>(database->m_Queries.GetNext(pos));
        if (!query)
            continue;
        const int index = m_cbQueries.AddString(query->m_strQueryName);
        m_cbQueries.SetItemData(index, reinterpret_cast<DWORD_PTR>(query));
    }
    m_cbQueries.SetCurSel(0);
}

void DEditQuery::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // The pointer comes from the item data, not from m_strQuery, so two queries of the same name
    // stay distinct. Without a selection m_pQuery is null although the dialog still ends with
    // IDOK.
    const int selected = m_cbQueries.GetCurSel();
    m_pQuery = selected >= 0 ? reinterpret_cast<DQuery*>(m_cbQueries.GetItemData(selected)) : nullptr;
    EndDialog(IDOK);
}

void DEditQuery::OnDestroy()
{
    SaveDialogPosition("DBCON\\DEditQuery", m_hWnd);
    CDialog::OnDestroy();
}

BEGIN_MESSAGE_MAP(DSortOrder, DDBModuleDialog)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

DSortOrder::DSortOrder(CWnd* pParent)
    : DDBModuleDialog(IDD_SORT_ORDER, pParent)
{
}

void DSortOrder::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_CBIndex(pDX, IDC_SORT_ORDER, m_nSortOrder);
}

BOOL DSortOrder::OnInitDialog()
{
    // The entries must exist before CDialog::OnInitDialog, whose exchange selects entry
    // m_nSortOrder: 0 is Ascending, 1 is Descending.
    HWND list = ::GetDlgItem(m_hWnd, IDC_SORT_ORDER);
    for (const char* order : { "Ascending", "Descending" })
        ::SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(order));
    CDialog::OnInitDialog();
    RestoreDialogPosition("DBCON\\DSortOrder", m_hWnd);
    ::SetWindowPos(m_hWnd, HWND_TOP, m_x, m_y, 0, 0, SWP_NOSIZE);
    return TRUE;
}

void DSortOrder::OnDestroy()
{
    SaveDialogPosition("DBCON\\DSortOrder", m_hWnd);
    CDialog::OnDestroy();
}

DRenameQueryDlg::DRenameQueryDlg(CWnd* pParent)
    : DDBModuleDialog(IDD_RENAME_QUERY, pParent)
{
}

void DRenameQueryDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_RENAME_QUERY_NAME, m_strName);
    DDV_MaxChars(pDX, m_strName, kQueryNameLimit);
}
