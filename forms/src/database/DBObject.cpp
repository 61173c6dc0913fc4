// Database nodes: their children, their links to the queries of their database, their blocks
// and archive form, and the name searches over the document's nodes.
#include <jvcgi32/DDB.h>
#include <jvcgi32/DQuery.h>

#include "DBNameIndex.h"
#include "StoredMembers.h"
#include "fields/SingleBlocks.h"

#include <classlib/Archive.h>
#include <pravane/kernel/ByteOrder.h>
#include <pravane/kernel/Corruption.h>

// Holds one node of the tree of databases, tables and fields, joined by m_pParent pointers and
// named by dotted paths. Both stored forms write the parent's name, level and path instead of the
// pointer, and reading looks the parent up again, so a parent must be read before its children.
// Queries belong to the database node: tables and fields climb to it through GetDatabase to relink
// or drop what the queries refer to. The name searches ask a cached index first, check its answer
// against the node, and walk DDB::pDDBList when it does not fit.
IMPLEMENT_SERIAL(DBObject, CObject, VERSIONABLE_SCHEMA | 2)

DBObject* DBObject::s_pBuilding = nullptr;

namespace {

// Archives of schema 1 lack the date format, the DSN type and the parent's path.
constexpr UINT kFirstSchemaWithSettings = 2;
// The codes of date formats and of data source types end here.
constexpr int kLastDateFormat = 3;
// Both limits are inclusive and the codes start at 0: a data source type of 7 is accepted, 8 is
// reported as damage.
constexpr int kLastDSNType = 7;

// The path written beside a node's parent name: enough to tell two tables of one name apart.
CString PathOf(const DBObject* node)
{
    if (!node)
        return CString();
    CString parentPath = node->GetParentPath();
    // GetParentPath calls back here for the parent, so the path is built from the top down: field
    // Id of table Orders in database Sales gives "Sales.Orders.Id", and a database gives its bare
    // name.
    return parentPath.IsEmpty() ? node->m_strName : parentPath + "." + node->m_strName;
}

// A node's parent, by its stored path when there is one, else by name and level; in `names` when
// given, else by the searches of DDB::pDDBList.
DBObject* FindParent(const CString& path, const CString& name, int level, const jvcgi32::DBNameIndex* names)
{
    auto byName = [names](const char* key, int keyLevel) {
        return names ? names->FindNode(key, keyLevel) : FindDBObject(key, keyLevel);
    };
    auto tableByPath
        = [names](const char* key) { return names ? names->FindPath(key, DB_LEVEL_TABLE) : FindTable(key); };
    if (!path.IsEmpty()) {
        // Only tables need the path search here. A database has no parent, so its path equals its
        // name and the name search finds it.
        DBObject* byPath = level == DB_LEVEL_TABLE ? tableByPath(path) : byName(path, level);
        if (byPath)
            return byPath;
    }
    // Reached when no path was stored or the path found nothing. The name alone cannot tell apart
    // two parents of one name and level.
    return name.IsEmpty() ? nullptr : byName(name, level);
}

// What makes a node read from a document one no writer stores: a level that is none, or that
// disagrees with the parent it names (a database names none); a data type, date format or data
// source type outside their codes (a field of a type the import could not map is stored as -1).
const char* StoredNodeDamage(const DBObject& node, const CString& parentName, int parentLevel)
{
    const int level = node.m_nLevel;
    if (level < DB_LEVEL_DATABASE || level > DB_LEVEL_FIELD)
        return "a database node's level is none a node has";
    // A database must carry an empty parent name and parent level 0, which is what Save writes for
    // a node without a parent. Any other node must name a parent exactly one level above it.
    if (level == DB_LEVEL_DATABASE ? !parentName.IsEmpty() || parentLevel != 0
                                   : parentName.IsEmpty() || parentLevel != level - 1)
        return "a database node's level disagrees with its parent's";
    if (node.m_nDataType < -1 || node.m_nDataType > DB_TYPE_VARCHAR)
        return "a database node's data type is none of the codes";
    if (node.m_nDateFormat < 0 || node.m_nDateFormat > kLastDateFormat)
        return "a database node's date format is none of the codes";
    if (node.m_nDSNType < 0 || node.m_nDSNType > kLastDSNType)
        return "a database node's data source type is none of the codes";
    return nullptr;
}

} // namespace

