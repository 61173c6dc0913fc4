// The document's database definitions: the list of nodes, its deep copy, its blocks and the
// queries of the current database. The commands that open dialogs are in
// sheet/DatabaseCommands.cpp.
#include <jvcgi32/DDB.h>
#include <jvcgi32/DQuery.h>

#include "DBNameIndex.h"
#include "NewQuery.h"

#include <chunkio32/BlockList.h>
#include <classlib/Archive.h>
#include <pravane/kernel/Corruption.h>

#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>

IMPLEMENT_DYNCREATE(DDB, CCmdTarget)

BEGIN_MESSAGE_MAP(DDB, CCmdTarget)
END_MESSAGE_MAP()

DDBList* DDB::pDDBList = nullptr;

namespace {

// Objects of the archive being read that a list holds already. An archive may name one object
// twice; a second owner would delete it twice.
std::unordered_set<const CObject*>* g_claimedObjects = nullptr;

DBObject* AsNode(CObject* object)
{
    return dynamic_cast<DBObject*>(object);
}
DQuery* AsQuery(CObject* object)
{
    return dynamic_cast<DQuery*>(object);
}

template <class Visit>
void ForEachQuery(DDBList& list, Visit visit)
{
    for (POSITION pos = list.GetHeadPosition(); pos;)
        if (DQuery* query = AsQuery(list.GetNext(pos)))
            visit(*query);
}

// Deletes every node of the list (and so their queries) and the list itself.
void DestroyList(DDBList* list)
{
    if (!list)
        return;
    while (!list->IsEmpty())
        delete list->RemoveHead();
    delete list;
}

} // namespace

static std::unordered_set<const CObject*>& ObjectsBeingRead()
{
    static std::unordered_set<const CObject*> objects;
    return objects;
}

void DDBList::MarkBeingRead(const CObject* object, bool reading)
{
    if (reading)
        ObjectsBeingRead().insert(object);
    else
        ObjectsBeingRead().erase(object);
}

void DDBList::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        CObList::Serialize(ar);
        return;
    }
    std::unordered_set<const CObject*> claimed;
    const bool outermost = !g_claimedObjects;
    if (outermost)
        g_claimedObjects = &claimed;
    struct Release {
        bool outermost;
        ~Release()
        {
            if (outermost)
                g_claimedObjects = nullptr;
        }
    } release { outermost };
    // Objects already in the list stay as they are; only those read now are checked.
    const INT_PTR before = GetCount();
    CObList::Serialize(ar);
    POSITION pos = GetHeadPosition();
    for (INT_PTR i = 0; i < before && pos; ++i)
        GetNext(pos);
    while (pos) {
        POSITION at = pos;
        CObject* object = GetNext(pos);
        // An object whose own reading is under way belongs to the list that reads it.
        if (ObjectsBeingRead().count(object)) {
            RemoveAt(at);
            continue;
        }
        const bool isNodeOrQuery = AsNode(object) || AsQuery(object);
        if (object && isNodeOrQuery && g_claimedObjects->insert(object).second)
            continue;
        RemoveAt(at);
        // Something of another class read only for this list is ours to delete.
        if (object && !isNodeOrQuery && g_claimedObjects->insert(object).second)
            delete object;
    }
}

static std::unordered_set<const DQueryOwner*>& LiveOwners()
{
    static std::unordered_set<const DQueryOwner*> owners;
    return owners;
}

DQueryOwner::DQueryOwner()
{
    LiveOwners().insert(this);
}

DQueryOwner::DQueryOwner(const DQueryOwner& other)
    : m_pDatabase(other.m_pDatabase)
    , m_pQuery(other.m_pQuery)
{
    LiveOwners().insert(this);
}

DQueryOwner::~DQueryOwner()
{
    LiveOwners().erase(this);
}

bool DQueryOwner::IsLive(const DQueryOwner* owner)
{
    return owner && LiveOwners().count(owner);
}

