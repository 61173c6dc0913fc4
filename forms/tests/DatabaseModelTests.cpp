// Database definitions: nodes stored as blocks and archives and read back, parents found again,
// deep copies with their queries, query names, and the Database Wizard through the dialog seam.
#include "QueryFixtures.h"

#include <chunkio32/TestDocument.h>

#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>

namespace {

using namespace querytest;

// Gives each test a database list of its own and the means to write a document and read it back.
// Two outlines, one from before and one from after, are enough to compare structure and order.
class DatabaseModelTest : public chunkio32::testing::BlockDocumentTest {
protected:
    DDB ddb;
    DDBList& list() { return *DDB::pDDBList; }

    // The nodes of pDDBList as "level:parent path/name" lines.
    std::vector<std::string> Outline()
    {
        std::vector<std::string> lines;
        for (POSITION pos = list().GetHeadPosition(); pos;) {
            // The cast is used without a check, so this works only while the list holds nothing
            // but DBObject nodes.
            auto* node = dynamic_cast<DBObject*>(list().GetNext(pos));
            // The Price field of Shop gives "2:Shop.Items/Price", so a field attached to the wrong
            // parent shows up even if its name and place are right.
            lines.push_back(std::to_string(node->m_nLevel) + ":" + std::string(node->GetParentPath()) + "/"
                + std::string(node->m_strName));
        }
        return lines;
    }

    // Saves, empties the list and reads it again. Every node is deleted on the way, so pointers
    // taken before the call are invalid and nodes have to be looked up again.
    void ReloadFromBlocks()
    {
        WriteDocument([&](DRIFF& riff) { EXPECT_EQ(ddb.Save(riff, 0), 1); });
        DDB::ClearList(DDB::pDDBList);
        EXPECT_EQ(ReadDocument([&](DRIFF& riff) { return ddb.Open(riff); }), 1);
    }
};

// Fills members of the database and of a field with values that differ from their defaults, so a
// setting that is not stored comes back visibly changed.
TEST_F(DatabaseModelTest, NodesRoundTripThroughBlocksWithTheirSettings)
{
    Shop shop = BuildShop(list());
    shop.db->m_strLocation = CString(std::string(60, 'L').c_str());
    shop.db->m_strUser = "admin";
    shop.db->m_strPassword = "secret";
    shop.db->m_nDSNType = 1;
    shop.name->m_nDateFormat = 3;
    shop.name->m_strLocation = "Customer's name";
    shop.db->m_TreeItem.state = 7;
    shop.db->m_TreeItem.pszText = 0x1234;
    const std::vector<std::string> before = Outline();

    ReloadFromBlocks();

    EXPECT_EQ(Outline(), before);
    DBObject* db = FindDBObject("Shop", DB_LEVEL_DATABASE);
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(std::string(db->m_strLocation), std::string(60, 'L'));
    EXPECT_EQ(std::string(db->m_strUser), "admin");
    EXPECT_EQ(db->m_nDSNType, 1);
    EXPECT_EQ(db->m_TreeItem.state, 7u);
    // Neither the password nor the process's text pointer reaches the document.
    EXPECT_EQ(std::string(db->m_strPassword), "");
    EXPECT_EQ(db->m_TreeItem.pszText, 0u);
    DBObject* name = FindField("Shop.Items.Name");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->m_nDateFormat, 3);
    EXPECT_EQ(name->m_nDataType, DB_TYPE_VARCHAR);
    EXPECT_EQ(std::string(name->m_strLocation), "Customer's name");
    // Parents are stored by name and not by address, so the link has to lead to the new Items
    // node.
    EXPECT_EQ(name->m_pParent, FindTable("Shop.Items"));
    EXPECT_EQ(db->CountChildren(&list()), 2);
}

