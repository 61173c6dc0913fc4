// The database definitions of a document: nodes for databases, their tables and the tables'
// fields (DBObject), the list that holds them and a database's queries (DDBList), and the
// facade through which the host reads, writes and edits them (DDB).
#pragma once

#include <jvcgi32/Export.h>

#include <chunkio32/DRIFF.h>
#include <classlib/CmdTarget.h>
#include <classlib/List.h>
#include <classlib/MessageMap.h>
#include <classlib/String.h>

#include <cstdint>

class DBObject;
class DQuery;

namespace jvcgi32 {
class DBNameIndex;
}

// Whether a node or list is copied on its own or as part of a DDBList::Copy under way: that copy
// links the copied queries to the copied tables and fields once, when every node is there.
enum class DBCopyPart { Alone, OfListCopy };

enum DBLevel : int { DB_LEVEL_DATABASE = 0, DB_LEVEL_TABLE = 1, DB_LEVEL_FIELD = 2 };

// Positions in the sorted list of the field property dialog.
enum DBDataType : int {
    DB_TYPE_BOOLEAN = 0,
    DB_TYPE_CHAR = 1,
    DB_TYPE_DATE = 2,
    DB_TYPE_DOUBLE = 3,
    DB_TYPE_FLOAT = 4,
    DB_TYPE_IMAGE = 5,
    DB_TYPE_INTEGER = 6,
    DB_TYPE_MAIL = 7,
    DB_TYPE_TIME = 8,
    DB_TYPE_URL = 9,
    DB_TYPE_VARCHAR = 10,
};

// The tree-view insertion record the Database Wizard fills: 13 words of 32 bits, stored as they
// are. The handles and the text pointer mean nothing once the wizard's tree is gone.
struct DBTreeItem {
    uint32_t hParent = 0;
    uint32_t hInsertAfter = 0;
    uint32_t mask = 0;
    uint32_t hItem = 0;
    uint32_t state = 0;
    uint32_t stateMask = 0;
    uint32_t pszText = 0;
    uint32_t cchTextMax = 0;
    uint32_t iImage = 0;
    uint32_t iSelectedImage = 0;
    uint32_t cChildren = 0;
    uint32_t lParam = 0;
    uint32_t iIntegral = 0;
};
static_assert(sizeof(DBTreeItem) == 52);

// The record a query's user keeps: the query and the database whose list holds it. The query
// keeps both members pointing at itself and its database while it is copied or moved.
class JVCGI32_API DQueryOwner {
public:
    DQueryOwner();
    DQueryOwner(const DQueryOwner& other);
    DQueryOwner& operator=(const DQueryOwner&) = default;
    virtual ~DQueryOwner();
    // Whether the form that uses the query is in the document; only such queries keep
    // database items in use.
    virtual int IsAttached() const { return 0; }
    // The record now names `query` in `database` (after a copy of the definitions).
    virtual void Relink(DBObject* database, DQuery* query)
    {
        m_pDatabase = database;
        m_pQuery = query;
    }
    // Whether `owner` is a record that still exists: queries kept in an undo history may
    // outlive the form that owned them.
    static bool IsLive(const DQueryOwner* owner);

    DBObject* m_pDatabase = nullptr;
    DQuery* m_pQuery = nullptr;
};

class JVCGI32_API DDBList : public CObList {
public:
    explicit DDBList(INT_PTR nBlockSize = 20)
        : CObList(nBlockSize)
    {
    }
    DDBList(const DDBList&) = delete;
    DDBList& operator=(const DDBList&) = delete;

    // Appends deep copies of the nodes and queries of `src`, in order: copied tables and fields
    // hang under the copies of their parents and copied queries under the copied database.
    DDBList& Copy(const DDBList& src);
    // The class library's list form. Loading keeps only nodes and queries, each once and only
    // when no other list read from the same archive holds it already.
    void Serialize(CArchive& ar) override;
    // Marks an object whose archive form is being read: a list read inside it must not take it.
    static void MarkBeingRead(const CObject* object, bool reading);

    // The node of this list copied from `srcParent` (a database, or a table of level 1), known by
    // the name it shares with its source.
    DBObject* FindCopy(DBObject* srcParent, int level);

    // The query operation of the same name on every query of the list.
    void RelinkTable(DBObject* table);
    void RelinkField(DBObject* field);
    void DropNode(DBObject* node);
    // Whether the first query whose owner is attached uses the node; 0 when none is attached.
    int IsNodeUsed(DBObject* node);
    // The first node from the head with that name and level.
    DBObject* FindByName(const char* name, int level);

private:
    friend class DBObject;
    DDBList& Copy(const DDBList& src, DBCopyPart part);
};