DDBList& DDBList::Copy(const DDBList& src)
{
    return Copy(src, DBCopyPart::Alone);
}

DDBList& DDBList::Copy(const DDBList& src, DBCopyPart part)
{
    // The copies made so far, by source node: a copied table or field hangs under the copy of
    // its parent.
    std::unordered_map<const DBObject*, DBObject*> copies;
    copies.reserve(static_cast<size_t>(src.GetCount()));
    auto copyOf = [&copies](const DBObject* source) -> DBObject* {
        auto found = copies.find(source);
        return found == copies.end() ? nullptr : found->second;
    };
    const POSITION before = GetTailPosition();
    // The copied databases' queries follow the copied tables and fields, found by name in one
    // index of this list (the last node of a name wins, as linking node by node did). The copies
    // join it as they are made, while they are at hand.
    std::optional<jvcgi32::DBNameIndex> index;
    if (part == DBCopyPart::Alone)
        index.emplace(this);
    for (POSITION pos = src.GetHeadPosition(); pos;) {
        CObject* object = src.GetNext(pos);
        // A copy is the list's once it is in the list; until then a throw deletes it.
        if (const DBObject* node = AsNode(object)) {
            auto copy = std::make_unique<DBObject>();
            if (node->m_nLevel != DB_LEVEL_DATABASE && node->m_pParent)
                copy->m_pParent = copyOf(node->m_pParent);
            copy->CopyFrom(*node, DBCopyPart::OfListCopy);
            AddTail(copy.get());
            DBObject* added = copy.release();
            copies[node] = added;
            if (index)
                index->Add(added);
        } else if (const DQuery* query = AsQuery(object)) {
            auto copy = std::make_unique<DQuery>();
            copy->CopyFrom(*query);
            AddTail(copy.get());
            copy.release();
        }
    }
    if (index && !copies.empty()) {
        auto find
            = [&index](const std::string& path, int level) { return index->FindPath(path.c_str(), level); };
        POSITION pos = before;
        if (pos)
            GetNext(pos);
        else
            pos = GetHeadPosition();
        while (pos)
            if (DBObject* node = AsNode(GetNext(pos)); node && node->m_nLevel == DB_LEVEL_DATABASE)
                ForEachQuery(node->m_Queries, [&](DQuery& query) { query.RelinkAll(find); });
    }
    return *this;
}

DBObject* DDBList::FindCopy(DBObject* srcParent, int level)
{
    if (!srcParent)
        return nullptr;
    DBObject* database
        = level == DB_LEVEL_TABLE ? FindCopy(srcParent->m_pParent, DB_LEVEL_DATABASE) : nullptr;
    for (POSITION pos = GetHeadPosition(); pos;) {
        DBObject* node = AsNode(GetNext(pos));
        if (node && node->m_nLevel == level && node->m_strName == srcParent->m_strName
            && (level == DB_LEVEL_DATABASE || node->m_pParent == database))
            return node;
    }
    return nullptr;
}

void DDBList::RelinkTable(DBObject* table)
{
    ForEachQuery(*this, [&](DQuery& query) { query.RelinkTable(table); });
}

void DDBList::RelinkField(DBObject* field)
{
    ForEachQuery(*this, [&](DQuery& query) { query.RelinkField(field); });
}

void DDBList::DropNode(DBObject* node)
{
    ForEachQuery(*this, [&](DQuery& query) { query.DropNode(node); });
}

int DDBList::IsNodeUsed(DBObject* node)
{
    // Every attached query counts: a node the second query uses is as much in use.
    int used = 0;
    ForEachQuery(*this, [&](DQuery& query) {
        if (!used && query.m_pOwner && query.m_pOwner->IsAttached())
            used = query.IsNodeUsed(node);
    });
    return used;
}

DBObject* DDBList::FindByName(const char* name, int level)
{
    for (POSITION pos = GetHeadPosition(); name && pos;) {
        DBObject* node = AsNode(GetNext(pos));
        if (node && node->m_nLevel == level && node->m_strName == name)
            return node;
    }
    return nullptr;
}