DBObject::DBObject()
{
    jvcgi32::DBNameIndex::NodesChanged();
}

DBObject::~DBObject()
{
    // The index hands out node pointers that the searches dereference, so it has to hear of every
    // node that goes away.
    jvcgi32::DBNameIndex::NodeDeleted();
    // Only a database owns queries, so the level decides whether there is anything to delete here.
    if (m_nLevel == DB_LEVEL_DATABASE)
        DDB::ClearList(&m_Queries);
    // Clears the shared pointer if it still names this node, as CopyFrom leaves it set when it
    // returns.
    if (s_pBuilding == this)
        s_pBuilding = nullptr;
}

CString DBObject::GetParentPath() const
{
    if (!m_pParent)
        return CString();
    return PathOf(m_pParent);
}

DBObject* DBObject::GetDatabase() const
{
    DBObject* node = const_cast<DBObject*>(this);
    // Two steps are the longest way up, from field to table to database. The limit also ends the
    // climb on a chain that never reaches a database, and the check below then yields null.
    for (int hops = 0; node && node->m_nLevel != DB_LEVEL_DATABASE && hops < 2; ++hops)
        node = node->m_pParent;
    return node && node->m_nLevel == DB_LEVEL_DATABASE ? node : nullptr;
}

void DBObject::CopyFrom(const DBObject& src)
{
    CopyFrom(src, DBCopyPart::Alone);
}

// Copies the node's own values but neither m_pParent nor the tree item's handles, text pointer and
// parameter, which belong to the source. The caller sets m_pParent first, as DDBList::Copy does,
// because linking the queries needs it to reach the database.
void DBObject::CopyFrom(const DBObject& src, DBCopyPart part)
{
    const DBTreeItem& from = src.m_TreeItem;
    m_TreeItem.mask = from.mask;
    m_TreeItem.state = from.state;
    m_TreeItem.stateMask = from.stateMask;
    m_TreeItem.cchTextMax = from.cchTextMax;
    m_TreeItem.iImage = from.iImage;
    m_TreeItem.iSelectedImage = from.iSelectedImage;
    m_TreeItem.cChildren = from.cChildren;
    m_nLevel = src.m_nLevel;
    m_strName = src.m_strName;
    m_nDataType = src.m_nDataType;
    m_nDSNType = src.m_nDSNType;
    m_nDateFormat = src.m_nDateFormat;
    m_strLocation = src.m_strLocation;
    m_strUser = src.m_strUser;
    m_strPassword = src.m_strPassword;
    s_pBuilding = this;
    if (src.m_nLevel == DB_LEVEL_DATABASE)
        m_Queries.Copy(src.m_Queries, part);
    // A list being copied links its queries once, when every node is there.
    if (part == DBCopyPart::Alone)
        LinkQueries();
}

int DBObject::Save(DRIFF& riff, int)
{
    uint8_t tree[sizeof(DBTreeItem)];
    // The order of these thirteen words is the stored layout, and Open fills the members in the
    // same order. Word i lies at byte 4 * i, so cChildren, word 10, starts at byte 40.
    const uint32_t words[] = { m_TreeItem.hParent, m_TreeItem.hInsertAfter, m_TreeItem.mask, m_TreeItem.hItem,
        m_TreeItem.state, m_TreeItem.stateMask, 0, m_TreeItem.cchTextMax, m_TreeItem.iImage,
        m_TreeItem.iSelectedImage, m_TreeItem.cChildren, 0, m_TreeItem.iIntegral };
    // The text pointer and the parameter mean nothing outside this process: they are stored as 0.
    for (size_t i = 0; i < std::size(words); ++i)
        kernel::StoreLE(tree + 4 * i, words[i]);
    jvcgi32::BlockWriter writer(riff);
    // Names the parent by its text and level, since a pointer has no meaning in a document.
    // Without a parent these are an empty name and 0, the pair StoredNodeDamage expects of a
    // database.
    writer.Text("Parn", m_pParent ? m_pParent->m_strName : CString())
        .U32("Part", m_pParent ? static_cast<uint32_t>(m_pParent->m_nLevel) : 0)
        .U32("Ownt", static_cast<uint32_t>(m_nLevel))
        .Text("Ownn", m_strName)
        .U32("Datt", static_cast<uint32_t>(m_nDataType))
        .U32("Datf", static_cast<uint32_t>(m_nDateFormat))
        .U32("Dstp", static_cast<uint32_t>(m_nDSNType));
    // This block goes to the RIFF directly and not through the writer, so the writer's state is
    // tested before it and a failure is handed back to the writer. The single Ok() at the end then
    // covers all the blocks.
    if (writer.Ok() && riff.MakeBlock("Stru", tree, sizeof tree) != 0)
        writer.Fail();
    // The password is never written: a document is no place for it.
    writer.Text("Locn", m_strLocation)
        .Text("Usrn", m_strUser)
        .Text("Pswd", CString())
        .Text("Ppth", GetParentPath());
    return writer.Ok() ? 1 : 0;
}