class JVCGI32_API DBObject : public CObject {
    DECLARE_SERIAL(DBObject)

public:
    DBObject();
    ~DBObject() override;
    DBObject(const DBObject&) = delete;
    DBObject& operator=(const DBObject&) = delete;

    CString GetName() const { return m_strName; }
    void SetName(CString name) { m_strName = name; }
    int GetLevel() const { return m_nLevel; }
    void SetLevel(int level) { m_nLevel = level; }
    int GetDataType() const { return m_nDataType; }
    void SetDataType(int type) { m_nDataType = type; }
    int GetDSNType() const { return m_nDSNType; }
    void SetDSNType(int type) { m_nDSNType = type; }
    // "database" or "database.table" for a table and field; empty for a database.
    CString GetParentPath() const;
    // The database a node belongs to: itself, its parent or its grandparent; null when unlinked.
    DBObject* GetDatabase() const;

    // Copies everything but the parent; a database's queries are deep-copied into this node.
    void CopyFrom(const DBObject& src);
    // The blocks of one "DBOb" container.
    int Save(DRIFF& riff, int flag);
    int Open(DRIFF& riff);
    void Serialize(CArchive& ar) override;

    int CountChildren(DDBList* list);
    DBObject* GetFirstChild(DDBList* list);
    DBObject* GetNextChild(POSITION& pos, DDBList* list);

    // Points the queries of this node's database at this table or field.
    void LinkQueries();
    // Drops `node` (a table or field about to be deleted) from the queries of its database.
    void UnlinkQueries(DBObject* node);

    DDBList m_Queries;
    DBObject* m_pParent = nullptr;
    DBTreeItem m_TreeItem;
    CString m_strLocation;
    CString m_strUser;
    // Kept in memory only: documents and archives hold an empty text in its place.
    CString m_strPassword;
    int m_nDateFormat = 0;
    int m_nLevel = DB_LEVEL_DATABASE;
    CString m_strName;
    int m_nDataType = DB_TYPE_INTEGER;
    int m_nDSNType = 0;

    // The database node whose queries are being copied or read: such queries take it as their
    // database.
    static DBObject* s_pBuilding;

private:
    friend class DDB;
    friend class DDBList;
    void CopyFrom(const DBObject& src, DBCopyPart part);
    // Open, with the parent found in `names` (the index of the document read under way) when
    // given, else by the searches of DDB::pDDBList.
    int Open(DRIFF& riff, const jvcgi32::DBNameIndex* names);
};

// Searches of DDB::pDDBList from the tail: the last node in list order wins. A document's read
// finds its nodes' parents in an index of its own, handed to each node it opens.
JVCGI32_API DBObject* FindDBObject(const char* name, int level);
JVCGI32_API DBObject* FindTable(const char* qualified);
JVCGI32_API DBObject* FindField(const char* qualified);

class DDBDialogs;

class JVCGI32_API DDB : public CCmdTarget {
    DECLARE_DYNCREATE(DDB)
    DECLARE_MESSAGE_MAP()

public:
    // Every construction starts an empty pDDBList; the previous list is released.
    DDB();
    ~DDB() override;
    DDB(const DDB&) = delete;
    DDB& operator=(const DDB&) = delete;

    int Open(DRIFF& riff);
    int Save(DRIFF& riff, int flag);
    int Open() { return 1; }
    int Save() { return 1; }
    void Serialize(CArchive&) override { }

    // Runs the Database Wizard on a copy; on OK the copy becomes pDDBList. 1 on OK.
    int EditDB();
    // A test path: the data-source dialog and the query sheet over m_pQueryLink.
    void MainWnd();
    static void QueryWizard() { }

    DQuery* InitQObject(CString name);
    void DelQObject(DQuery* query);
    void RemDBQueries(DBObject* node);
    void GetNewName(CString* out);
    int AlreadyInUse(CString& name, int unused);

    static void ValidateAfterCopy(DDBList* list);
    // Empties the list from the tail, deleting its objects. An owner that names a deleted query
    // is cleared; one that names another copy of it keeps that.
    static void ClearList(DDBList* list);
    void OnDestroy();

    static DDBList* pDDBList;
    DBObject* m_pCurrentDB = nullptr;
    DQueryOwner* m_pQueryLink = nullptr;
};
