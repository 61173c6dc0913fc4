// The dialogs that edit database definitions and queries, reached through one seam: by default
// the Database Wizard, the data-source dialog and the query sheet run, and messages go to a
// message box; tests may install a double that answers as scripted.
#pragma once

#include <jvcgi32/Export.h>

#include <classlib/String.h>

class DBObject;
class DDBList;
class DQuery;
class DR_SQL;

// What the data-source dialog answers: OK or Cancel, the database chosen (null for none) and
// the command chosen.
struct DQueryDataSource {
    bool ok = false;
    DBObject* database = nullptr;
    CString command;
};

class JVCGI32_API DQueryDialogs {
public:
    DQueryDialogs() = default;
    DQueryDialogs(const DQueryDialogs&) = delete;
    DQueryDialogs& operator=(const DQueryDialogs&) = delete;
    virtual ~DQueryDialogs() = default;

    // The Database Wizard over a working copy of the definitions; true on OK.
    virtual bool RunDatabaseWizard(DDBList& working);
    // "Choose Data Source for New Query": the list offered, the database and command preselected.
    virtual DQueryDataSource ChooseDataSource(DDBList& list, DBObject* database, const CString& command);
    // The query property sheet on `query` of `database`, opened by the form action `action`
    // (null when none: the form's fields are then not offered); true on OK.
    virtual bool RunQuerySheet(
        const CString& caption, DQuery& query, DDBList& list, DBObject* database, DR_SQL* action);
    // A message box with an OK button showing the library's string `id`.
    virtual void ShowMessage(UINT id, const CString& text);

    // The dialogs in use; never null.
    static DQueryDialogs& Current();
    // Installs `dialogs` (not owned) and answers the previous ones; null restores the defaults.
    static DQueryDialogs* Install(DQueryDialogs* dialogs);
};
