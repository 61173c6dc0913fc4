// The dialog seam's defaults and the one installed: the Database Wizard and the data-source
// dialog are the real ones; the query sheet answers Cancel until it is installed.
#include <jvcgi32/QueryDialogs.h>

#include <jvcgi32/DatabaseDialogs.h>
#include <jvcgi32/DatabaseWizard.h>

#include "LibraryModule.h"
#include "QuerySheet.h"

#include <win32/MessageBox.h>

namespace {

DQueryDialogs g_defaultDialogs;
DQueryDialogs* g_installedDialogs = nullptr;

// Moves the nodes and queries of `from` to the end of `to`; their links stay as they are.
void MoveObjects(DDBList& from, DDBList& to)
{
    while (!from.IsEmpty())
        to.AddTail(from.RemoveHead());
}

} // namespace

bool DQueryDialogs::RunDatabaseWizard(DDBList& working)
{
    const auto resources = jvcgi32::g_module.UseResources();
    DDBWizard wizard;
    MoveObjects(working, wizard.m_DBList);
    const bool ok = wizard.DoModal() == IDOK;
    MoveObjects(wizard.m_DBList, working);
    return ok;
}

DQueryDataSource DQueryDialogs::ChooseDataSource(DDBList& list, DBObject* database, const CString& command)
{
    const auto resources = jvcgi32::g_module.UseResources();
    DBaseDlg dialog;
    dialog.m_pDBList = &list;
    dialog.m_strDataSource = database ? database->m_strName : CString();
    dialog.m_strQueryType = command;
    DQueryDataSource choice;
    choice.ok = dialog.DoModal() == IDOK;
    if (choice.ok) {
        choice.database = dialog.m_pSelectedDB;
        choice.command = dialog.m_strQueryType;
    }
    return choice;
}

bool DQueryDialogs::RunQuerySheet(
    const CString& caption, DQuery& query, DDBList& list, DBObject* database, DR_SQL* action)
{
    DQueryPropertySheet sheet(caption, query.m_strCommand);
    sheet.m_pQuery = &query;
    sheet.m_pDatabase = database;
    sheet.m_pDBList = &list;
    sheet.m_pSQL = action;
    return sheet.DoModal() == IDOK;
}

void DQueryDialogs::ShowMessage(UINT, const CString& text)
{
    MessageBoxA(nullptr, text, nullptr, MB_OK);
}

DQueryDialogs& DQueryDialogs::Current()
{
    return g_installedDialogs ? *g_installedDialogs : g_defaultDialogs;
}

DQueryDialogs* DQueryDialogs::Install(DQueryDialogs* dialogs)
{
    DQueryDialogs* previous = g_installedDialogs;
    g_installedDialogs = dialogs;
    return previous;
}
