// The query-backed form action: its query's lifetime, the working copy of the database
// definitions and the undo steps of its edits. Its query wizard is in sheet/, its script in
// generate/.
#include <jvcgi32/DR_SQL.h>

#include "LibraryModule.h"
#include "database/NewQuery.h"
#include "QueryIds.h"

#include <jvword32/DUndo.h>

namespace {

// Removes and deletes every object of a working copy, then the copy.
void DestroyWorkList(DDBList* list)
{
    DDB::ClearList(list);
    delete list;
}

// An element of a query's SELECT or WHERE list taken out when its control was deleted. The
// step remembers the element's index at that time, so that undoing the action's steps last
// first puts every element back in its place, neighbours included.
template <class Element, DQueryElementList<Element> DQuery::*List>
class ElementUndoStep : public DUndoStep {
public:
    ElementUndoStep(DQuery* query, Element* element, INT_PTR index)
        : m_query(query)
        , m_element(element)
        , m_index(index)
    {
    }
    ~ElementUndoStep() override
    {
        if (m_done)
            delete m_element;
    }

    int DoUndo() override
    {
        DQueryElementList<Element>& list = m_query->*List;
        if (POSITION at = list.FindIndex(m_index))
            list.InsertBefore(at, m_element);
        else
            list.AddTail(m_element);
        m_done = 0;
        return 1;
    }
    int DoRedo() override
    {
        DQueryElementList<Element>& list = m_query->*List;
        if (POSITION at = list.Find(m_element))
            list.RemoveAt(at);
        m_done = 1;
        return 1;
    }

private:
    DQuery* m_query;
    Element* m_element;
    INT_PTR m_index;
};

using ValueUndoStep = ElementUndoStep<DQueryColumn, &DQuery::m_Select>;
using ConditionUndoStep = ElementUndoStep<DQueryCondition, &DQuery::m_Where>;

// The database definitions before (done) or after (undone) a confirmed query edit: the list
// that is not the document's current one, which the step owns.
class DBListUndoStep : public DUndoStep {
public:
    explicit DBListUndoStep(DDBList* list)
        : m_list(list)
    {
    }
    ~DBListUndoStep() override { DestroyWorkList(m_list); }

    int DoUndo() override
    {
        Swap();
        m_done = 0;
        return 1;
    }
    int DoRedo() override
    {
        Swap();
        m_done = 1;
        return 1;
    }

private:
    void Swap()
    {
        std::swap(m_list, DDB::pDDBList);
        DDB::ValidateAfterCopy(DDB::pDDBList);
    }

    DDBList* m_list;
};

// Removes from `list` the elements `isBound` picks, each recorded as a step of `undo`.
template <class Step, class Element, class IsBound>
bool RemoveBound(DQuery& query, DQueryElementList<Element>& list, DUndoState& undo, IsBound isBound)
{
    bool removed = false;
    INT_PTR index = 0;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        POSITION at = pos;
        Element* element = list.GetNext(pos);
        if (!isBound(*element)) {
            ++index;
            continue;
        }
        list.RemoveAt(at);
        undo.Add(new Step(&query, element, index));
        removed = true;
    }
    return removed;
}

} // namespace

DR_SQL::DR_SQL()
    : m_pWorkList(DDB::pDDBList)
{
}

DR_SQL::DR_SQL(const DR_SQL& other)
    : DQueryOwner()
    , m_pWorkList(DDB::pDDBList)
{
    CopyQueryOf(other);
}

DR_SQL::DR_SQL(const DR_SQL* other)
    : m_pWorkList(DDB::pDDBList)
{
    if (other)
        CopyQueryOf(*other);
}

DR_SQL::~DR_SQL()
{
    OnDialogCancel();
    DropQuery();
}

DR_SQL& DR_SQL::operator=(const DR_SQL& other)
{
    if (this == &other)
        return *this;
    m_pFormFields = other.m_pFormFields;
    DropQuery();
    CopyQueryOf(other);
    return *this;
}

void DR_SQL::CopyQueryOf(const DR_SQL& other)
{
    m_pDatabase = nullptr;
    m_pCurrentDB = nullptr;
    if (!other.m_pQuery || !other.m_pQuery->m_pDatabase)
        return;
    // The copy's query gets a name of its own: two queries of one name in one database could
    // not be told apart.
    DQuery* query = MakeQuery(other.m_pQuery->m_pDatabase);
    query->CopySettings(*other.m_pQuery);
    query->AssignContent(*other.m_pQuery);
}

DQuery* DR_SQL::MakeQuery(DBObject* database)
{
    m_pCurrentDB = database;
    CString name;
    GetNewName(&name);
    DQuery* query = InitQObject(name);
    m_pDatabase = m_pCurrentDB;
    m_pQuery = query;
    if (query)
        query->m_pOwner = this;
    return query;
}

