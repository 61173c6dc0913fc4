// The query-backed form action: the wizard keeping or replacing its query through the dialog
// seam, copies, deleted controls undone into place, and the working copy of the definitions
// installed as one undoable step.
#include "QueryFixtures.h"

#include <jvcgi32/DR_SQL.h>
#include <jvword32/DUndo.h>

#include <chunkio32/TestDocument.h>

#include <gtest/gtest.h>

namespace {

using namespace querytest;

class QueryActionTest : public chunkio32::testing::BlockDocumentTest {
protected:
    // Has to stay ahead of shop: members are built in the order of declaration, and BuildShop
    // dereferences DDB::pDDBList, which this object sets up.
    DDB ddb;
    Shop shop = BuildShop(*DDB::pDDBList);
    // Declared last, so it is destroyed first and puts the earlier dialogs back while the
    // definitions still exist.
    ScriptedDialogs dialogs;

    // Sets the answer of the data source dialog, with OK pressed. The answer stays until the next
    // call, so repeated wizard runs get the same one. A null database stands for OK with nothing
    // chosen.
    void Choose(DBObject* database, const char* command) { dialogs.source = { true, database, command }; }
};

// The frame recorded under UNDO_AS_STEP, or null when the call recorded nothing.
std::unique_ptr<DUndoFrameStep> TakeStep(void* out)
{
    // Takes ownership without clearing the caller's pointer, so each result may be taken only
    // once. Set the pointer to null again before reusing it for another call.
    std::unique_ptr<DUndoFrameStep> step(static_cast<DUndoFrameStep*>(out));
    if (step && !step->GetFrame())
        step.reset();
    return step;
}

// Lists the column values first and then the first operand of each condition, both in list order.
// Comparing two results thus checks positions as well as contents. Second operands are left out,
// so "w3" never shows up.
std::vector<std::string> Values(const DQuery& query)
{
    std::vector<std::string> values;
    for (POSITION pos = query.m_Select.GetHeadPosition(); pos;)
        values.emplace_back(query.m_Select.GetNext(pos)->m_strValue);
    for (POSITION pos = query.m_Where.GetHeadPosition(); pos;)
        values.emplace_back(query.m_Where.GetNext(pos)->m_strOperand1);
    return values;
}

TEST_F(QueryActionTest, TheWizardKeepsOrReplacesTheQuery)
{
    DR_SQL action;
    // A first run whose sheet is cancelled leaves no query behind.
    Choose(shop.db, "SELECT");
    action.QueryWizard();
    EXPECT_EQ(action.m_pQuery, nullptr);
    EXPECT_EQ(action.m_pDatabase, nullptr);
    EXPECT_TRUE(shop.db->m_Queries.IsEmpty());
    // This is recorded before the scripted answer is given, so it is the command the action itself
    // proposes when it has no query yet.
    EXPECT_EQ(dialogs.offeredCommand, "SELECT");

    dialogs.sheetOk = true;
    // The callback runs inside the query sheet, so the column goes into the query the wizard is
    // working on at that moment.
    dialogs.editQuery = [&](DQuery& query) { AddColumns(query, { shop.name }); };
    action.QueryWizard();
    DQuery* query = action.m_pQuery;
    ASSERT_NE(query, nullptr);
    // The number is still 1 after the cancelled first run, which used up no name.
    EXPECT_EQ(std::string(query->m_strQueryName), "NewQuery_1");
    EXPECT_EQ(query->m_pOwner, &action);
    EXPECT_EQ(dialogs.sheetCaption, "Query Properties");

    // Same database and command: the query and its elements stay.
    dialogs.editQuery = nullptr;
    // No callback is set for this run, so the one column found afterwards is what the wizard kept
    // and not something the script added again.
    action.QueryWizard();
    EXPECT_EQ(action.m_pQuery, query);
    EXPECT_EQ(query->m_Select.GetCount(), 1);
    EXPECT_EQ(dialogs.offeredDatabase, shop.db);
    EXPECT_TRUE(dialogs.messageIds.empty());

    // Another command replaces it; a cancelled sheet then keeps the new, empty query.
    Choose(shop.db, "UPDATE");
    // Unlike the first cancelled run, this one has a query to replace. The exchange happens before
    // the sheet opens, so cancelling cannot bring the old query back, and the database still holds
    // one query, not two.
    dialogs.sheetOk = false;
    action.QueryWizard();
    ASSERT_NE(action.m_pQuery, nullptr);
    EXPECT_EQ(std::string(action.m_pQuery->m_strCommand), "UPDATE");
    EXPECT_TRUE(action.m_pQuery->m_Select.IsEmpty());
    EXPECT_EQ(shop.db->m_Queries.GetCount(), 1);
    EXPECT_EQ(dialogs.messages, (std::vector<std::string> { "Old query's deleted and new constructed" }));

    // OK without a database says so and changes nothing.
    Choose(nullptr, "SELECT");
    action.QueryWizard();
    EXPECT_EQ(dialogs.messages.back(), "No source for query");
    EXPECT_EQ(std::string(action.m_pQuery->m_strCommand), "UPDATE");
}

TEST_F(QueryActionTest, CopiesGetQueriesOfTheirOwn)
{
    DR_SQL source;
    Choose(shop.db, "SELECT");
    dialogs.sheetOk = true;
    dialogs.editQuery = [&](DQuery& query) { AddColumns(query, { shop.name, shop.price }); };
    source.QueryWizard();
    ASSERT_NE(source.m_pQuery, nullptr);
    // The three ways to copy, by reference, by pointer and by assignment, must each build a
    // separate query whose owner is the new action. Sharing the source's query would leave it with
    // an owner that is not the source.
    DR_SQL copy(source);
    DR_SQL fromPointer(&source);
    DR_SQL assigned;
    assigned = source;
    for (DR_SQL* action : { &copy, &fromPointer, &assigned }) {
        ASSERT_NE(action->m_pQuery, nullptr);
        EXPECT_NE(action->m_pQuery, source.m_pQuery);
        EXPECT_EQ(action->m_pQuery->m_pOwner, action);
        EXPECT_EQ(action->m_pQuery->m_Select.GetCount(), 2);
        EXPECT_EQ(action->m_pDatabase, shop.db);
    }
    // The source's query and one for each of the three copies.
    EXPECT_EQ(shop.db->m_Queries.GetCount(), 4);
    // Assignment leaves the document's definitions as they were.
    EXPECT_EQ(dynamic_cast<DBObject*>(DDB::pDDBList->GetHead()), shop.db);
    // The cast picks the constructor that takes a pointer. A null source gives an action with
    // neither a query nor a current database.
    DR_SQL empty(static_cast<const DR_SQL*>(nullptr));
    EXPECT_EQ(empty.m_pQuery, nullptr);
    EXPECT_EQ(empty.m_pCurrentDB, nullptr);
}

TEST_F(QueryActionTest, DeletedControlsAreUndoneIntoTheirPlaces)
{
    DR_SQL action;
    Choose(shop.db, "UPDATE");
    dialogs.sheetOk = true;
    action.QueryWizard();
    DQuery& query = *action.m_pQuery;
    AddColumns(query, { shop.name, shop.price, shop.inStock });
    // Columns "a" and "b" use control 7 and "c" uses control 3. The two to be removed are
    // neighbours at the head, so undo has to put both back in front of "c" and in their old order.
    const unsigned long ids[] = { 7, 7, 3 };
    const char* values[] = { "a", "b", "c" };
    int i = 0;
    for (POSITION pos = query.m_Select.GetHeadPosition(); pos; ++i) {
        DQueryColumn* column = query.m_Select.GetNext(pos);
        column->m_nValueKind = DQ_OPERAND_CONTROL;
        column->m_nControlID = ids[i];
        column->m_strValue = values[i];
    }
    AddCondition(query, shop.price, "=", DQ_OPERAND_CONTROL, "w1")->m_nControlID1 = 3;
    // Control 7 is only the second operand here. It counts because BETWEEN uses both operands, so
    // the whole condition has to go.
    AddCondition(query, shop.price, "BETWEEN", DQ_OPERAND_CONTROL, "w2", "w3")->m_nControlID2 = 7;
    const std::vector<std::string> before = Values(query);

    void* out = nullptr;
    EXPECT_EQ(action.OnDeleteControl(7, UNDO_AS_STEP, &out), 1);
    std::unique_ptr<DUndoFrameStep> step = TakeStep(out);
    ASSERT_NE(step, nullptr);
    // One step for each element removed: columns "a" and "b" and the condition "w2". The column
    // "c" and the condition "w1" use control 3 and stay.
    EXPECT_EQ(step->GetFrame()->GetStepCount(), 3);
    EXPECT_STREQ(step->GetFrame()->GetName(), "Data Base Editing");
    EXPECT_EQ(Values(query), (std::vector<std::string> { "c", "w1" }));
    step->DoUndo();
    EXPECT_EQ(Values(query), before);
    step->DoRedo();
    EXPECT_EQ(Values(query), (std::vector<std::string> { "c", "w1" }));
    step->DoUndo();
    EXPECT_EQ(Values(query), before);

    // A control nothing uses records nothing; modes that record nothing change nothing.
    out = nullptr;
    // The result is 1 although nothing was removed. It is 0 only in the call below, whose mode
    // records nothing.
    EXPECT_EQ(action.OnDeleteControl(99, UNDO_AS_STEP, &out), 1);
    EXPECT_EQ(TakeStep(out), nullptr);
    EXPECT_EQ(action.OnDeleteControl(7, UNDO_NONE, nullptr), 0);
    EXPECT_EQ(Values(query), before);
}

TEST_F(QueryActionTest, AnEditedCopyIsInstalledAsOneUndoableStep)
{
    DR_SQL action;
    Choose(shop.db, "SELECT");
    dialogs.sheetOk = true;
    action.QueryWizard();
    DDBList* original = DDB::pDDBList;
    DQuery* originalQuery = action.m_pQuery;

    // Copies the definitions and turns the action towards the copy. From here until OK or Cancel,
    // m_pQuery and m_pDatabase point into the working list, while the document's own list stays as
    // it was.
    action.BackUp();
    ASSERT_NE(action.m_pWorkList, original);
    EXPECT_NE(action.m_pQuery, originalQuery);
    EXPECT_EQ(action.m_pDatabase, action.m_pWorkList->GetHead());
    action.m_pQuery->m_strHeading = "edited";

    void* out = nullptr;
    // Makes the working copy the document's list by exchanging the pointer and records the change.
    // The comparisons below therefore test which list is installed and not just its contents.
    action.OnDialogOk(UNDO_AS_STEP, &out);
    std::unique_ptr<DUndoFrameStep> step = TakeStep(out);
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(DDB::pDDBList, action.m_pWorkList);
    DDBList* edited = DDB::pDDBList;
    // Cancel right after OK has nothing left to throw away.
    action.OnDialogCancel();
    EXPECT_EQ(DDB::pDDBList, edited);
    EXPECT_EQ(std::string(action.m_pQuery->m_strHeading), "edited");

    // Undo must exchange the list and turn the action's query back with it. The heading is empty
    // again because the edit was made in the copy and never touched the original query.
    step->DoUndo();
    EXPECT_EQ(DDB::pDDBList, original);
    EXPECT_EQ(action.m_pQuery, originalQuery);
    EXPECT_EQ(std::string(action.m_pQuery->m_strHeading), "");
    step->DoRedo();
    EXPECT_EQ(DDB::pDDBList, edited);
    EXPECT_EQ(std::string(action.m_pQuery->m_strHeading), "edited");
    // The step owns the earlier definitions; dropping it leaves the action's query alone.
    step.reset();
    // The last move was a redo, so what the step frees is the original list. The edited one is
    // installed and the action still points into it.
    EXPECT_EQ(std::string(action.m_pQuery->m_strHeading), "edited");

    // A cancelled edit puts the owners back on the document's queries.
    action.BackUp();
    action.OnDialogCancel();
    EXPECT_EQ(action.m_pWorkList, DDB::pDDBList);
    EXPECT_EQ(action.m_pQuery->m_pDatabase, DDB::pDDBList->GetHead());
}

TEST_F(QueryActionTest, QueriesAreStoredAndReadWithTheirAction)
{
    DR_SQL action;
    Choose(shop.db, "DELETE");
    dialogs.sheetOk = true;
    action.QueryWizard();
    WriteDocument([&](DRIFF& riff) {
        EXPECT_EQ(ddb.Save(riff, 0), 1);
        EXPECT_EQ(action.Save(riff, 0), 1);
    });
    DR_SQL none;
    // An action without a query can be saved too and also returns 1.
    WriteDocument([&](DRIFF& riff) { EXPECT_EQ(none.Save(riff, 0), 1); });
    WriteDocument([&](DRIFF& riff) {
        EXPECT_EQ(ddb.Save(riff, 0), 1);
        EXPECT_EQ(action.Save(riff, 0), 1);
    });
    DR_SQL read;
    ReadDocument([&](DRIFF& riff) {
        EXPECT_EQ(read.Open(riff), 1);
        return 0;
    });
    ASSERT_NE(read.m_pQuery, nullptr);
    // The stored query finds its database among the definitions in memory, so the pointer equals
    // the one the fixture built.
    EXPECT_EQ(read.m_pDatabase, shop.db);
    EXPECT_EQ(read.m_pCurrentDB, shop.db);
    EXPECT_EQ(std::string(read.m_pQuery->m_strCommand), "DELETE");
    EXPECT_EQ(read.m_pQuery->m_pOwner, &read);
    // The query of the action that was saved and the one made by reading.
    EXPECT_EQ(shop.db->m_Queries.GetCount(), 2);
}

} // namespace
