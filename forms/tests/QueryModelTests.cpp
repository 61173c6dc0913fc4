// The query model: the working set's columns, tables and use counts, dropping deleted nodes,
// which nodes and controls a query uses, and the condition and WHERE texts.
#include "QueryFixtures.h"

#include <gtest/gtest.h>

namespace {

using namespace querytest;

class QueryModelTest : public ::testing::Test {
protected:
    // Built before shop, which is filled into the list this object sets up.
    DDB ddb;
    Shop shop = BuildShop(*DDB::pDDBList);

    // The current database is set first because the new query is made for it and joins its
    // m_Queries, where the tests on the whole list find it. The pointer returned is borrowed.
    DQuery* NewQuery(const char* name, const char* command = "SELECT")
    {
        ddb.m_pCurrentDB = shop.db;
        DQuery* query = ddb.InitQObject(name);
        query->m_strCommand = command;
        return query;
    }
};

TEST_F(QueryModelTest, WorkingSetCountsTableUsesAndRemovesTablesWithWhatPointsAtThem)
{
    DQueryWorkSet set;
    DQueryColumn* x = set.AddColumn("", shop.name);
    DQueryColumn* y = set.AddColumn("", shop.price);
    ASSERT_NE(x, nullptr);
    // A field can be a column only once. The second attempt gives null and leaves the count at 2.
    EXPECT_EQ(set.AddColumn("", shop.name), nullptr);
    EXPECT_EQ(set.m_nColumnCount, 2);
    ASSERT_EQ(set.m_Tables.GetCount(), 1);
    DQueryTable* items = set.m_Tables.GetHead();
    EXPECT_EQ(items->m_nUseCount, 2);
    EXPECT_EQ(std::string(items->m_strDatabase), "Shop");
    EXPECT_EQ(x->m_pTableElement, items);
    EXPECT_EQ(std::string(x->m_strField), "Name");
    EXPECT_EQ(x->m_bValueSet, 1);

    DQueryOrder* order = set.AddOrder("", shop.price);
    EXPECT_EQ(order->m_pTableElement, items);
    EXPECT_EQ(set.AddOrder("", shop.price), nullptr);
    // Linked to the table element by hand, without any of the set's own methods, which is why the
    // condition count has to be set by hand as well.
    auto* condition = new DQueryCondition;
    condition->m_pTableElement = items;
    set.m_Conditions.AddTail(condition);
    set.m_nConditionCount = 1;

    // Two columns make a use count of 2, and removing one leaves 1. The order and the condition on
    // the same table do not count as uses, or the number would be higher here.
    EXPECT_EQ(set.RemoveColumn(x), 1);
    EXPECT_EQ(items->m_nUseCount, 1);
    EXPECT_EQ(set.m_nTableCount, 1);
    // The last use is gone, so the table element goes too, and with it the order and the condition
    // that point at it. Leaving them would keep pointers to a deleted element.
    EXPECT_EQ(set.RemoveColumn(y), 0);
    EXPECT_TRUE(set.m_Tables.IsEmpty());
    EXPECT_TRUE(set.m_Orders.IsEmpty());
    EXPECT_TRUE(set.m_Conditions.IsEmpty());
    EXPECT_EQ(set.m_nTableCount, 0);
    EXPECT_EQ(set.m_nOrderCount, 0);
}

TEST_F(QueryModelTest, LoadingAndMovingListsKeepsOrderAndPointsAtWorkingTables)
{
    DQuery* query = NewQuery("Q");
    // The field from Orders stands between two from Items, so a result grouped by table would not
    // pass as the original order.
    AddColumns(*query, { shop.name, shop.qty, shop.price });
    DQueryWorkSet set;
    set.LoadList(set.m_Tables, query->m_From);
    set.LoadList(set.m_Columns, query->m_Select);
    ASSERT_EQ(set.m_Columns.GetCount(), 3);
    // Loading copies the elements: the copy points at the working set's table, while the query's
    // own column still points at the query's table.
    EXPECT_EQ(set.m_Columns.GetHead()->m_pTableElement, set.FindTableElement(shop.items));
    EXPECT_EQ(query->m_Select.GetHead()->m_pTableElement, query->FindTableElement(shop.items));
    query->ClearLists();
    DQueryWorkSet::MoveList(query->m_Select, set.m_Columns);
    std::vector<std::string> names;
    for (POSITION pos = query->m_Select.GetHeadPosition(); pos;)
        names.emplace_back(query->m_Select.GetNext(pos)->m_strField);
    EXPECT_EQ(names, (std::vector<std::string> { "Name", "Qty", "Price" }));
    // Moving hands the elements over and leaves the source empty, so no element ends up in two
    // lists.
    EXPECT_TRUE(set.m_Columns.IsEmpty());
}

TEST_F(QueryModelTest, DroppingANodeRemovesItsElementsFromEveryQuery)
{
    DQuery* first = NewQuery("A");
    DQuery* second = NewQuery("B");
    AddColumns(*first, { shop.name, shop.price });
    AddColumns(*second, { shop.name });
    AddCondition(*second, shop.qty, "=", DQ_OPERAND_FIELD, "Items.Name");
    // AddCondition stores just the operand's text. The pointer to the field is what ties this
    // condition on Orders to the node being dropped, so it is set separately.
    second->m_Where.GetTail()->m_pOperandField1 = shop.name;
    AddLogic(*second, DQ_LOGIC_AND, 1);
    // AddColumns fills the lists but not these counters, so they get starting values that the drop
    // can lower.
    first->m_nSelectCount = 2;
    second->m_nSelectCount = 1;
    second->m_nFromCount = 2;

    shop.db->m_Queries.DropNode(shop.name);

    // The first query loses Name and keeps Price: its select count goes from 2 to 1, and so does
    // the use count of Items.
    EXPECT_EQ(first->m_Select.GetCount(), 1);
    EXPECT_EQ(first->m_nSelectCount, 1);
    EXPECT_EQ(first->m_From.GetHead()->m_nUseCount, 1);
    EXPECT_TRUE(second->m_Select.IsEmpty());
    // The table element lost its last column; the condition on Orders falls back on its own field.
    EXPECT_TRUE(second->m_From.IsEmpty());
    ASSERT_EQ(second->m_Where.GetCount(), 2);
    const DQueryCondition* condition = second->m_Where.GetHead();
    EXPECT_EQ(condition->m_pOperandField1, shop.qty);
    EXPECT_EQ(std::string(condition->m_strOperand1), "Orders.Qty");

    // Dropping a table removes the conditions on it, never the logic node.
    shop.db->m_Queries.DropNode(shop.orders);
    EXPECT_EQ(second->m_Where.GetCount(), 1);
    EXPECT_FALSE(second->m_Where.GetHead()->IsCondition());
}

TEST_F(QueryModelTest, UseOfNodesAndControls)
{
    DQuery* select = NewQuery("S");
    AddCondition(*select, shop.price, "BETWEEN", DQ_OPERAND_FIELD, "");
    // Only the second operand refers to Qty, so the check below shows that both operand fields are
    // searched.
    select->m_Where.GetTail()->m_pOperandField2 = shop.qty;
    EXPECT_EQ(select->IsNodeUsed(shop.price), 1);
    // A table counts as used when a condition stands on one of its fields.
    EXPECT_EQ(select->IsNodeUsed(shop.items), 1);
    EXPECT_EQ(select->IsNodeUsed(shop.qty), 1);
    EXPECT_EQ(select->IsNodeUsed(shop.name), 0);

    struct Case {
        const char* command;
        int valueKind;
        const char* op;
        unsigned long id;
        int expected;
    };
    // The column has control 5, the first operand 7 and the second 9. Control 5 counts for INSERT
    // with a control value but not for SELECT, 7 counts for DELETE but not for INSERT, and 9
    // counts only when the operator is BETWEEN.
    const Case cases[] = {
        { "DELETE", DQ_OPERAND_LITERAL, "=", 7, 1 },
        { "INSERT", DQ_OPERAND_LITERAL, "=", 7, 0 },
        { "INSERT", DQ_OPERAND_CONTROL, "=", 5, 1 },
        { "SELECT", DQ_OPERAND_CONTROL, "=", 5, 0 },
        { "UPDATE", DQ_OPERAND_LITERAL, "BETWEEN", 9, 1 },
        { "UPDATE", DQ_OPERAND_LITERAL, "=", 9, 0 },
    };
    for (const Case& c : cases) {
        DQuery* query = NewQuery("U", c.command);
        AddColumns(*query, { shop.name });
        query->m_Select.GetHead()->m_nValueKind = c.valueKind;
        query->m_Select.GetHead()->m_nControlID = 5;
        DQueryCondition* condition = AddCondition(*query, shop.price, c.op, DQ_OPERAND_CONTROL, "a", "b");
        condition->m_nControlID1 = 7;
        condition->m_nControlID2 = 9;
        EXPECT_EQ(query->UsesControl(c.id), c.expected) << c.command << " " << c.op << " " << c.id;
    }
    // Only attached owners keep a node in use.
    DQueryOwner detached;
    select->m_pOwner = &detached;
    // The query does use Price, as shown above, but its owner is not attached and the other
    // queries have no owner, so the list as a whole reports 0.
    EXPECT_EQ(shop.db->m_Queries.IsNodeUsed(shop.price), 0);
    struct Attached : DQueryOwner {
        int IsAttached() const override { return 1; }
    } attached;
    // The last query made by the loop. Its condition is on Price, so an attached owner is enough
    // to turn the answer to 1.
    DQuery* last = dynamic_cast<DQuery*>(shop.db->m_Queries.GetTail());
    last->m_pOwner = &attached;
    EXPECT_EQ(shop.db->m_Queries.IsNodeUsed(shop.price), 1);
    // Both owners are locals and end with this function, while the queries live on in the fixture.
    // The pointers are cleared so that none is left to a dead object.
    select->m_pOwner = nullptr;
    last->m_pOwner = nullptr;
}

TEST_F(QueryModelTest, ConditionTexts)
{
    struct Case {
        int field; // 0 Price, 1 Name, 2 InStock
        const char* op;
        int kind;
        const char* first;
        const char* second;
        const char* expected;
    };
    // Numbers stand bare and text literals get quotes. A control's name goes between percent
    // signs, without quotes even for a text field. A Boolean literal is trimmed and put in
    // capitals: " yes " becomes YES.
    const Case cases[] = {
        { 0, "BETWEEN", DQ_OPERAND_LITERAL, "10", "20", "Items.Price BETWEEN 10 AND 20" },
        { 1, "=", DQ_OPERAND_LITERAL, "Smith", "", "Items.Name = \"Smith\"" },
        { 1, "=", DQ_OPERAND_CONTROL, "Smith", "", "Items.Name = %Smith%" },
        { 2, "=", DQ_OPERAND_LITERAL, " yes ", "", "Items.InStock = YES" },
        { 0, "BETWEEN", DQ_OPERAND_CONTROL, "Low", "High", "Items.Price BETWEEN %Low% AND %High%" },
    };
    for (const Case& c : cases) {
        DQuery* query = NewQuery("C");
        DBObject* fields[] = { shop.price, shop.name, shop.inStock };
        DQueryCondition* condition = AddCondition(*query, fields[c.field], c.op, c.kind, c.first, c.second);
        EXPECT_EQ(std::string(GetConditionText(condition)), c.expected);
    }
    DQuery* query = NewQuery("F");
    DQueryCondition* byField = AddCondition(*query, shop.price, "=", DQ_OPERAND_FIELD, "Shop.Orders.Qty");
    byField->m_pOperandField1 = shop.qty;
    // The operand is written as table and field only, although the text given also named the
    // database.
    EXPECT_EQ(std::string(GetConditionText(byField)), "Items.Price = Orders.Qty");
}

TEST_F(QueryModelTest, WhereTextsFollowTheTreeAndEachNodesOperator)
{
    struct Item {
        int depth;
        int logic; // -1: a condition on Price = the text
        const char* text;
    };
    struct Case {
        std::vector<Item> items;
        const char* expected;
    };
    // Items are listed parent first. In the fourth row the AND at depth 1 has three children at
    // depth 2: condition 1, an OR and condition 4. Conditions 2 and 3 at depth 3 belong to the OR,
    // which gives the inner pair of brackets.
    const Case cases[] = {
        { {}, "" },
        { { { 1, -1, "1" } }, "Items.Price = 1" },
        { { { 1, DQ_LOGIC_OR, "" }, { 2, -1, "1" }, { 2, -1, "2" } },
            "(Items.Price = 1) OR (Items.Price = 2)" },
        { { { 1, DQ_LOGIC_AND, "" }, { 2, -1, "1" }, { 2, DQ_LOGIC_OR, "" }, { 3, -1, "2" }, { 3, -1, "3" },
              { 2, -1, "4" } },
            "(Items.Price = 1) AND ((Items.Price = 2) OR (Items.Price = 3)) AND (Items.Price = 4)" },
        // Every root counts, joined with AND.
        { { { 1, -1, "1" }, { 1, DQ_LOGIC_OR, "" }, { 2, -1, "2" }, { 2, -1, "3" } },
            "(Items.Price = 1) AND ((Items.Price = 2) OR (Items.Price = 3))" },
        // A logic node alone, or one over nothing, gives no text.
        { { { 1, DQ_LOGIC_AND, "" } }, "" },
        { { { 1, DQ_LOGIC_AND, "" }, { 2, DQ_LOGIC_OR, "" }, { 2, -1, "1" } }, "Items.Price = 1" },
        // A node with one text passes it on as it is; only the outermost brackets go.
        { { { 1, DQ_LOGIC_AND, "" }, { 2, DQ_LOGIC_OR, "" }, { 3, -1, "1" }, { 3, -1, "2" } },
            "(Items.Price = 1) OR (Items.Price = 2)" },
    };
    for (const Case& c : cases) {
        // A new query for each row, since items are appended and those of earlier rows would
        // otherwise join in as further roots.
        DQuery* query = NewQuery("W");
        for (const Item& item : c.items)
            if (item.logic < 0)
                AddCondition(*query, shop.price, "=", DQ_OPERAND_LITERAL, item.text, "", item.depth);
            else
                AddLogic(*query, item.logic, item.depth);
        EXPECT_EQ(std::string(query->BuildWhereText()), c.expected);
    }
}

TEST_F(QueryModelTest, AVeryDeepTreeIsCutRatherThanOverflowingTheStack)
{
    DQuery* query = NewQuery("Deep");
    // Each node is the only child of the one before it, which makes a chain of 5000 levels with
    // one condition at the bottom. A node with one text passes it on, so a full walk would give
    // "Items.Price = 1". The empty result shows that the walk stops before it gets there.
    for (int depth = 1; depth <= 5000; ++depth)
        AddLogic(*query, DQ_LOGIC_AND, depth);
    AddCondition(*query, shop.price, "=", DQ_OPERAND_LITERAL, "1", "", 5001);
    EXPECT_EQ(std::string(query->BuildWhereText()), "");
}

} // namespace