// Both databases have a table called Orders, so a parent's name and level alone do not identify
// it. Fields would gather under one of the two if the path were not taken into account.
TEST_F(DatabaseModelTest, TablesOfOneNameInTwoDatabasesKeepTheirFields)
{
    DBObject* first = AddNode(list(), DB_LEVEL_DATABASE, "North", nullptr);
    DBObject* firstOrders = AddNode(list(), DB_LEVEL_TABLE, "Orders", first);
    AddNode(list(), DB_LEVEL_FIELD, "NorthQty", firstOrders);
    DBObject* second = AddNode(list(), DB_LEVEL_DATABASE, "South", nullptr);
    DBObject* secondOrders = AddNode(list(), DB_LEVEL_TABLE, "Orders", second);
    AddNode(list(), DB_LEVEL_FIELD, "SouthQty", secondOrders);
    const std::vector<std::string> before = Outline();
    ReloadFromBlocks();
    EXPECT_EQ(Outline(), before);

    // An archive finds them the same way.
    ArchiveBytes bytes = StoreArchive([&](CArchive& ar) { list().Serialize(ar); });
    // Loading adds to the list, so the old nodes have to go first.
    DDB::ClearList(DDB::pDDBList);
    LoadArchive(bytes, [&](CArchive& ar) { list().Serialize(ar); });
    EXPECT_EQ(Outline(), before);
}

// Qty names only "Orders" at level 1, which fits two tables. The one read last, under South, is
// taken, so files written this way depend on a table's fields coming directly after it.
TEST_F(DatabaseModelTest, ParentsWithoutAPathFallBackToTheLastNodeOfTheirName)
{
    // A document of an older writer: "Parn" and "Part" only.
    auto writeNode
        = [](DRIFF& riff, const char* parent, uint32_t parentLevel, uint32_t level, const char* name) {
              ASSERT_EQ(riff.OpenNewBlock("DBOb", MMIO_CREATELIST), 0u);
              // The stored length includes the closing zero, as it does for the name below.
              riff.MakeBlock("Parn", parent, static_cast<DWORD>(strlen(parent) + 1));
              riff.MakeBlock("Part", &parentLevel, 4);
              riff.MakeBlock("Ownt", &level, 4);
              riff.MakeBlock("Ownn", name, static_cast<DWORD>(strlen(name) + 1));
              ASSERT_EQ(riff.CloseBlock(), 0u);
          };
    WriteDocument([&](DRIFF& riff) {
        writeNode(riff, "", 0, 0, "North");
        writeNode(riff, "North", 0, 1, "Orders");
        writeNode(riff, "", 0, 0, "South");
        writeNode(riff, "South", 0, 1, "Orders");
        writeNode(riff, "Orders", 1, 2, "Qty");
    });
    EXPECT_EQ(ReadDocument([&](DRIFF& riff) { return ddb.Open(riff); }), 1);
    EXPECT_EQ(Outline(),
        (std::vector<std::string> {
            "0:/North", "1:North/Orders", "0:/South", "1:South/Orders", "2:South.Orders/Qty" }));
    // Every node missing a block keeps its constructed value.
    EXPECT_EQ(FindField("South.Orders.Qty")->m_nDataType, DB_TYPE_INTEGER);
}

