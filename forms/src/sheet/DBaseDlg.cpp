// The data-source dialog of a new query: a database with at least one table and one field, a
// command, and the wizard that edits the list offered.
#include <jvcgi32/DatabaseDialogs.h>

#include <jvcgi32/DQuery.h>
#include <jvcgi32/QueryDialogs.h>

#include "DBDialogIds.h"
#include "LibraryModule.h"

#include <classlib/DataExchange.h>
#include <jv32/Settings.h>
#include <win32/MessageBox.h>

#include <functional>

namespace {

constexpr char kDataSourceKey[] = "DBCON\\DBaseDlg";
constexpr const char* kCommands[] = { "DELETE", "INSERT", "SELECT", "UPDATE" };

// The list is flat: nesting shows only in a node's level and parent pointer, so `belongs` has to
// follow the parents itself. Null entries are passed over, and an empty list answers false.
bool HasChildOfLevel(DDBList& list, int level, const std::function<bool(const DBObject&)>& belongs)
{
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        auto* node = dynamic_cast<DBObject*>(list.GetNext(pos));
        if (node && node->m_nLevel == level && belongs(*node))
            return true;
    }
    return false;
}

} // namespace

BEGIN_MESSAGE_MAP(DBaseDlg, DDBModuleDialog)
    ON_WM_DESTROY()
    ON_BN_CLICKED(IDC_SOURCE_WIZARD, OnToWizard)
END_MESSAGE_MAP()

DBaseDlg::DBaseDlg(CWnd* pParent)
    : DDBModuleDialog(IDD_DATA_SOURCE, pParent)
    , m_btnHelp("databasequery")
{
}

void DBaseDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_DB_HELP, m_btnHelp);
    DDX_Control(pDX, IDC_SOURCE_DATABASES, m_cbDatabases);
    DDX_Control(pDX, IDC_SOURCE_COMMAND, m_cbQueryType);
    DDX_CBString(pDX, IDC_SOURCE_DATABASES, m_strDataSource);
    DDX_CBString(pDX, IDC_SOURCE_COMMAND, m_strQueryType);
}

// The base call comes first because its data exchange attaches the two boxes. They are still empty
// then and have no row to select, so ShowPresets selects from the preset texts once they are
// filled.
BOOL DBaseDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    RestoreDialogPosition(kDataSourceKey, m_hWnd);
    for (const char* command : kCommands)
        m_cbQueryType.AddString(command);
    FillDatabases();
    ShowPresets();
    return TRUE;
}

// Rows carry their node pointers as item data, so they must be refilled whenever the nodes are
// replaced. A null list leaves the box empty. m_pSelectedDB provisionally takes the first database
// in list order; OnOK sets the chosen one.
void DBaseDlg::FillDatabases()
{
    m_cbDatabases.ResetContent();
    m_pSelectedDB = nullptr;
    for (POSITION pos = m_pDBList ? m_pDBList->GetHeadPosition() : nullptr; pos;) {
        auto* node = dynamic_cast<DBObject*>(m_pDBList->GetNext(pos));
        if (!node || node->m_nLevel != DB_LEVEL_DATABASE)
            continue;
        const int index = m_cbDatabases.AddString(node->m_strName);
        m_cbDatabases.SetItemData(index, reinterpret_cast<DWORD_PTR>(node));
        if (!m_pSelectedDB)
            m_pSelectedDB = node;
    }
}

// A text that matches no row gives -1, which leaves the box without a selection, as when the
// wizard renamed the database. OnOK then refuses until a row is picked.
void DBaseDlg::ShowPresets()
{
    m_cbDatabases.SetCurSel(m_cbDatabases.FindStringExact(-1, m_strDataSource));
    m_cbQueryType.SetCurSel(m_cbQueryType.FindStringExact(-1, m_strQueryType));
}

void DBaseDlg::OnToWizard()
{
    if (!m_pDBList)
        return;
    // The texts shown now are the presets once the list comes back.
    UpdateData(TRUE);
    // The wizard edits a copy, so cancelling leaves the list and the pointers in the box as they
    // were.
    DDBList working;
    working.Copy(*m_pDBList);
    if (DQueryDialogs::Current().RunDatabaseWizard(working)) {
        DDB::ClearList(m_pDBList);
        m_pDBList->Copy(working);
        FillDatabases();
        ShowPresets();
    }
    // Whatever the outcome the owners name the list's own queries again.
    DDB::ValidateAfterCopy(m_pDBList);
    DDB::ClearList(&working);
}

void DBaseDlg::Refuse(UINT messageId)
{
    MessageBox(jvcgi32::g_module.String(messageId), nullptr, MB_OK | MB_ICONEXCLAMATION);
}

void DBaseDlg::OnOK()
{
    const int index = m_cbDatabases.GetCurSel();
    // A null m_pDBList has filled no rows and is turned away here, before the checks below
    // dereference it.
    if (m_cbDatabases.GetCount() == 0 || index < 0) {
        Refuse(IDS_DB_NO_DATABASE);
        return;
    }
    auto* database = reinterpret_cast<DBObject*>(m_cbDatabases.GetItemData(index));
    if (!HasChildOfLevel(
            *m_pDBList, DB_LEVEL_TABLE, [&](const DBObject& table) { return table.m_pParent == database; })) {
        Refuse(IDS_DB_NO_TABLES);
        return;
    }
    // The database is two parents up from a field: field Id in table Orders of database Shop
    // passes for Shop. One such field in one table is enough.
    if (!HasChildOfLevel(*m_pDBList, DB_LEVEL_FIELD, [&](const DBObject& field) {
            return field.m_pParent && field.m_pParent->m_pParent == database;
        })) {
        Refuse(IDS_DB_NO_FIELDS);
        return;
    }
    if (!UpdateData(TRUE))
        return;
    m_pSelectedDB = database;
    EndDialog(IDOK);
    DDB::ValidateAfterCopy(m_pDBList);
}

void DBaseDlg::OnDestroy()
{
    SaveDialogPosition(kDataSourceKey, m_hWnd);
    CDialog::OnDestroy();
}
