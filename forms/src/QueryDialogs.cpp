// The dialog seam's defaults and the one installed.
#include <jvcgi32/QueryDialogs.h>

#include "LibraryModule.h"
#include "QuerySheet.h"

#include <win32/MessageBox.h>

namespace {

DQueryDialogs g_defaultDialogs;
// Null means that g_defaultDialogs answers.
DQueryDialogs* g_installedDialogs = nullptr;

} // namespace

bool DQueryDialogs::RunDatabaseWizard(DDBList&)
{
    return false;
}

DQueryDataSource DQueryDialogs::ChooseDataSource(DDBList&, DBObject*, const CString&)
{
    return {};
}

bool DQueryDialogs::RunQuerySheet(
    const CString& caption, DQuery& query, DDBList& list, DBObject* database, DR_SQL* action)
{
    // The sheet works on the caller's query, list, database and action through plain pointers, so
    // they must outlive DoModal.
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

// The caller keeps ownership and must keep `dialogs` alive while it is installed. Passing the
// returned pointer back restores the earlier state, even when it is null, since null selects the
// defaults.
DQueryDialogs* DQueryDialogs::Install(DQueryDialogs* dialogs)
{
    DQueryDialogs* previous = g_installedDialogs;
    g_installedDialogs = dialogs;
    return previous;
}
