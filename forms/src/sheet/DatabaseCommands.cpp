// The commands of the document's definitions that open dialogs, through the dialog seam: the
// Database Wizard over a copy of the definitions, and the test path over the data-source dialog
// and the query sheet.
#include <jvcgi32/DDB.h>
#include <jvcgi32/DQuery.h>
#include <jvcgi32/QueryDialogs.h>

#include "LibraryModule.h"
#include "QueryIds.h"

// Answers 1 when the definitions were replaced and 0 when the wizard was cancelled, which leaves
// pDDBList pointing to the same list.
int DDB::EditDB()
{
    auto resources = jvcgi32::g_module.UseResources();
    DDBList working;
    working.Copy(*pDDBList);
    const bool confirmed = DQueryDialogs::Current().RunDatabaseWizard(working);
    if (confirmed) {
        auto* edited = new DDBList;
        edited->Copy(working);
        // OnDestroy runs while pDDBList still points to the old list, so the new one is filled
        // beforehand and put in place only after the old one is deleted.
        OnDestroy();
        delete pDDBList;
        pDDBList = edited;
    }
    ClearList(&working);
    ValidateAfterCopy(pDDBList);
    return confirmed ? 1 : 0;
}

void DDB::MainWnd()
{
    if (!DQueryOwner::IsLive(m_pQueryLink) || !pDDBList)
        return;
    DQueryOwner& link = *m_pQueryLink;
    DQueryDialogs& dialogs = DQueryDialogs::Current();
    // Noted before makeQuery sets the link, because a cancelled sheet takes back only a query made
    // for a link that had none.
    const bool hadQuery = link.m_pQuery != nullptr;
    DQueryDataSource choice = dialogs.ChooseDataSource(
        *pDDBList, link.m_pDatabase, hadQuery ? link.m_pQuery->m_strCommand : "SELECT");
    if (!choice.ok)
        return;
    if (!choice.database) {
        dialogs.ShowMessage(IDS_DDB_NO_SOURCE, jvcgi32::g_module.String(IDS_DDB_NO_SOURCE));
        return;
    }
    auto makeQuery = [&] {
        m_pCurrentDB = choice.database;
        CString name;
        GetNewName(&name);
        DQuery* query = InitQObject(name);
        link.m_pDatabase = m_pCurrentDB;
        link.m_pQuery = query;
        query->m_pOwner = &link;
    };
    // The same database and command keep the existing query with its settings; a change in either
    // replaces it. A SELECT on Shop reopened as UPDATE on Shop is deleted and made anew.
    if (!hadQuery) {
        makeQuery();
    } else if (link.m_pQuery->m_pDatabase == choice.database
        && link.m_pQuery->m_strCommand == choice.command) {
        m_pCurrentDB = link.m_pQuery->m_pDatabase;
    } else {
        DelQObject(link.m_pQuery);
        link.m_pQuery = nullptr;
        dialogs.ShowMessage(IDS_DDB_QUERY_REPLACED, jvcgi32::g_module.String(IDS_DDB_QUERY_REPLACED));
        makeQuery();
    }
    DQuery& query = *link.m_pQuery;
    query.m_strCommand = choice.command;
    CString caption = "Property sheet for query - " + query.m_strQueryName + "datasource" + "["
        + choice.database->m_strName + "]";
    if (dialogs.RunQuerySheet(caption, query, *pDDBList, choice.database, nullptr)) {
        dialogs.ShowMessage(0, query.BuildWhereText());
    } else if (!hadQuery) {
        // The link's pointers are cleared along with the query, so it looks as if none had been
        // made and the next call starts with SELECT again.
        DelQObject(&query);
        link.m_pDatabase = nullptr;
        link.m_pQuery = nullptr;
    }
}