void DR_SQL::DropQuery()
{
    DQuery* query = m_pQuery;
    DBObject* recorded = m_pDatabase;
    m_pQuery = nullptr;
    m_pDatabase = nullptr;
    if (!query)
        return;
    // Whichever list holds the query lets go of it before it is deleted.
    for (DBObject* database : { query->m_pDatabase, recorded })
        if (database)
            if (POSITION pos = database->m_Queries.Find(query))
                database->m_Queries.RemoveAt(pos);
    delete query;
}

void DR_SQL::Relink(DBObject* database, DQuery* query)
{
    DQueryOwner::Relink(database, query);
    if (database)
        m_pCurrentDB = database;
}

DQuery* DR_SQL::InitQObject(CString name)
{
    return NewQueryOf(m_pCurrentDB, name);
}

int DR_SQL::AlreadyInUse(CString& name, int)
{
    for (POSITION pos = m_pCurrentDB ? m_pCurrentDB->m_Queries.GetHeadPosition() : nullptr; pos;) {
        const DQuery* query = dynamic_cast<DQuery*>(m_pCurrentDB->m_Queries.GetNext(pos));
        if (query && query->m_strQueryName == name)
            return 1;
    }
    return 0;
}

void DR_SQL::GetNewName(CString* out)
{
    if (!out || !m_pCurrentDB)
        return;
    const INT_PTR count = m_pCurrentDB->m_Queries.GetCount();
    for (INT_PTR n = 1; n <= count + 1; ++n) {
        out->Format("NewQuery_%d", static_cast<int>(n));
        if (!AlreadyInUse(*out, 0))
            return;
    }
}

int DR_SQL::Open(DRIFF& riff)
{
    auto* query = new DQuery;
    query->m_pOwner = this;
    // Blocks without a command hold no query: the object stays without one.
    if (!query->Open(riff) || query->m_strCommand.IsEmpty()) {
        if (query->m_pDatabase)
            if (POSITION pos = query->m_pDatabase->m_Queries.Find(query))
                query->m_pDatabase->m_Queries.RemoveAt(pos);
        query->m_pOwner = nullptr;
        delete query;
        m_pDatabase = m_pCurrentDB = nullptr;
        return 0;
    }
    DropQuery();
    m_pQuery = query;
    m_pDatabase = m_pCurrentDB = query->m_pDatabase;
    return 1;
}

int DR_SQL::Save(DRIFF& riff, int flag)
{
    return m_pQuery ? m_pQuery->Save(riff, flag) : 1;
}

int DR_SQL::OnDeleteControl(unsigned long id, UNDO_MODE mode, void** out)
{
    if (mode == 0 || mode == 1)
        return 0;
    DUndoState undo(mode, out, GetUndoTitle());
    bool removed = false;
    if (m_pQuery) {
        removed |= RemoveBound<ValueUndoStep>(
            *m_pQuery, m_pQuery->m_Select, undo, [id](const DQueryColumn& column) {
                return column.m_nValueKind == DQ_OPERAND_CONTROL && column.m_nControlID == id;
            });
        removed |= RemoveBound<ConditionUndoStep>(
            *m_pQuery, m_pQuery->m_Where, undo, [id](const DQueryCondition& condition) {
                return condition.m_nOperandKind == DQ_OPERAND_CONTROL
                    && (condition.m_nControlID1 == id || condition.m_nControlID2 == id);
            });
    }
    undo.Exit(nullptr, removed ? 1 : 0);
    return 1;
}

void DR_SQL::BackUp()
{
    if (m_ownsWorkList || !DDB::pDDBList)
        return; // a copy is being edited already
    m_pWorkList = new DDBList;
    m_ownsWorkList = true;
    m_pWorkList->Copy(*DDB::pDDBList);
    DDB::ValidateAfterCopy(m_pWorkList);
}

void DR_SQL::OnDialogCancel()
{
    if (!m_ownsWorkList) {
        m_pWorkList = DDB::pDDBList;
        return;
    }
    DestroyWorkList(m_pWorkList);
    m_ownsWorkList = false;
    m_pWorkList = DDB::pDDBList;
    DDB::ValidateAfterCopy(DDB::pDDBList);
}

void DR_SQL::OnDialogOk(UNDO_MODE mode, void** out)
{
    if (!m_ownsWorkList)
        return; // nothing was backed up: there is no edit to install
    DUndoState undo(mode, out, GetUndoTitle());
    auto* step = new DBListUndoStep(DDB::pDDBList);
    DDB::pDDBList = m_pWorkList;
    // The document holds the copy now; undo swaps lists under it, so it is ours no longer.
    m_ownsWorkList = false;
    DDB::ValidateAfterCopy(DDB::pDDBList);
    undo.Add(step);
    undo.Exit(nullptr, 1);
}

CString DR_SQL::GetUndoTitle()
{
    return jvcgi32::g_module.String(IDS_SQL_UNDO);
}