// Builds 1 + 40 + 40 * 30 = 1241 nodes. Every table has the same thirty field names, so only the
// full path tells the fields apart.
TEST_F(DatabaseModelTest, EveryNodeOfALargeListIsFoundByItsPath)
{
    // Enough nodes for the name index to grow several times, read back so that the searches
    // after the read use the read's own index, then with a node deleted.
    auto add = [&](int level, const std::string& name, DBObject* parent) {
        // The list takes the node over, and ClearList deletes it later.
        auto* node = new DBObject;
        node->m_nLevel = level;
        node->m_strName = name.c_str();
        node->m_pParent = parent;
        list().AddTail(node);
        return node;
    };
    DBObject* db = add(DB_LEVEL_DATABASE, "Big", nullptr);
    for (int t = 0; t < 40; ++t) {
        DBObject* table = add(DB_LEVEL_TABLE, "T" + std::to_string(t), db);
        for (int f = 0; f < 30; ++f)
            add(DB_LEVEL_FIELD, "F" + std::to_string(f), table);
    }
    ReloadFromBlocks();

    for (int t = 0; t < 40; ++t) {
        const std::string table = "Big.T" + std::to_string(t);
        ASSERT_NE(FindTable(table.c_str()), nullptr) << table;
        for (int f = 0; f < 30; ++f) {
            const std::string path = table + ".F" + std::to_string(f);
            DBObject* field = FindField(path.c_str());
            ASSERT_NE(field, nullptr) << path;
            // Puts the path together again from the parents, so a field of the right name in the
            // wrong table would be noticed.
            EXPECT_EQ(std::string(field->GetParentPath()) + "." + std::string(field->m_strName), path);
        }
    }
    // Tables run from T0 to T39 and fields from F0 to F29, so these two are each one past the end
    // and must not be found.
    EXPECT_EQ(FindField("Big.T5.F30"), nullptr);
    EXPECT_EQ(FindField("Big.T40.F0"), nullptr);
    EXPECT_EQ(FindTable("Big.T4"), FindField("Big.T4.F0")->m_pParent);
    // A name shared by many nodes gives the last of them.
    EXPECT_EQ(FindDBObject("F7", DB_LEVEL_FIELD)->m_pParent, FindTable("Big.T39"));

    DBObject* gone = FindField("Big.T39.F29");
    // RemoveTail only unlinks the node, so it is deleted here. It is the last node added, T39's
    // F29, and the index must not go on returning it.
    delete list().RemoveTail();
    ASSERT_EQ(FindField("Big.T39.F29"), nullptr);
    // The pointer is dangling by now and may only be compared, not followed.
    EXPECT_NE(FindField("Big.T39.F28"), gone);
    // With the last F29 gone, a search by bare name has to fall back to the one before it, in T38.
    EXPECT_EQ(std::string(FindDBObject("F29", DB_LEVEL_FIELD)->GetParentPath()), "Big.T38");
}

// Finding no nodes counts as success, and the seven nodes already there, one database, two tables
// and four fields, stay in place.
TEST_F(DatabaseModelTest, ADocumentWithoutNodesAddsNothing)
{
    BuildShop(list());
    WriteDocument([&](DRIFF& riff) { riff.MakeBlock("Othr", "x", 1); });
    EXPECT_EQ(ReadDocument([&](DRIFF& riff) { return ddb.Open(riff); }), 1);
    EXPECT_EQ(list().GetCount(), 7);
}

