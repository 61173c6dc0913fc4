// The query wizard of a form's query action: the data-source dialog, then the query sheet on the
// action's query (made new, or replaced when the database or the command changed).
#include <jvcgi32/DR_SQL.h>
#include <jvcgi32/QueryDialogs.h>

#include "LibraryModule.h"
#include "QueryIds.h"

void DR_SQL::QueryWizard()
{
    DQueryDialogs& dialogs = DQueryDialogs::Current();
    DDBList* working = m_ownsWorkList ? m_pWorkList : DDB::pDDBList;
    if (!working)
        return;
    DDBList& list = *working;
    DQueryDataSource choice = dialogs.ChooseDataSource(list, m_pQuery ? m_pQuery->m_pDatabase : nullptr,
        m_pQuery ? m_pQuery->m_strCommand : CString("SELECT"));
    if (!choice.ok)
        return;
    if (!choice.database) {
        dialogs.ShowMessage(IDS_SQL_NO_SOURCE, jvcgi32::g_module.String(IDS_SQL_NO_SOURCE));
        return;
    }
    bool isNew = false;
    if (!m_pQuery) {
        isNew = MakeQuery(choice.database) != nullptr;
    } else {
        m_pCurrentDB = m_pQuery->m_pDatabase;
        if (m_pQuery->m_pDatabase != choice.database || m_pQuery->m_strCommand != choice.command) {
            DropQuery();
            dialogs.ShowMessage(IDS_SQL_QUERY_REPLACED, jvcgi32::g_module.String(IDS_SQL_QUERY_REPLACED));
            MakeQuery(choice.database);
        }
    }
    if (!m_pQuery)
        return;
    m_pQuery->m_strCommand = choice.command;
    if (!dialogs.RunQuerySheet("Query Properties", *m_pQuery, list, choice.database, this) && isNew)
        DropQuery();
}