int DBObject::Open(DRIFF& riff)
{
    // With no index given, the parent is looked up among the nodes of DDB::pDDBList.
    return Open(riff, nullptr);
}

// Reads one node and returns 1 even for a damaged one, as damage only goes to the corruption
// report. When `names` is given, the parent must be in it already; DDB::Open adds each node right
// after reading it.
int DBObject::Open(DRIFF& riff, const jvcgi32::DBNameIndex* names)
{
    std::vector<chunkio::StoredSize> sizes
        = jvcgi32::FourByteBlocks({ "Part", "Ownt", "Datt", "Datf", "Dstp" });
    sizes.push_back({ "Stru", sizeof(DBTreeItem) });
    jvcgi32::CheckMembers(riff, "a database node (LIST \"DBOb\")",
        { "Parn", "Part", "Ownt", "Ownn", "Datt", "Datf", "Dstp", "Stru", "Locn", "Usrn", "Pswd", "Ppth" },
        "a database node's block is stored twice", sizes);
    CString parentName;
    int parentLevel = 0;
    CString parentPath;
    jvcgi32::ReadSingleText(riff, "Parn", parentName);
    jvcgi32::ReadSingleInt(riff, "Part", parentLevel);
    jvcgi32::ReadSingleText(riff, "Ppth", parentPath);
    m_pParent = FindParent(parentPath, parentName, parentLevel, names);
    jvcgi32::ReadSingleInt(riff, "Ownt", m_nLevel);
    jvcgi32::ReadSingleText(riff, "Ownn", m_strName);
    jvcgi32::ReadSingleInt(riff, "Datt", m_nDataType);
    jvcgi32::ReadSingleInt(riff, "Datf", m_nDateFormat);
    jvcgi32::ReadSingleInt(riff, "Dstp", m_nDSNType);
    DWORD size = 0;
    if (riff.FindBlock("Stru", &size) == BIO_DATA) {
        uint8_t tree[sizeof(DBTreeItem)] = {};
        // A short read is accepted along with a full one. The buffer starts zeroed, so bytes that
        // were not read count as 0.
        DWORD read = riff.ReadBlock(tree, sizeof tree);
        if (read == 0 || read == BIO_ERR_SHORTREAD) {
            uint32_t* words[] = { &m_TreeItem.hParent, &m_TreeItem.hInsertAfter, &m_TreeItem.mask,
                &m_TreeItem.hItem, &m_TreeItem.state, &m_TreeItem.stateMask, &m_TreeItem.pszText,
                &m_TreeItem.cchTextMax, &m_TreeItem.iImage, &m_TreeItem.iSelectedImage, &m_TreeItem.cChildren,
                &m_TreeItem.lParam, &m_TreeItem.iIntegral };
            // Only whole words present in the block are taken, and the other members keep their
            // values: a block of 20 bytes fills five, hParent to state. A longer block is cut at
            // the size of the buffer.
            const size_t filled = std::min<size_t>(size, sizeof tree) / 4;
            for (size_t i = 0; i < filled; ++i)
                *words[i] = kernel::LoadLE<uint32_t>(tree + 4 * i);
        }
    }
    riff.ExitFromBlock();
    jvcgi32::ReadSingleText(riff, "Locn", m_strLocation);
    jvcgi32::ReadSingleText(riff, "Usrn", m_strUser);
    // Save writes this block empty, so a node stored by it comes back without a password.
    jvcgi32::ReadSingleText(riff, "Pswd", m_strPassword);
    if (const char* damage = StoredNodeDamage(*this, parentName, parentLevel))
        kernel::ReportCorrupt(damage, __FILE__, __LINE__);
    // An impossible level is replaced after it has been reported, because the tree code compares
    // levels to tell databases, tables and fields apart. Other values out of range stay as they
    // were read.
    if (m_nLevel < DB_LEVEL_DATABASE || m_nLevel > DB_LEVEL_FIELD)
        m_nLevel = DB_LEVEL_FIELD;
    return 1;
}

