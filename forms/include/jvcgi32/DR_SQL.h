// DR_SQL: the action of a form whose submission runs a database query. It owns the query,
// runs the query wizard over a working copy of the database definitions that OK installs as
// one undoable step, keeps the query in step with the form's fields, and stores the query.
#pragma once

#include <jvcgi32/DDB.h>
#include <jvcgi32/DQuery.h>

#include <classlib/File.h>
#include <jvword32/Types.h>

class JVCGI32_API DR_SQL : public DQueryOwner {
public:
    DR_SQL();
    // A new query of its own on the source's database, with the source query's content.
    DR_SQL(const DR_SQL& other);
    explicit DR_SQL(const DR_SQL* other);
    ~DR_SQL() override;
    // Lets go of its own query and copies the other's as the copy constructor does.
    DR_SQL& operator=(const DR_SQL& other);

    void CorrectAfterCopy() { }
    // The data-source dialog, then the query sheet on the chosen database and command.
    void QueryWizard();
    DQuery* InitQObject(CString name);
    int AlreadyInUse(CString& name, int unused);
    void GetNewName(CString* out);

    // Reads a query of its own from the current block level; 0 when no query could be read.
    int Open(DRIFF& riff);
    // Writes the query; 1 without one, else the query's result.
    int Save(DRIFF& riff, int flag);
    static void ValidateAfterCopy(DDBList* list) { DDB::ValidateAfterCopy(list); }
    // Writes the query's Perl CGI script into `file`, for the form on the page at `pageURL`;
    // nothing without a query.
    void Generate(CFile* file, CString& pageURL, CString& unused);

    // Drops the columns and conditions fed by the deleted form control `id`, as one action.
    int OnDeleteControl(unsigned long id, UNDO_MODE mode, void** out);
    // The editing protocol: BackUp, QueryWizard, then OnDialogOk or OnDialogCancel.
    void BackUp();
    void OnDialogCancel();
    void OnDialogOk(UNDO_MODE mode, void** out);

    void Attach() { m_bAttached = 1; }
    void Detach() { m_bAttached = 0; }
    void Detach(UNDO_MODE, void**) { m_bAttached = 0; }
    int IsAttached() const override { return m_bAttached; }
    void Relink(DBObject* database, DQuery* query) override;

    // The name of the actions this object records.
    static CString GetUndoTitle();

    DBObject* m_pCurrentDB = nullptr;
    // The form's CArray<DR_FrmFldPrp*, DR_FrmFldPrp*>*, set by the host.
    void* m_pFormFields = nullptr;
    DDBList* m_pWorkList = nullptr;
    int m_bAttached = 0;

private:
    // Whether m_pWorkList is a copy made by BackUp that OK or Cancel has not settled yet.
    bool m_ownsWorkList = false;

    void CopyQueryOf(const DR_SQL& other);
    // Removes the object's query from its database and deletes it.
    void DropQuery();
    DQuery* MakeQuery(DBObject* database);
};
