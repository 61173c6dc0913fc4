// Queries stored as blocks and read back: every element kind, refreshed counts and operand
// names, control ids through the document's load map, and queries whose database is missing.
#include "QueryFixtures.h"

#include <jvcgi32/DR_Entity.h>

#include <chunkio32/TestDocument.h>
#include <pravane/kernel/Corruption.h>

#include <cstring>
#include <fstream>

#include <gtest/gtest.h>

namespace {

using namespace querytest;

// Saves queries and their database definitions into a block document, reads them back and compares
// the result. RoundTrip does this in one go: it writes the definitions, then the query, empties
// DDB::pDDBList and reads in the same order, so links in the read query can come only from stored
// names. Tests that need damaged bytes or a load map of their own do these steps by hand. The
// global list is shared state: nodes obtained before it is cleared are not used afterwards but
// looked up again with FindField or FindTable, and a read query is unlinked from its database
// before it goes away.
class QueryStorageTest : public chunkio32::testing::BlockDocumentTest {
protected:
    DDB ddb;
    Shop shop = BuildShop(*DDB::pDDBList);

    DQuery* NewQuery(const char* command)
    {
        // The new query belongs to whichever database is current, so this must be set before
        // InitQObject.
        ddb.m_pCurrentDB = shop.db;
        DQuery* query = ddb.InitQObject("Find");
        query->m_strCommand = command;
        return query;
    }