// A query points at fields and tables as well as at its own From entries, and each of these
// pointers has to be found again among the nodes just read.
TEST_F(DatabaseModelTest, ArchivesKeepSettingsAndRelinkQueries)
{
    Shop shop = BuildShop(list());
    shop.name->m_nDateFormat = 2;
    shop.db->m_nDSNType = 4;
    shop.db->m_strPassword = "secret";
    ddb.m_pCurrentDB = shop.db;
    DQuery* query = ddb.InitQObject("Find");
    query->m_strCommand = "SELECT";
    query->m_strHeading = "info@example.com";
    AddColumns(*query, { shop.name, shop.price });
    AddCondition(*query, shop.price, "BETWEEN", DQ_OPERAND_FIELD, "", "");
    // The two operand fields come from different tables, so mixing them up on reading would show.
    query->m_Where.GetTail()->m_pOperandField1 = shop.price;
    query->m_Where.GetTail()->m_pOperandField2 = shop.qty;

    ArchiveBytes bytes = StoreArchive([&](CArchive& ar) { list().Serialize(ar); });
    DDB::ClearList(DDB::pDDBList);
    LoadArchive(bytes, [&](CArchive& ar) { list().Serialize(ar); });

    DBObject* db = FindDBObject("Shop", DB_LEVEL_DATABASE);
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(db->m_nDSNType, 4);
    EXPECT_EQ(std::string(db->m_strPassword), "");
    EXPECT_EQ(FindField("Shop.Items.Name")->m_nDateFormat, 2);
    ASSERT_EQ(db->m_Queries.GetCount(), 1);
    auto* read = dynamic_cast<DQuery*>(db->m_Queries.GetHead());
    EXPECT_EQ(read->m_pDatabase, db);
    EXPECT_EQ(std::string(read->m_strHeading), "info@example.com");
    ASSERT_EQ(read->m_Select.GetCount(), 2);
    EXPECT_EQ(read->m_Select.GetHead()->m_pField, FindField("Shop.Items.Name"));
    // The column must point into the From list of the query just read, so the link is restored
    // within the query too.
    EXPECT_EQ(read->m_Select.GetHead()->m_pTableElement, read->m_From.GetHead());
    EXPECT_EQ(read->m_From.GetHead()->m_pTable, FindTable("Shop.Items"));
    const DQueryCondition* between = read->m_Where.GetHead();
    EXPECT_EQ(between->m_pOperandField1, FindField("Shop.Items.Price"));
    EXPECT_EQ(between->m_pOperandField2, FindField("Shop.Orders.Qty"));
    // The operand was given an empty text but comes back as table and field name, without the
    // database.
    EXPECT_EQ(std::string(between->m_strOperand2), "Orders.Qty");
}

TEST_F(DatabaseModelTest, AnArchiveNamingOneObjectTwiceGivesItOneOwner)
{
    Shop shop = BuildShop(list());
    ddb.m_pCurrentDB = shop.db;
    ddb.InitQObject("Q");
    // The same node twice in the list, and the database's query at the top level too.
    list().AddTail(shop.items);
    list().AddTail(shop.db->m_Queries.GetHead());
    ArchiveBytes bytes = StoreArchive([&](CArchive& ar) { list().Serialize(ar); });
    // Takes out the two extra entries before the list is cleared, since ClearList would otherwise
    // delete the same objects twice. RemoveTail leaves the objects themselves alone.
    list().RemoveTail();
    list().RemoveTail();
    DDB::ClearList(DDB::pDDBList);
    LoadArchive(bytes, [&](CArchive& ar) { list().Serialize(ar); });
    // The repeated node and the top-level query were not added again: seven nodes are left, and
    // the query belongs to its database alone.
    EXPECT_EQ(list().GetCount(), 7);
    EXPECT_EQ(FindDBObject("Shop", DB_LEVEL_DATABASE)->m_Queries.GetCount(), 1);
}

// A copy has to stand alone: its queries may point only at copied nodes, or they would dangle once
// either list is cleared.
TEST_F(DatabaseModelTest, DeepCopiesRelinkQueriesToTheCopiedNodes)
{
    Shop shop = BuildShop(list());
    shop.db->m_strPassword = "secret";
    ddb.m_pCurrentDB = shop.db;
    DQuery* query = ddb.InitQObject("Find");
    AddColumns(*query, { shop.name });
    AddCondition(*query, shop.price, "=", DQ_OPERAND_FIELD, "");
    query->m_Where.GetTail()->m_pOperandField1 = shop.qty;
    DQueryOwner owner;
    query->m_pOwner = &owner;

    DDBList copy;
    copy.Copy(list());
    ASSERT_EQ(copy.GetCount(), 7);
    auto* db = dynamic_cast<DBObject*>(copy.GetHead());
    // A copy in memory keeps the password, unlike a document or an archive.
    EXPECT_EQ(std::string(db->m_strPassword), "secret");
    auto* copied = dynamic_cast<DQuery*>(db->m_Queries.GetHead());
    ASSERT_NE(copied, query);
    EXPECT_EQ(copied->m_pDatabase, db);
    // Copying moves the owner over to the new query, so whoever throws the copy away has to call
    // ValidateAfterCopy on the list that stays.
    EXPECT_EQ(owner.m_pQuery, copied);
    const DQueryColumn* column = copied->m_Select.GetHead();
    EXPECT_NE(column->m_pField, shop.name);
    // Two steps up, from field to table to database, have to end at the copied database, which
    // shows that the parents were relinked as well.
    EXPECT_EQ(column->m_pField->m_pParent->m_pParent, db);
    EXPECT_EQ(column->m_pTableElement, copied->m_From.GetHead());
    EXPECT_EQ(copied->m_Where.GetHead()->m_pOperandField1->m_pParent->m_pParent, db);

    // The owner goes back to the document's query, and drops the copy's when it is cleared.
    DDB::ValidateAfterCopy(&list());
    EXPECT_EQ(owner.m_pQuery, query);
    DDB::ClearList(&copy);
    // The owner had already gone back to the first query, so clearing the copy must not take that
    // link away.
    EXPECT_EQ(owner.m_pQuery, query);
    query->m_pOwner = nullptr;
}

