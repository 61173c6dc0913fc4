// The sample definitions: Shop (Items, Orders) and Depot (Stock), the databases and the tables
// with fields shown open, so the wizard opens on them as it was last left.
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
    DBObject* shop = AddNode(DB_LEVEL_DATABASE, "Shop", nullptr);
    shop->m_strLocation = "C:\\Data\\shop.mdb";
    shop->m_nDSNType = 1;
    DBObject* items = AddNode(DB_LEVEL_TABLE, "Items", shop);
    AddNode(DB_LEVEL_FIELD, "Name", items, DB_TYPE_VARCHAR)->m_strLocation = "Item";
    AddNode(DB_LEVEL_FIELD, "Price", items, DB_TYPE_DOUBLE);
    DBObject* added = AddNode(DB_LEVEL_FIELD, "Added", items, DB_TYPE_DATE);
    added->m_strLocation = "Date added";
    added->m_nDateFormat = 2; // MM/dd/yyyy
    DBObject* orders = AddNode(DB_LEVEL_TABLE, "Orders", shop);
    AddNode(DB_LEVEL_FIELD, "Qty", orders);
    AddNode(DB_LEVEL_FIELD, "Shipped", orders, DB_TYPE_DATE);
    DBObject* depot = AddNode(DB_LEVEL_DATABASE, "Depot", nullptr);
    DBObject* stock = AddNode(DB_LEVEL_TABLE, "Stock", depot);
    AddNode(DB_LEVEL_FIELD, "Count", stock);
    AddNode(DB_LEVEL_FIELD, "Shelf", stock, DB_TYPE_CHAR);
    for (DBObject* node : { shop, items, depot, stock })
        ShowOpen(node);
}

bool SampleDatabases::Edit()
{
    return m_ddb.EditDB() != 0;
}

SampleDatabases& TheSampleDatabases()
{
    static SampleDatabases databases;
    return databases;
}

} // namespace host