// The archive has no block names, so the reading half must take the values in exactly the order
// the storing half writes them.
void DBObject::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << (m_pParent ? m_pParent->m_strName : CString()) << (m_pParent ? m_pParent->m_nLevel : 0);
        ar << m_nLevel << m_strName << m_nDataType;
        ar << m_TreeItem.mask << m_TreeItem.state << m_TreeItem.stateMask << m_TreeItem.cchTextMax
           << m_TreeItem.iImage << m_TreeItem.iSelectedImage << m_TreeItem.cChildren;
        ar << m_strLocation << m_strUser << CString();
        ar << m_nDateFormat << m_nDSNType << GetParentPath();
        m_Queries.Serialize(ar);
        return;
    }
    UINT schema = ar.GetObjectSchema();
    if (schema == static_cast<UINT>(-1))
        schema = kFirstSchemaWithSettings; // read directly, not as an object: this version's form
    CString parentName;
    int parentLevel = 0;
    ar >> parentName >> parentLevel;
    ar >> m_nLevel >> m_strName >> m_nDataType;
    ar >> m_TreeItem.mask >> m_TreeItem.state >> m_TreeItem.stateMask >> m_TreeItem.cchTextMax
        >> m_TreeItem.iImage >> m_TreeItem.iSelectedImage >> m_TreeItem.cChildren;
    ar >> m_strLocation >> m_strUser >> m_strPassword;
    CString parentPath;
    // For schema 1 the path stays empty and FindParent goes by name and level; the date format and
    // source type keep the values the node already had.
    if (schema >= kFirstSchemaWithSettings)
        ar >> m_nDateFormat >> m_nDSNType >> parentPath;
    if (m_nLevel < DB_LEVEL_DATABASE || m_nLevel > DB_LEVEL_FIELD)
        m_nLevel = DB_LEVEL_FIELD;
    // The level is corrected before this line because it decides whether a parent is looked up at
    // all.
    m_pParent
        = m_nLevel == DB_LEVEL_DATABASE ? nullptr : FindParent(parentPath, parentName, parentLevel, nullptr);
    // While the queries are read, the archive may refer back to this node. The mark makes
    // DDBList::Serialize take the node out of the list being read, which would otherwise own it
    // and delete it a second time. The destructor removes the mark even when reading throws.
    struct BeingRead {
        DBObject* node;
        explicit BeingRead(DBObject* n)
            : node(n)
        {
            DDBList::MarkBeingRead(node, true);
            s_pBuilding = node;
        }
        ~BeingRead()
        {
            DDBList::MarkBeingRead(node, false);
            s_pBuilding = nullptr;
        }
    } beingRead(this);
    // Every node's archive form contains a query list, so it is read at any level to leave the
    // archive at the next value. Tables and fields then discard what came with it.
    m_Queries.Serialize(ar);
    if (m_nLevel != DB_LEVEL_DATABASE)
        DDB::ClearList(&m_Queries);
    // Needs the level and the parent set above, since the database is reached through them.
    LinkQueries();
}

int DBObject::CountChildren(DDBList* list)
{
    int count = 0;
    for (POSITION pos = list ? list->GetHeadPosition() : nullptr; pos;) {
        const DBObject* node = dynamic_cast<DBObject*>(list->GetNext(pos));
        // A child must match in both level and parent pointer; a table's fields are not counted
        // for its database.
        if (node && node->m_nLevel == m_nLevel + 1 && node->m_pParent == this)
            ++count;
    }
    return count;
}

DBObject* DBObject::GetFirstChild(DDBList* list)
{
    POSITION pos = list ? list->GetHeadPosition() : nullptr;
    // The position is dropped on return. To visit all children, start a position at the list's
    // head and call GetNextChild until it returns null.
    return GetNextChild(pos, list);
}

