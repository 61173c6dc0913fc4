// The sample catalog: its definitions, form and queries, and the SQLite database the published
// scripts run on.
#include "QueryDocument.h"

#include <sqlite3.h>

#include <cstdio>

namespace formsample {

namespace {

// Builds the sample's definitions, form and queries in memory, and separately the SQLite file the
// scripts read. AddNode appends each node to the shared list DDB::pDDBList, which must exist by
// then. MakeSample creates nodes and controls first, because the queries refer to them by pointer
// and object id; each query then gets its columns, and after them its conditions and values. Both
// halves take the column names from kColumns, so the definitions and the database table agree.
DBObject* AddNode(
    int level, const char* name, DBObject* parent, int type = DB_TYPE_INTEGER, int dateFormat = 0)
{
    auto* node = new DBObject;
    node->m_nLevel = level;
    node->m_strName = name;
    node->m_pParent = parent;
    node->m_nDataType = type;
    node->m_nDateFormat = dateFormat;
    DDB::pDDBList->AddTail(node);
    return node;
}

// The entries of field follow the order of kColumns; the array has room for 16 and the 12 columns
// must fit.
struct Catalog {
    DBObject* db;
    DBObject* items;
    DBObject* field[16];
};

// Columns: name, data type, date format, caption.
struct ColumnSpec {
    const char* name;
    int type;
    int dateFormat;
    const char* caption;
    const char* sqlType;
};
// The order matters in three places: the Column enumerators index the nodes made from this table,
// and the INSERT in WriteSampleDatabase gives its values by position. A column added or moved here
// has to change in both of those as well.
const ColumnSpec kColumns[] = {
    { "Name", DB_TYPE_VARCHAR, 0, "Item name", "TEXT" },
    { "Code", DB_TYPE_CHAR, 0, "", "TEXT" },
    { "Price", DB_TYPE_DOUBLE, 0, "Price", "REAL" },
    { "Qty", DB_TYPE_INTEGER, 0, "", "INTEGER" },
    { "Weight", DB_TYPE_FLOAT, 0, "", "REAL" },
    { "InStock", DB_TYPE_BOOLEAN, 0, "In stock", "INTEGER" },
    { "Added", DB_TYPE_DATE, 1, "", "TEXT" },
    { "Shipped", DB_TYPE_DATE, 2, "", "TEXT" },
    { "Opens", DB_TYPE_TIME, 0, "", "TEXT" },
    { "Site", DB_TYPE_URL, 0, "", "TEXT" },
    { "Contact", DB_TYPE_MAIL, 0, "", "TEXT" },
    { "Picture", DB_TYPE_IMAGE, 0, "", "TEXT" },
};
constexpr int kColumnCount = static_cast<int>(std::size(kColumns));

enum Column { NAME, CODE, PRICE, QTY, WEIGHT, INSTOCK, ADDED, SHIPPED, OPENS, SITE, CONTACT, PICTURE };

// The caller names fields only: the work set collects the tables along with the columns, and both
// lists move into the query. It runs before AddCondition, which asks the query for its table
// element.
void AddColumns(DQuery& query, std::initializer_list<DBObject*> fields)
{
    DQueryWorkSet set;
    for (DBObject* field : fields)
        set.AddColumn("", field);
    DQueryWorkSet::MoveList(query.m_From, set.m_Tables);
    DQueryWorkSet::MoveList(query.m_Select, set.m_Columns);
}

// Appends a comparison with a form control and returns it, so that the caller can fill in the
// control ids: one for most operators, two for BETWEEN. The node pointers are set before
// TakeNamesFromNodes, which works from them.
DQueryCondition* AddCondition(DQuery& query, DBObject* field, const char* op, int depth)
{
    auto* condition = new DQueryCondition;
    condition->m_nItemKind = DQ_ITEM_CONDITION;
    condition->m_pField = field;
    condition->m_pTable = field->m_pParent;
    condition->TakeNamesFromNodes();
    condition->m_pTableElement = query.FindTableElement(field->m_pParent);
    condition->m_strOperator = op;
    condition->m_nOperandKind = DQ_OPERAND_CONTROL;
    condition->m_nDepth = depth;
    query.m_Where.AddTail(condition);
    return condition;
}

// The WHERE list is a tree written flat, with the depth giving the nesting. This AND stands at
// depth 1 and the conditions appended after it at depth 2 are its operands, so in FindItems both
// the name and the price test must hold.
void AddRoot(DQuery& query)
{
    auto* root = new DQueryCondition;
    root->m_nItemKind = DQ_ITEM_LOGIC;
    root->m_nLogic = DQ_LOGIC_AND;
    root->m_nDepth = 1;
    query.m_Where.AddTail(root);
}

// Sets the value of the columns already selected for this field; if there are none, nothing
// changes. A control takes precedence over the literal, and the literal is needed when the control
// is null.
void BindColumn(DQuery& query, DBObject* field, DR_FrmFldPrp* control, const char* literal = nullptr)
{
    for (POSITION pos = query.m_Select.GetHeadPosition(); pos;) {
        DQueryColumn* column = query.m_Select.GetNext(pos);
        if (column->m_pField != field)
            continue;
        if (control) {
            column->m_nValueKind = DQ_OPERAND_CONTROL;
            column->m_nControlID = control->GetObjectID();
            column->m_strValue = control->GetName();
        } else {
            column->m_strValue = literal;
        }
    }
}

// Action and query end up pointing at each other: m_pQuery leads to the query and m_pOwner back to
// the action.
DQuery& NewQuery(QueryDocument& document, Catalog& catalog, const char* name, const char* command)
{
    DR_SQL& action = document.AddAction();
    action.m_pCurrentDB = catalog.db;
    DQuery* query = action.InitQObject(name);
    action.m_pDatabase = catalog.db;
    action.m_pQuery = query;
    query->m_pOwner = &action;
    query->m_strCommand = command;
    return *query;
}

} // namespace

void MakeSample(QueryDocument& document)
{
    Catalog catalog {};
    catalog.db = AddNode(DB_LEVEL_DATABASE, "Catalog", nullptr);
    catalog.items = AddNode(DB_LEVEL_TABLE, "Items", catalog.db);
    for (int i = 0; i < kColumnCount; ++i) {
        catalog.field[i] = AddNode(
            DB_LEVEL_FIELD, kColumns[i].name, catalog.items, kColumns[i].type, kColumns[i].dateFormat);
        catalog.field[i]->m_strLocation = kColumns[i].caption;
    }
    DBObject** f = catalog.field;

    DR_FrmFldPrp& nameBox = document.AddField(R_FF_TEXTLINE, "NameBox");
    DR_FrmFldPrp& minPrice = document.AddField(R_FF_TEXTLINE, "MinPrice");
    DR_FrmFldPrp& maxPrice = document.AddField(R_FF_TEXTLINE, "MaxPrice");
    DR_FrmFldPrp& qtyBox = document.AddField(R_FF_TEXTLINE, "QtyBox");
    DR_FrmFldPrp& inStockBox = document.AddField(R_FF_CHECKBOX, "InStockBox");
    document.AddField(R_FF_PUSHBUTTON, "Submit");
    for (DR_FrmFldPrp* control : { &nameBox, &minPrice, &maxPrice, &qtyBox })
        control->SetValue("", 0);

    // Items whose names begin with what the visitor typed, in a price range, as a table.
    DQuery& find = NewQuery(document, catalog, "FindItems", "SELECT");
    AddColumns(find, { f[NAME], f[CODE], f[PRICE], f[INSTOCK], f[SITE], f[CONTACT], f[PICTURE] });
    AddRoot(find);
    AddCondition(find, f[NAME], "BEGINS WITH", 2)->m_nControlID1 = nameBox.GetObjectID();
    DQueryCondition* range = AddCondition(find, f[PRICE], "BETWEEN", 2);
    range->m_nControlID1 = minPrice.GetObjectID();
    range->m_nControlID2 = maxPrice.GetObjectID();
    auto* byPrice = new DQueryOrder;
    byPrice->m_pField = f[QTY];
    byPrice->m_pTable = catalog.items;
    byPrice->TakeNamesFromNodes();
    find.m_Order.AddTail(byPrice);
    // Name is the second sort key and runs downwards, so it decides between rows of equal Qty:
    // items 1, 9 and 17 all have Qty 1 and come as Item 17, Item 09, Item 01.
    auto* byName = new DQueryOrder;
    byName->m_pField = f[NAME];
    byName->m_pTable = catalog.items;
    byName->TakeNamesFromNodes();
    byName->m_bDescending = 1;
    find.m_Order.AddTail(byName);
    find.m_nStyle = 1;
    find.m_bBorder = 1;
    find.m_nResultPortion = 10;
    find.m_nAlign = 1;
    find.m_strHeading = "Catalog\r\nItems found";

    // Every item as a numbered list with its dates and times.
    DQuery& list = NewQuery(document, catalog, "ListItems", "SELECT");
    AddColumns(list, { f[NAME], f[QTY], f[WEIGHT], f[ADDED], f[SHIPPED], f[OPENS] });
    list.m_nStyle = 0;
    list.m_bEnumerate = 1;
    list.m_nResultPortion = 10;
    list.m_strHeading = "All items";

    DQuery& add = NewQuery(document, catalog, "AddItem", "INSERT");
    AddColumns(add, { f[NAME], f[PRICE], f[QTY], f[INSTOCK] });
    BindColumn(add, f[NAME], &nameBox);
    BindColumn(add, f[PRICE], &minPrice);
    // The one value here that does not come from the form: each added item gets the literal
    // quantity 1.
    BindColumn(add, f[QTY], nullptr, "1");
    BindColumn(add, f[INSTOCK], &inStockBox);

    DQuery& reprice = NewQuery(document, catalog, "Reprice", "UPDATE");
    AddColumns(reprice, { f[PRICE] });
    BindColumn(reprice, f[PRICE], &maxPrice);
    // A single condition needs no AND above it and stands at depth 1 itself.
    AddCondition(reprice, f[QTY], "=", 1)->m_nControlID1 = qtyBox.GetObjectID();

    DQuery& remove = NewQuery(document, catalog, "RemoveItem", "DELETE");
    // The column gets no value; adding it is what brings Items into the query's table list.
    AddColumns(remove, { f[NAME] });
    AddCondition(remove, f[NAME], "=", 1)->m_nControlID1 = nameBox.GetObjectID();
}

// The folder must exist already, since SQLite creates the file but no directories.
std::string WriteSampleDatabase(const std::string& folder)
{
    const std::string path = folder + "/Catalog.sqlite";
    // A file left from an earlier run would already hold Items, and CREATE TABLE would fail on it.
    std::remove(path.c_str());
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
        // SQLite usually hands out a connection even when opening fails, and it has to be closed
        // all the same.
        sqlite3_close(db);
        return "cannot create " + path;
    }
    std::string create = "CREATE TABLE Items (";
    for (int i = 0; i < kColumnCount; ++i)
        create += std::string(i ? ", " : "") + kColumns[i].name + " " + kColumns[i].sqlType;
    create += ");";
    // One transaction around the inserts spares a commit for each row and means that the table
    // gets its 23 rows together or none.
    std::string sql = create + "BEGIN;";
    for (int i = 1; i <= 23; ++i) {
        char name[32];
        // The doubled quote is SQL's escape, so row 22 is stored as O'Brien and gives the scripts
        // a name with a quote in it.
        if (i == 22)
            std::snprintf(name, sizeof name, "O''Brien");
        else if (i == 23)
            std::snprintf(name, sizeof name, "ab");
        else
            std::snprintf(name, sizeof name, "Item %02d", i);
        char row[512];
        // Row 22, for example, gets price 220.5, quantity 22 % 8 = 6, weight 22.25, in stock 0,
        // added on day 22 % 28 + 1 = 23 and opening hour 22. The remainders keep days within 1 to
        // 28 and hours within 0 to 23.
        std::snprintf(row, sizeof row,
            "INSERT INTO Items VALUES ('%s', 'C%02d', %d.5, %d, %d.25, %d, '2002-03-%02d', '2002-03-05 "
            "10:00:00', "
            "'1899-12-30 %02d:30:00', 'http://example.com/%d', 'item%d@example.com', 'pictures/item%d.png');",
            name, i, i * 10, i % 8, i, i % 2, i % 28 + 1, i % 24, i, i, i);
        sql += row;
    }
    sql += "COMMIT;";
    char* error = nullptr;
    const int result = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    // The message is copied before sqlite3_free releases it; on success error is still null, which
    // sqlite3_free accepts.
    std::string problem
        = result == SQLITE_OK ? std::string() : std::string("cannot fill ") + path + ": " + error;
    sqlite3_free(error);
    sqlite3_close(db);
    return problem;
}

} // namespace formsample