DDB::DDB()
{
    // One DDB serves the process: the definitions of an earlier one are released.
    DestroyList(pDDBList);
    pDDBList = new DDBList;
}

DDB::~DDB()
{
    if (pDDBList) {
        OnDestroy();
        delete pDDBList;
        pDDBList = nullptr;
    }
}

int DDB::Save(DRIFF& riff, int flag)
{
    int result = 1;
    for (POSITION pos = pDDBList ? pDDBList->GetHeadPosition() : nullptr; pos;) {
        DBObject* node = AsNode(pDDBList->GetNext(pos));
        if (!node)
            continue;
        if (riff.OpenNewBlock("DBOb", MMIO_CREATELIST) != 0) {
            result = 0;
            continue;
        }
        result = node->Save(riff, flag);
        if (riff.CloseBlock() != 0)
            result = 0;
    }
    return result;
}

int DDB::Open(DRIFF& riff)
{
    if (!pDDBList)
        pDDBList = new DDBList;
    // Each node's parent is found in an index of the nodes read so far.
    jvcgi32::DBNameIndex index(pDDBList);
    const DWORD nodeID = riff.GetBlockID("DBOb");
    // The answer stays 1 whatever was met, as callers expect; damage goes to the corruption report.
    // Blocks of other kinds are passed over; the walk reports a node it cannot step to.
    chunkio::BlockList members(riff);
    while (members.Next()) {
        if (members.Kind() == BIO_DATA && chunkio::HoldsListType(riff, "DBOb")) {
            kernel::ReportCorrupt("a database node's list header is damaged", __FILE__, __LINE__);
            continue;
        }
        if (members.Kind() != BIO_LIST || members.Id() != nodeID)
            continue;
        if (!chunkio::ChildrenWhole(riff))
            kernel::ReportCorrupt("a database node's blocks do not fill it", __FILE__, __LINE__);
        auto* node = new DBObject;
        node->Open(riff, &index);
        pDDBList->AddTail(node);
        index.Added(node);
    }
    index.KeepAsCached();
    return 1;
}

DQuery* DDB::InitQObject(CString name)
{
    return NewQueryOf(m_pCurrentDB, name);
}

void DDB::DelQObject(DQuery* query)
{
    if (!query)
        return;
    if (query->m_pDatabase)
        if (POSITION pos = query->m_pDatabase->m_Queries.Find(query))
            query->m_pDatabase->m_Queries.RemoveAt(pos);
    delete query; // lets go of its owner
}

void DDB::RemDBQueries(DBObject* node)
{
    // Owners let go of the queries too: a form must not keep a pointer to a deleted query.
    if (node && node->m_nLevel == DB_LEVEL_DATABASE)
        ClearList(&node->m_Queries);
}

void DDB::GetNewName(CString* out)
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

int DDB::AlreadyInUse(CString& name, int)
{
    int used = 0;
    if (m_pCurrentDB)
        ForEachQuery(m_pCurrentDB->m_Queries, [&](DQuery& query) { used |= query.m_strQueryName == name; });
    return used;
}

void DDB::ValidateAfterCopy(DDBList* list)
{
    for (POSITION pos = list ? list->GetHeadPosition() : nullptr; pos;)
        if (DBObject* node = AsNode(list->GetNext(pos)))
            ForEachQuery(node->m_Queries, [&](DQuery& query) {
                if (DQueryOwner::IsLive(query.m_pOwner))
                    query.m_pOwner->Relink(node, &query);
            });
}

void DDB::ClearList(DDBList* list)
{
    while (list && !list->IsEmpty()) {
        CObject* object = list->RemoveTail();
        delete object; // a query lets go of an owner that still names it
    }
}

void DDB::OnDestroy()
{
    while (pDDBList && !pDDBList->IsEmpty()) {
        CObject* object = pDDBList->RemoveHead();
        if (DBObject* node = AsNode(object))
            RemDBQueries(node);
        delete object;
    }
}