    // Saves the definitions and `query` into one document, empties pDDBList, and reads the
    // query back after the definitions (or alone, when `withDefinitions` is false).
    std::unique_ptr<DQuery> RoundTrip(DQuery& query, bool withDefinitions = true)
    {
        WriteDocument([&](DRIFF& riff) {
            EXPECT_EQ(ddb.Save(riff, 0), 1);
            EXPECT_EQ(riff.OpenNewBlock("QURY", MMIO_CREATELIST), 0u);
            EXPECT_EQ(query.Save(riff, 0), 1);
            EXPECT_EQ(riff.CloseBlock(), 0u);
        });
        // Without this the definitions read below would meet the old ones still in the list, and a
        // link to an old node would look like a correctly resolved one.
        DDB::ClearList(DDB::pDDBList);
        auto read = std::make_unique<DQuery>();
        ReadDocument([&](DRIFF& riff) {
            // The definitions have to be read first, because the query looks up its database and
            // fields while it is being opened.
            if (withDefinitions)
                ddb.Open(riff);
            DWORD size = 0;
            EXPECT_EQ(riff.FindBlock("QURY", &size), BIO_LIST);
            EXPECT_EQ(read->Open(riff), 1);
            // Leaves the QURY list that FindBlock entered, so the reader is back at the level it
            // came from.
            riff.ExitFromBlock();
            return 0;
        });
        // The database's list holds the read query; the test keeps ownership.
        if (read->m_pDatabase)
            read->m_pDatabase->m_Queries.RemoveAt(read->m_pDatabase->m_Queries.Find(read.get()));
        return read;
    }
};

TEST_F(QueryStorageTest, EveryElementKindRoundTrips)
{
    DQuery* query = NewQuery("UPDATE");
    query->m_nStyle = 1;
    query->m_nResultPortion = 10;
    query->m_strHeading = "Results\r\nfor you";
    AddColumns(*query, { shop.name, shop.price });
    // The two columns cover both ways to give a value: the first takes it from the control NameBox
    // with id 12, the second holds the literal 5.
    query->m_Select.GetHead()->m_nValueKind = DQ_OPERAND_CONTROL;
    query->m_Select.GetHead()->m_strValue = "NameBox";
    query->m_Select.GetHead()->m_nControlID = 12;
    query->m_Select.GetTail()->m_strValue = "5";
    // Three differs from the two columns selected from the table, so a use count rebuilt by
    // counting columns on reading would fail the check below.
    query->m_From.GetHead()->m_nUseCount = 3;
    auto* order = new DQueryOrder;
    order->m_pField = shop.price;
    order->m_pTable = shop.items;
    order->TakeNamesFromNodes();
    order->m_bDescending = 1;
    query->m_Order.AddTail(order);
    AddLogic(*query, DQ_LOGIC_OR, 1);
    DQueryCondition* between = AddCondition(*query, shop.price, "BETWEEN", DQ_OPERAND_FIELD, "", "", 2);
    // Only the node pointers are set, not the operand names. Saving has to derive the names from
    // them, which is checked below as Shop.Orders.Qty.
    between->m_pOperandField1 = shop.qty;
    between->m_pOperandField2 = shop.price;
    DQueryCondition* bound = AddCondition(*query, shop.name, "BETWEEN", DQ_OPERAND_CONTROL, "A", "B", 2);
    bound->m_nControlID1 = 21;
    bound->m_nControlID2 = 22;
    // Counts in memory that disagree with the lists are written as the list sizes.
    query->m_nSelectCount = 9;
    query->m_nWhereCount = 0;

    std::unique_ptr<DQuery> read = RoundTrip(*query);

    // Looked up anew by its full name, since shop.price belongs to the definitions that RoundTrip
    // cleared.
    DBObject* price = FindField("Shop.Items.Price");
    EXPECT_EQ(read->m_pDatabase, FindDBObject("Shop", DB_LEVEL_DATABASE));
    EXPECT_EQ(std::string(read->m_strCommand), "UPDATE");
    EXPECT_EQ(std::string(read->m_strHeading), "Results\r\nfor you");
    EXPECT_EQ(read->m_nStyle, 1);
    EXPECT_EQ(read->m_nResultPortion, 10);
    EXPECT_EQ(read->m_nSelectCount, 2);
    // The OR element and the two BETWEEN conditions make three, not the 0 left in memory before
    // saving.
    EXPECT_EQ(read->m_nWhereCount, 3);
    ASSERT_EQ(read->m_From.GetCount(), 1);
    EXPECT_EQ(read->m_From.GetHead()->m_nUseCount, 3);
    EXPECT_EQ(read->m_From.GetHead()->m_pTable, FindTable("Shop.Items"));
    ASSERT_EQ(read->m_Select.GetCount(), 2);
    const DQueryColumn* bindingColumn = read->m_Select.GetHead();
    EXPECT_EQ(bindingColumn->m_nControlID, 12u);
    EXPECT_EQ(bindingColumn->m_nValueKind, DQ_OPERAND_CONTROL);
    EXPECT_EQ(bindingColumn->m_bValueSet, 1);
    // The link from column to table must lead to the From element of the read query itself.
    EXPECT_EQ(bindingColumn->m_pTableElement, read->m_From.GetHead());
    EXPECT_EQ(read->m_Select.GetTail()->m_pField, price);
    EXPECT_EQ(read->m_Select.GetTail()->m_nControlID, 0u);
    ASSERT_EQ(read->m_Order.GetCount(), 1);
    EXPECT_EQ(read->m_Order.GetHead()->m_bDescending, 1);
    ASSERT_EQ(read->m_Where.GetCount(), 3);
    EXPECT_EQ(read->m_Where.GetHead()->m_nLogic, DQ_LOGIC_OR);
    // The position walk skips the OR element, then takes the two conditions in the order they were
    // stored.
    POSITION pos = read->m_Where.GetHeadPosition();
    read->m_Where.GetNext(pos);
    const DQueryCondition* readBetween = read->m_Where.GetNext(pos);
    EXPECT_EQ(std::string(readBetween->m_strOperand1), "Shop.Orders.Qty");
    EXPECT_EQ(readBetween->m_pOperandField1, FindField("Shop.Orders.Qty"));
    EXPECT_EQ(readBetween->m_pOperandField2, price);
    EXPECT_EQ(readBetween->m_nDepth, 2);
    const DQueryCondition* readBound = read->m_Where.GetNext(pos);
    EXPECT_EQ(readBound->m_nControlID1, 21u);
    EXPECT_EQ(readBound->m_nControlID2, 22u);
    // The OR at depth 1 joins the two conditions at depth 2. Field operands appear as table and
    // column, while controls appear as their name between percent signs, quoted here because Name
    // is a text field.
    EXPECT_EQ(std::string(read->BuildWhereText()),
        "(Items.Price BETWEEN Orders.Qty AND Items.Price) OR (Items.Name BETWEEN '%A%' AND '%B%')");
}

TEST_F(QueryStorageTest, EmptyListsAreWrittenAndReadEmpty)
{
    DQuery* query = NewQuery("DELETE");
    std::unique_ptr<DQuery> read = RoundTrip(*query);
    EXPECT_TRUE(read->m_Where.IsEmpty());
    EXPECT_TRUE(read->m_From.IsEmpty());
    EXPECT_EQ(read->m_nWhereCount, 0);
    EXPECT_EQ(std::string(read->m_strQueryName), "Find");
}

// The definitions' and the query's readers answer 1 whatever they meet, as their callers expect;
// damage that would read as missing nodes or elements goes to the corruption report, and a whole
// document reports none.
TEST_F(QueryStorageTest, DamageIsReportedThoughOpenAnswersOne)
{
    DQuery* query = NewQuery("SELECT");
    AddColumns(*query, { shop.name, shop.price });
    const std::string whole = WriteDocument([&](DRIFF& riff) {
        EXPECT_EQ(ddb.Save(riff, 0), 1);
        EXPECT_EQ(riff.OpenNewBlock("QURY", MMIO_CREATELIST), 0u);
        EXPECT_EQ(query->Save(riff, 0), 1);
        EXPECT_EQ(riff.CloseBlock(), 0u);
    });
    // Makes a copy of the document in which the first block called `name` claims `by` bytes more
    // than it has. A block starts with a four-character id followed by a four-byte size, hence the
    // offset of 4. No bytes are added, so the block reaches into whatever follows it.
    auto grown = [&](const char* name, uint32_t by) {
        std::string bytes = whole;
        const size_t at = bytes.find(name);
        uint32_t size = 0;
        std::memcpy(&size, bytes.data() + at + 4, 4);
        size += by;
        std::memcpy(bytes.data() + at + 4, &size, 4);
        return bytes;
    };
    std::string flipped = whole;
    // A list is stored as LIST, four size bytes and then its type, so five bytes before elsl is
    // the final T. Flipping bit 0x20 makes it a lower-case t, and the id no longer reads as LIST.
    flipped[whole.find("elsl") - 5] ^= 0x20; // the select list's "LIST"
    struct Case {
        const char* damage;
        std::string bytes;
    };
    const Case cases[] = {
        { nullptr, whole },
        { "a node's name grown over the blocks after it", grown("Ownn", 9) },
        { "a select element's field name grown", grown("fd00", 9) },
        { "the select list's LIST id flipped", flipped },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage ? c.damage : "whole");
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before ReadDocument opens it.
        std::ofstream(Posix("doc.riff"), std::ios::binary | std::ios::trunc) << c.bytes;
        DDB::ClearList(DDB::pDDBList);
        DQuery read;
        // Created before reading starts, so that it is listening when the damage is met. It is new
        // for each case, so one case's report cannot count for the next.
        kernel::FirstCorruption heard;
        ReadDocument([&](DRIFF& riff) {
            EXPECT_EQ(ddb.Open(riff), 1);
            DWORD size = 0;
            EXPECT_EQ(riff.FindBlock("QURY", &size), BIO_LIST);
            EXPECT_EQ(read.Open(riff), 1);
            riff.ExitFromBlock();
            return 0;
        });
        // Checks both directions at once: a damaged document must report something, and the whole
        // one, whose damage text is null, must report nothing.
        EXPECT_EQ(heard.What() != nullptr, c.damage != nullptr);
        // `read` is a local of this loop pass. If it was linked to a database, the link must go
        // before the object does, or the database's list would keep a dangling pointer.
        if (read.m_pDatabase)
            read.m_pDatabase->m_Queries.RemoveAt(read.m_pDatabase->m_Queries.Find(&read));
    }
}

