// The sample definitions: the catalog and a depot (Stock: Count, Shelf), the databases and the
// depot's table shown open, so the wizard opens on them as it was last left.
#include "SampleDatabases.h"

#include <win32/CommCtrl.h>

namespace host {

namespace {

DBObject* AddNode(int level, const char* name, DBObject* parent, int type = DB_TYPE_INTEGER)
{
    auto* node = new DBObject;
    node->m_nLevel = level;
    node->m_strName = name;
    node->m_pParent = parent;
    node->m_nDataType = type;
    DDB::pDDBList->AddTail(node);
    return node;
}

void ShowOpen(DBObject* node)
{
    node->m_TreeItem.state = TVIS_EXPANDED;
    node->m_TreeItem.stateMask = TVIS_EXPANDED;
}

} // namespace

SampleDatabases::SampleDatabases()
{
    formsample::MakeSample(m_document);
    if (DBObject* catalog = List().FindByName("Catalog", DB_LEVEL_DATABASE))
        ShowOpen(catalog);
    DBObject* depot = AddNode(DB_LEVEL_DATABASE, "Depot", nullptr);
    depot->m_strLocation = "C:\\Data\\depot.mdb";
    depot->m_nDSNType = 1;
    DBObject* stock = AddNode(DB_LEVEL_TABLE, "Stock", depot);
    AddNode(DB_LEVEL_FIELD, "Count", stock);
    AddNode(DB_LEVEL_FIELD, "Shelf", stock, DB_TYPE_CHAR)->m_strLocation = "Shelf";
    ShowOpen(depot);
    ShowOpen(stock);
}

bool SampleDatabases::Edit()
{
    return m_document.ddb.EditDB() != 0;
}

SampleDatabases& TheSampleDatabases()
{
    static SampleDatabases* databases = new SampleDatabases;
    return *databases;
}

} // namespace host