// Returns the first child at or after pos and moves pos to the child after it. For a list of
// database D, table T1, a field of T1 and table T2, a walk for D from the head returns T1 with pos
// on T2, then T2 with pos null.
DBObject* DBObject::GetNextChild(POSITION& pos, DDBList* list)
{
    auto isChild = [this](const CObject* object) {
        const DBObject* node = dynamic_cast<const DBObject*>(object);
        return node && node->m_nLevel == m_nLevel + 1 && node->m_pParent == this;
    };
    DBObject* found = nullptr;
    while (pos && list && !found) {
        CObject* object = list->GetNext(pos);
        if (isChild(object))
            found = static_cast<DBObject*>(object);
    }
    // Leave pos on the child after the one found, or null.
    while (pos && found) {
        // GetNext moves pos past the object it returns, so the place is kept to put pos back on
        // the child itself.
        POSITION at = pos;
        if (isChild(list->GetNext(pos))) {
            pos = at;
            return found;
        }
    }
    pos = nullptr;
    return found;
}

void DBObject::LinkQueries()
{
    if (m_nLevel == DB_LEVEL_DATABASE)
        return;
    // A node not yet hung under a database has no queries to link, so it is passed over without an
    // error.
    DBObject* database = GetDatabase();
    if (!database || !m_pParent)
        return;
    if (m_nLevel == DB_LEVEL_TABLE)
        database->m_Queries.RelinkTable(this);
    else
        database->m_Queries.RelinkField(this);
}

void DBObject::UnlinkQueries(DBObject* node)
{
    if (!node || node->m_nLevel == DB_LEVEL_DATABASE)
        return;
    // The database is found through the parent pointers, so call this while the node still hangs
    // in its tree.
    if (DBObject* database = node->GetDatabase())
        database->m_Queries.DropNode(node);
}

namespace {

// Walks DDB::pDDBList from the tail for the last node that `matches`.
template <class Matches>
DBObject* SearchFromTail(Matches matches)
{
    // Among several matches the one nearest the tail wins. The list must exist, which the searches
    // check before they come here.
    for (POSITION pos = DDB::pDDBList->GetTailPosition(); pos;) {
        DBObject* node = dynamic_cast<DBObject*>(DDB::pDDBList->GetPrev(pos));
        if (node && matches(*node))
            return node;
    }
    return nullptr;
}

bool HasPath(const DBObject& node, int level, const char* path)
{
    // The level is compared first, before any path is built. A node whose parents do not lead to a
    // database never matches, whatever its name.
    return node.m_nLevel == level && node.GetDatabase() && PathOf(&node) == path;
}

} // namespace

DBObject* FindDBObject(const char* name, int level)
{
    if (!name || !DDB::pDDBList)
        return nullptr;
    // The cached index answers when its node still fits; names changed in place are found by
    // walking the list.
    DBObject* found = jvcgi32::DBNameIndex::Cached().FindNode(name, level);
    if (found && found->m_nLevel == level && found->m_strName == name)
        return found;
    return SearchFromTail(
        [&](const DBObject& node) { return node.m_nLevel == level && node.m_strName == name; });
}

DBObject* FindTable(const char* qualified)
{
    if (!qualified || !DDB::pDDBList)
        return nullptr;
    // `qualified` is the database and table name joined by a dot, such as "Sales.Orders". The
    // answer is checked again below because a rename of the table or its database changes the
    // path.
    DBObject* found = jvcgi32::DBNameIndex::Cached().FindPath(qualified, DB_LEVEL_TABLE);
    if (found && HasPath(*found, DB_LEVEL_TABLE, qualified))
        return found;
    return SearchFromTail([&](const DBObject& node) { return HasPath(node, DB_LEVEL_TABLE, qualified); });
}

DBObject* FindField(const char* qualified)
{
    if (!qualified || !DDB::pDDBList)
        return nullptr;
    // A field's path has three parts, such as "Sales.Orders.Id", so fields of one name in
    // different tables stay apart.
    DBObject* found = jvcgi32::DBNameIndex::Cached().FindPath(qualified, DB_LEVEL_FIELD);
    if (found && HasPath(*found, DB_LEVEL_FIELD, qualified))
        return found;
    return SearchFromTail([&](const DBObject& node) { return HasPath(node, DB_LEVEL_FIELD, qualified); });
}