TEST_F(QueryStorageTest, AQueryReadBeforeItsDatabaseHasNoNodes)
{
    DQuery* query = NewQuery("SELECT");
    AddColumns(*query, { shop.name });
    std::unique_ptr<DQuery> read = RoundTrip(*query, false);
    // With no definitions read, the database and field pointers stay null, but the stored names
    // survive and are what a later save relies on.
    EXPECT_EQ(read->m_pDatabase, nullptr);
    EXPECT_EQ(std::string(read->m_strDatabase), "Shop");
    ASSERT_EQ(read->m_Select.GetCount(), 1);
    EXPECT_EQ(read->m_Select.GetHead()->m_pField, nullptr);
    EXPECT_EQ(std::string(read->m_Select.GetHead()->m_strField), "Name");
    // Written again, it keeps the names it was read with.
    read->m_pOwner = nullptr;
    // RoundTrip left the list without the shop, so it is built again to give the second document
    // definitions to save.
    DDB::ClearList(DDB::pDDBList);
    shop = BuildShop(*DDB::pDDBList);
    std::unique_ptr<DQuery> again = RoundTrip(*read);
    // The field resolves this time, which shows that its name was written even though the saved
    // query had no node for it.
    EXPECT_EQ(again->m_Select.GetHead()->m_pField, FindField("Shop.Items.Name"));
}