// Copying keeps track of which node became which, and an exception must not leave that record
// behind for the next copy to use.
TEST_F(DatabaseModelTest, ACopyThatThrowsLeavesNoCopyUnderWay)
{
    // An owner whose relinking fails once, in the middle of copying the database's query.
    struct FailingOwner : DQueryOwner {
        bool fail = true;
        void Relink(DBObject* database, DQuery* query) override
        {
            // Reads the flag and clears it in one go, so the first call throws and later ones go
            // through to the base class.
            if (std::exchange(fail, false))
                throw std::runtime_error("relink failed");
            DQueryOwner::Relink(database, query);
        }
    };
    Shop shop = BuildShop(list());
    ddb.m_pCurrentDB = shop.db;
    DQuery* query = ddb.InitQObject("Find");
    AddColumns(*query, { shop.name });
    FailingOwner owner;
    query->m_pOwner = &owner;

    DDBList failed;
    EXPECT_THROW(failed.Copy(list()), std::runtime_error);
    // The failed copy may already hold some nodes, and these still have to be freed.
    DDB::ClearList(&failed);

    // The next copy finds its own copies, not those of the copy that failed.
    DDBList copy;
    copy.Copy(list());
    ASSERT_EQ(copy.GetCount(), 7);
    auto* db = dynamic_cast<DBObject*>(copy.GetHead());
    auto* copied = dynamic_cast<DQuery*>(db->m_Queries.GetHead());
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->m_Select.GetHead()->m_pField->m_pParent->m_pParent, db);
    DDB::ValidateAfterCopy(&list());
    DDB::ClearList(&copy);
    query->m_pOwner = nullptr;
}

// The number is the lowest one not taken: with 1 and 3 in use the answer is 2, and with 1 and 2 it
// is 3.
TEST_F(DatabaseModelTest, NewQueryNamesFillTheFirstGap)
{
    struct Case {
        std::vector<const char*> existing;
        const char* expected;
    };
    const Case cases[] = {
        { {}, "NewQuery_1" },
        { { "NewQuery_1", "NewQuery_3" }, "NewQuery_2" },
        { { "NewQuery_1", "NewQuery_2" }, "NewQuery_3" },
        { { "newquery_1" }, "NewQuery_1" },
    };
    for (const Case& c : cases) {
        // Each case starts from a new Shop, so that queries from the case before do not count as
        // taken names.
        DDB::ClearList(DDB::pDDBList);
        Shop shop = BuildShop(list());
        ddb.m_pCurrentDB = shop.db;
        for (const char* name : c.existing)
            ddb.InitQObject(name);
        CString name;
        ddb.GetNewName(&name);
        EXPECT_EQ(std::string(name), c.expected) << c.existing.size();
    }
    // Names compare case-sensitively: the last database holds only "newquery_1".
    CString lower = "newquery_1";
    EXPECT_EQ(ddb.AlreadyInUse(lower, 0), 1);
    CString other = "NewQuery_1";
    EXPECT_EQ(ddb.AlreadyInUse(other, 0), 0);
}

