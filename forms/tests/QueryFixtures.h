// A small set of database definitions and queries shared by the database and query tests: the
// database Shop with tables Items (Name VarChar, Price Integer, InStock Boolean) and Orders
// (Qty Integer), built into DDB::pDDBList by a DDB of the test's own.
#pragma once

#include <jvcgi32/DDB.h>
#include <jvcgi32/DQuery.h>
#include <jvcgi32/QueryDialogs.h>

#include <classlib/Archive.h>
#include <classlib/MemFile.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace querytest {

// Appends the node at the tail and keeps no hold on it beyond the pointer returned. The order of
// the calls is therefore the order of the list.
inline DBObject* AddNode(
    DDBList& list, int level, const char* name, DBObject* parent, int type = DB_TYPE_INTEGER)
{
    auto* node = new DBObject;
    node->m_nLevel = level;
    node->m_strName = name;
    node->m_pParent = parent;
    node->m_nDataType = type;
    list.AddTail(node);
    return node;
}

// Pointers into the list and nothing owned, so a member is good only while its node is still
// there.
struct Shop {
    DBObject* db;
    DBObject* items;
    DBObject* name;
    DBObject* price;
    DBObject* inStock;
    DBObject* orders;
    DBObject* qty;
};

// A parent must exist before its children, since they store its address. The nodes end up as
// database, table, its fields, next table, its fields, with the database at the head, where tests
// look for it.
inline Shop BuildShop(DDBList& list, const char* dbName = "Shop")
{
    Shop s {};
    s.db = AddNode(list, DB_LEVEL_DATABASE, dbName, nullptr);
    s.items = AddNode(list, DB_LEVEL_TABLE, "Items", s.db);
    s.name = AddNode(list, DB_LEVEL_FIELD, "Name", s.items, DB_TYPE_VARCHAR);
    s.price = AddNode(list, DB_LEVEL_FIELD, "Price", s.items, DB_TYPE_INTEGER);
    s.inStock = AddNode(list, DB_LEVEL_FIELD, "InStock", s.items, DB_TYPE_BOOLEAN);
    s.orders = AddNode(list, DB_LEVEL_TABLE, "Orders", s.db);
    s.qty = AddNode(list, DB_LEVEL_FIELD, "Qty", s.orders);
    return s;
}

// A condition on `field` with the operator text and operands given.
inline DQueryCondition* AddCondition(DQuery& query, DBObject* field, const char* op, int operandKind,
    const char* first, const char* second = "", int depth = 1)
{
    // Field and table are set before the names are taken from them. The table element is only
    // looked up in m_From: no table is added and no use count goes up, so a test that needs the
    // element there adds columns first.
    auto* c = new DQueryCondition;
    c->m_nItemKind = DQ_ITEM_CONDITION;
    c->m_pField = field;
    c->m_pTable = field->m_pParent;
    c->TakeNamesFromNodes();
    c->m_pTableElement = query.FindTableElement(field->m_pParent);
    c->m_strOperator = op;
    c->m_nOperandKind = operandKind;
    c->m_strOperand1 = first;
    c->m_strOperand2 = second;
    c->m_nDepth = depth;
    query.m_Where.AddTail(c);
    return c;
}

// A logic node has no field or operands. The list is flat, and its tree comes from order and
// depth: the nodes after this one that are one level deeper are its children.
inline DQueryCondition* AddLogic(DQuery& query, int logic, int depth)
{
    auto* c = new DQueryCondition;
    c->m_nItemKind = DQ_ITEM_LOGIC;
    c->m_nLogic = logic;
    c->m_nDepth = depth;
    query.m_Where.AddTail(c);
    return c;
}

// Columns added through a working set and moved into the query, as the query sheet does.
inline void AddColumns(DQuery& query, const std::vector<DBObject*>& fields)
{
    DQueryWorkSet set;
    // Tables go first so that the loaded columns can be pointed at the working set's table
    // elements instead of the query's.
    set.LoadList(set.m_Tables, query.m_From);
    set.LoadList(set.m_Columns, query.m_Select);
    for (DBObject* field : fields)
        set.AddColumn("", field);
    // The working set already holds copies of the old elements, so the query's lists are emptied
    // before the move. Otherwise the earlier columns would be there twice. A field the query
    // already has is skipped without notice.
    query.m_From.DeleteAll();
    query.m_Select.DeleteAll();
    DQueryWorkSet::MoveList(query.m_From, set.m_Tables);
    DQueryWorkSet::MoveList(query.m_Select, set.m_Columns);
}

// A dialog double: each dialog answers from its script and records what it was asked.
class ScriptedDialogs : public DQueryDialogs {
public:
    // Installing hands back the dialogs in place before, and the destructor restores them. Doubles
    // that overlap must therefore end in the reverse order of their creation.
    ScriptedDialogs() { m_previous = Install(this); }
    ~ScriptedDialogs() override { Install(m_previous); }

    // The edit runs whatever the result will be, so a test can change the working list and then
    // cancel. RunQuerySheet does the same with its query.
    bool RunDatabaseWizard(DDBList& working) override
    {
        ++wizardRuns;
        if (editWorking)
            editWorking(working);
        return wizardOk;
    }
    DQueryDataSource ChooseDataSource(DDBList&, DBObject* database, const CString& command) override
    {
        offeredDatabase = database;
        offeredCommand = std::string(command);
        return source;
    }
    bool RunQuerySheet(const CString& caption, DQuery& query, DDBList&, DBObject*, DR_SQL*) override
    {
        sheetCaption = std::string(caption);
        if (editQuery)
            editQuery(query);
        return sheetOk;
    }
    void ShowMessage(UINT id, const CString& text) override
    {
        // Id and text are added together, so the same index in both vectors belongs to one
        // message.
        messageIds.push_back(id);
        messages.emplace_back(text);
    }

    // With false as the default, a wizard or sheet that a test has not scripted behaves as if it
    // were cancelled.
    bool wizardOk = false;
    int wizardRuns = 0;
    std::function<void(DDBList&)> editWorking;
    DQueryDataSource source;
    DBObject* offeredDatabase = nullptr;
    std::string offeredCommand;
    bool sheetOk = false;
    std::string sheetCaption;
    std::function<void(DQuery&)> editQuery;
    std::vector<UINT> messageIds;
    std::vector<std::string> messages;

private:
    DQueryDialogs* m_previous = nullptr;
};

using ArchiveBytes = std::vector<BYTE>;

inline ArchiveBytes StoreArchive(const std::function<void(CArchive&)>& body)
{
    CMemFile file;
    {
        // The archive buffers its output, so it must be closed before the length of the file is
        // taken. The block also ends it before the file is read.
        CArchive ar(&file, CArchive::store);
        body(ar);
        ar.Close();
    }
    ArchiveBytes bytes(static_cast<size_t>(file.GetLength()));
    // Writing left the position at the end, and reading from there would give no bytes.
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

inline void LoadArchive(const ArchiveBytes& bytes, const std::function<void(CArchive&)>& body)
{
    // The memory file works directly on the buffer it is given and needs it writable. The copy
    // keeps the caller's bytes unchanged for another load, and being declared first it outlives
    // both the file and the archive.
    ArchiveBytes copy = bytes;
    CMemFile file(copy.data(), static_cast<UINT>(copy.size()));
    CArchive ar(&file, CArchive::load);
    body(ar);
}

} // namespace querytest
