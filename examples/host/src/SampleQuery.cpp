// The sample query: Shop's Items and Orders, a SELECT of two columns sorted both ways, and a
// WHERE tree of an AND over a BETWEEN and an OR, one of whose conditions reads a form field.
#include "SampleQuery.h"

#include "SampleForm.h"

#include <jvcgi32/DQuery.h>

namespace host {

namespace {

DBObject* AddNode(int level, const char* name, DBObject* parent, int type = DB_TYPE_VARCHAR)
{
    auto* node = new DBObject;
    node->m_nLevel = level;
    node->m_strName = name;
    node->m_pParent = parent;
    node->m_nDataType = type;
    DDB::pDDBList->AddTail(node);
    return node;
}

DQueryCondition* AddTreeNode(DQuery& query, int depth, DBObject* field = nullptr, int logic = DQ_LOGIC_AND)
{
    auto* element = new DQueryCondition;
    element->m_nDepth = depth;
    element->m_nLogic = logic;
    if (field) {
        element->m_nItemKind = DQ_ITEM_CONDITION;
        element->m_pField = field;
        element->m_pTable = field->m_pParent;
        element->TakeNamesFromNodes();
        element->m_pTableElement = query.FindTableElement(field->m_pParent);
    }
    query.m_Where.AddTail(element);
    ++query.m_nWhereCount;
    return element;
}

void AddOrder(DQuery& query, DBObject* field, int descending)
{
    auto* order = new DQueryOrder;
    order->m_pField = field;
    order->m_pTable = field->m_pParent;
    order->TakeNamesFromNodes();
    order->m_pTableElement = query.FindTableElement(field->m_pParent);
    order->m_bDescending = descending;
    query.m_Order.AddTail(order);
    ++query.m_nOrderCount;
}

} // namespace

SampleQuery::SampleQuery(DR_FrmFldPrpArray* formFields)
{
    m_database = AddNode(DB_LEVEL_DATABASE, "Shop", nullptr);
    DBObject* items = AddNode(DB_LEVEL_TABLE, "Items", m_database);
    DBObject* name = AddNode(DB_LEVEL_FIELD, "Name", items);
    DBObject* price = AddNode(DB_LEVEL_FIELD, "Price", items, DB_TYPE_DOUBLE);
    DBObject* inStock = AddNode(DB_LEVEL_FIELD, "InStock", items, DB_TYPE_BOOLEAN);
    AddNode(DB_LEVEL_FIELD, "Added", items, DB_TYPE_DATE);
    DBObject* orders = AddNode(DB_LEVEL_TABLE, "Orders", m_database);
    AddNode(DB_LEVEL_FIELD, "Customer", orders);
    AddNode(DB_LEVEL_FIELD, "Qty", orders, DB_TYPE_INTEGER);

    m_action.m_pFormFields = formFields;
    m_action.Attach();
    m_action.m_pCurrentDB = m_database;
    DQuery* query = m_action.InitQObject("Shop query");
    m_action.m_pDatabase = m_database;
    m_action.m_pQuery = query;
    query->m_pOwner = &m_action;
    query->m_strCommand = "SELECT";

    DQueryWorkSet set;
    set.AddColumn("", name);
    set.AddColumn("", price);
    DQueryWorkSet::MoveList(query->m_From, set.m_Tables);
    DQueryWorkSet::MoveList(query->m_Select, set.m_Columns);
    query->m_nFromCount = set.m_nTableCount;
    query->m_nSelectCount = set.m_nColumnCount;
    AddOrder(*query, price, 0);
    AddOrder(*query, name, 1);

    AddTreeNode(*query, 1);
    DQueryCondition* range = AddTreeNode(*query, 2, price);
    range->m_strOperator = "BETWEEN";
    range->m_strOperand1 = "1";
    range->m_strOperand2 = "10";
    AddTreeNode(*query, 2, nullptr, DQ_LOGIC_OR);
    DQueryCondition* stocked = AddTreeNode(*query, 3, inStock);
    stocked->m_strOperator = "=";
    stocked->m_strOperand1 = "YES";
    DQueryCondition* named = AddTreeNode(*query, 3, name);
    named->m_strOperator = "BEGINS WITH";
    named->m_nOperandKind = DQ_OPERAND_CONTROL;
    if (formFields && formFields->GetSize() > 0) {
        named->m_strOperand1 = formFields->GetAt(0)->GetName();
        named->m_nControlID1 = formFields->GetAt(0)->GetObjectID();
    }
    query->m_strHeading = "Shop\r\nItems found";
    query->m_nResultPortion = 10;
    query->m_nStyle = 1;
    query->m_bBorder = 1;
}

SampleQuery& TheSampleQuery()
{
    static SampleQuery query(TheSampleForm().Wrappers());
    return query;
}

} // namespace host