TEST_F(QueryStorageTest, ControlIdsFollowTheDocumentsLoadMap)
{
    DQuery* query = NewQuery("DELETE");
    DQueryCondition* condition = AddCondition(*query, shop.price, "=", DQ_OPERAND_CONTROL, "PriceBox");
    condition->m_nControlID1 = 40;
    WriteDocument([&](DRIFF& riff) {
        EXPECT_EQ(ddb.Save(riff, 0), 1);
        EXPECT_EQ(query->Save(riff, 0), 1);
    });
    DDB::ClearList(DDB::pDDBList);
    DQuery read;
    // Another object holds id 40 in this process, so the field stored as 40 gets another id.
    int holder = 0;
    int field = 0;
    // Registers `holder` and then moves it to id 40, so that 40 is taken when the document is
    // read.
    DR_ObjReg::RestoreRegistration(&holder, DR_ObjReg::RegisterNewObject(&holder) ? 40 : 0);
    unsigned long given = DR_ObjReg::RegisterNewObject(&field);
    ReadDocument([&](DRIFF& riff) {
        // Because 40 is held, the field keeps `given`, and the document's load map records that 40
        // now means `given`. This comes before the query is opened, so the entry is there when its
        // condition brings up 40.
        EXPECT_EQ(DR_ObjReg::AdoptStoredID(&field, given, 40, riff.m_hBIO), given);
        ddb.Open(riff);
        read.Open(riff);
        // The map is dropped only after the query has been read, since the translation of its
        // control id depends on it.
        DR_ObjReg::ForgetDocument(riff.m_hBIO);
        return 0;
    });
    ASSERT_EQ(read.m_Where.GetCount(), 1);
    EXPECT_EQ(read.m_Where.GetHead()->m_nControlID1, given);
    EXPECT_NE(given, 40u);
    // Both ids point at local variables, so they are released before the test returns.
    DR_ObjReg::KillRegistration(40);
    DR_ObjReg::KillRegistration(given);
    read.m_pDatabase->m_Queries.RemoveAt(read.m_pDatabase->m_Queries.Find(&read));
}

} // namespace