// Given a table, the call must do nothing, even though the table belongs to a database that has a
// query.
TEST_F(DatabaseModelTest, RemovingQueriesOnlyAppliesToDatabases)
{
    Shop shop = BuildShop(list());
    ddb.m_pCurrentDB = shop.db;
    DQuery* query = ddb.InitQObject("Q");
    DQueryOwner owner;
    owner.m_pQuery = query;
    owner.m_pDatabase = shop.db;
    query->m_pOwner = &owner;
    ddb.RemDBQueries(shop.items);
    EXPECT_EQ(shop.db->m_Queries.GetCount(), 1);
    ddb.RemDBQueries(shop.db);
    EXPECT_EQ(shop.db->m_Queries.GetCount(), 0);
    // The form keeps no pointer to the deleted query.
    EXPECT_EQ(owner.m_pQuery, nullptr);
    EXPECT_EQ(owner.m_pDatabase, nullptr);
}

TEST_F(DatabaseModelTest, ChildrenAreWalkedInListOrder)
{
    Shop shop = BuildShop(list());
    std::vector<std::string> names;
    POSITION pos = list().GetHeadPosition();
    // GetNextChild moves pos past the child it returns, and pos becomes null at the end of the
    // list, so it is tested before the next call. If nodes remain but none is a child, the call
    // returns null and the loop ends that way.
    for (DBObject* child = shop.items->GetNextChild(pos, &list()); child;
         child = pos ? shop.items->GetNextChild(pos, &list()) : nullptr)
        names.emplace_back(child->m_strName);
    EXPECT_EQ(names, (std::vector<std::string> { "Name", "Price", "InStock" }));
    EXPECT_EQ(shop.items->GetFirstChild(&list()), shop.name);
    // Qty is the last node and a field, so the search runs through the list and finds nothing.
    EXPECT_EQ(shop.qty->GetFirstChild(&list()), nullptr);
}

TEST_F(DatabaseModelTest, TheWizardEditsACopyThatOkInstalls)
{
    Shop shop = BuildShop(list());
    ddb.m_pCurrentDB = shop.db;
    DQuery* query = ddb.InitQObject("Q");
    DQueryOwner owner;
    owner.m_pQuery = query;
    query->m_pOwner = &owner;
    ScriptedDialogs dialogs;
    // Runs in place of the wizard's window and changes the working copy, so the document's list
    // must show the new name only after OK.
    dialogs.editWorking = [](DDBList& working) {
        auto* db = dynamic_cast<DBObject*>(working.GetHead());
        db->m_strName = "Store";
    };

    dialogs.wizardOk = false;
    EXPECT_EQ(ddb.EditDB(), 0);
    EXPECT_EQ(std::string(dynamic_cast<DBObject*>(list().GetHead())->m_strName), "Shop");
    // Making the working copy had moved the owner to the copied query, so a cancelled run has to
    // move it back.
    EXPECT_EQ(owner.m_pQuery, query);

    dialogs.wizardOk = true;
    EXPECT_EQ(ddb.EditDB(), 1);
    auto* db = dynamic_cast<DBObject*>(list().GetHead());
    EXPECT_EQ(std::string(db->m_strName), "Store");
    // The owner's database was not set in this test, so the value comes from relinking when the
    // copy was installed.
    EXPECT_EQ(owner.m_pDatabase, db);
    ASSERT_NE(owner.m_pQuery, nullptr);
    EXPECT_EQ(owner.m_pQuery->m_pDatabase, db);
    // Both calls reached the wizard, so the unchanged list after the first one was due to Cancel
    // and not to a wizard that never opened.
    EXPECT_EQ(dialogs.wizardRuns, 2);
}

} // namespace
