// The data-source dialog's checks and its wizard button, the query action reaching it through
// the dialog seam, and the small dialogs: Add Dbase to Library, Edit Description, and the
// three query dialogs nothing opens.
#include <jvcgi32/DR_SQL.h>
#include <jvcgi32/DatabaseDialogs.h>
#include <jvcgi32/QueryDialogs.h>

#include "DBDialogIds.h"
#include "QueryFixtures.h"

#include <testkit/ModalScript.h>
#include <testkit/UiLog.h>
#include <win32/CommCtrl.h>
#include <win32/Dialogs.h>
#include <win32/MessageBox.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using querytest::AddNode;
using querytest::BuildShop;

// Returns the message texts and empties the log, so each call reports only what was shown since
// the one before. A second call for the same run would come back empty.
std::vector<std::string> TakeMessages()
{
    std::vector<std::string> texts;
    for (const auto& e : testkit::UiLogOf(testkit::UiEventKind::MessageBox))
        texts.push_back(e.text);
    testkit::ClearUiLog();
    return texts;
}

// Reads the items in the order the control holds them, so a test also sees whether the list is
// sorted.
std::vector<std::string> ComboItems(HWND dialog, int id)
{
    HWND combo = GetDlgItem(dialog, id);
    std::vector<std::string> items;
    const auto count = static_cast<int>(SendMessage(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        // CB_GETLBTEXT is not told the size of the buffer, so items read here may have at most 127
        // characters.
        char text[128] {};
        SendMessage(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        items.emplace_back(text);
    }
    return items;
}

// Builds a step that runs later, inside the modal loop. It keeps the pointer and not a copy of the
// text, so pass string literals or text that outlives the script.
testkit::ModalStep Choose(int id, const char* text)
{
    return [id, text](user::ModalLoop& loop) {
        HWND combo = GetDlgItem(loop.Window(), id);
        // CB_SELECTSTRING with -1 searches from the top and takes the first item that begins with
        // the text, ignoring case. An item whose name starts with another's could therefore be
        // picked by mistake.
        SendMessage(combo, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text));
        // Selecting by message sends the parent no CBN_SELCHANGE, unlike a user's click, so it is
        // sent by hand. Without it the dialog would not react to the choice.
        SendMessage(
            loop.Window(), WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
    };
}

// Types a name into the tree label being edited and ends the edit. The step before must have
// started the edit, or there is no edit control to find.
void EndLabelEdit(user::ModalLoop& loop, const char* text)
{
    HWND tree = GetDlgItem(loop.Window(), IDC_DBW_TREE);
    HWND edit = reinterpret_cast<HWND>(SendMessage(tree, TVM_GETEDITCONTROL, 0, 0));
    ASSERT_NE(edit, nullptr);
    SetWindowTextA(edit, text);
    // The FALSE means the edit is not cancelled, so the typed text is kept.
    SendMessage(tree, TVM_ENDEDITLABELNOW, FALSE, 0);
}

class DataSourceDialogTest : public testing::Test {
protected:
    void SetUp() override { testkit::ClearUiLog(); }

    DDB m_ddb; // a fresh DDB::pDDBList for the test
};

// Clicks OK three times in one run: with nothing chosen, with the incomplete database, and with
// Shop. The first two must each give a message and leave the dialog open, and only the third may
// close it.
TEST_F(DataSourceDialogTest, OkNeedsADatabaseWithATableAndAField)
{
    struct Case {
        const char* name;
        bool withTable;
        bool withField;
        const char* message;
    };
    const Case cases[] = {
        { "no table", false, false, "No tables for query" },
        { "a table, no field", true, false, "No fields for query" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DDBList list;
        DBObject* empty = AddNode(list, DB_LEVEL_DATABASE, "Empty", nullptr);
        if (c.withTable) {
            DBObject* table = AddNode(list, DB_LEVEL_TABLE, "T", empty);
            if (c.withField)
                AddNode(list, DB_LEVEL_FIELD, "F", table);
        }
        // A complete database next to the incomplete one, so the run can end with a valid choice.
        BuildShop(list);
        testkit::ModalScript script;
        script
            .Click(IDOK) // nothing chosen
            .AnswerMessageBox(IDOK)
            .Then(Choose(IDC_SOURCE_DATABASES, "Empty"))
            .Click(IDOK)
            .AnswerMessageBox(IDOK)
            .Then(Choose(IDC_SOURCE_DATABASES, "Shop"))
            .Then(Choose(IDC_SOURCE_COMMAND, "UPDATE"))
            .Click(IDOK);
        DBaseDlg dialog;
        dialog.m_pDBList = &list;
        ASSERT_EQ(dialog.DoModal(), IDOK);
        // The first message comes from the empty choice and is the same in both cases; the second
        // depends on how far the database called Empty was filled.
        EXPECT_EQ(TakeMessages(), (std::vector<std::string> { "No Data Base Specified", c.message }));
        ASSERT_NE(dialog.m_pSelectedDB, nullptr);
        EXPECT_EQ(std::string(dialog.m_pSelectedDB->m_strName), "Shop");
        EXPECT_EQ(std::string(dialog.m_strQueryType), "UPDATE");
        EXPECT_EQ(std::string(dialog.m_strDataSource), "Shop");
        DDB::ClearList(&list);
    }
}

// Presets must be matched to items of the combo boxes, and Cancel must close without the checks
// that OK makes, so no message may appear.
TEST_F(DataSourceDialogTest, PresetsShowAndCancelAlwaysCloses)
{
    BuildShop(*DDB::pDDBList);
    AddNode(*DDB::pDDBList, DB_LEVEL_DATABASE, "Archive", nullptr);
    std::vector<std::string> databases;
    std::vector<std::string> commands;
    std::string shownDatabase, shownCommand;
    testkit::ModalScript script;
    script
        .Then([&](user::ModalLoop& loop) {
            databases = ComboItems(loop.Window(), IDC_SOURCE_DATABASES);
            commands = ComboItems(loop.Window(), IDC_SOURCE_COMMAND);
            char text[64] {};
            GetDlgItemTextA(loop.Window(), IDC_SOURCE_DATABASES, text, sizeof text);
            shownDatabase = text;
            GetDlgItemTextA(loop.Window(), IDC_SOURCE_COMMAND, text, sizeof text);
            shownCommand = text;
        })
        .Click(IDCANCEL);
    DBaseDlg dialog;
    dialog.m_pDBList = DDB::pDDBList;
    dialog.m_strDataSource = "Shop";
    dialog.m_strQueryType = "INSERT";
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // Shop was added first but Archive is shown first, so the names are sorted and an item's
    // position says nothing about its place in the list.
    EXPECT_EQ(databases, (std::vector<std::string> { "Archive", "Shop" }));
    EXPECT_EQ(commands, (std::vector<std::string> { "DELETE", "INSERT", "SELECT", "UPDATE" }));
    EXPECT_EQ(shownDatabase, "Shop");
    EXPECT_EQ(shownCommand, "INSERT");
    EXPECT_TRUE(TakeMessages().empty());
}

// OK in the wizard replaces all nodes of the list, so a pointer held from before would dangle. The
// test follows the three that matter: the dialog's choice, the owner's database and the owner's
// query.
TEST_F(DataSourceDialogTest, TheWizardButtonEditsTheListAndOwnersFollowTheirQueries)
{
    querytest::Shop shop = BuildShop(*DDB::pDDBList);
    // InitQObject adds the query to the current database, so this has to be set first.
    m_ddb.m_pCurrentDB = shop.db;
    DQueryOwner owner;
    DQuery* query = m_ddb.InitQObject("Q");
    // Owner and query point at each other, and both directions have to be renewed when the list is
    // refilled.
    query->m_pOwner = &owner;
    owner.m_pDatabase = shop.db;
    owner.m_pQuery = query;

    testkit::ModalScript script;
    // Steps go to the innermost open dialog, so the first IDOK closes the wizard and the last one
    // the data-source dialog. In the wizard, each Add or Insert starts a label edit that the next
    // step has to end.
    script.Click(IDC_SOURCE_WIZARD)
        .Click(IDC_DBW_ADD) // a second database with a table and a field
        .Then([](user::ModalLoop& loop) { EndLabelEdit(loop, "Depot"); })
        .Click(IDC_DBW_INSERT)
        .Then([](user::ModalLoop& loop) { EndLabelEdit(loop, "Stock"); })
        .Click(IDC_DBW_INSERT)
        .Then([](user::ModalLoop& loop) { EndLabelEdit(loop, "Count"); })
        .Click(IDOK)
        .Click(IDC_SOURCE_WIZARD) // a run that is cancelled changes nothing
        .Click(IDC_DBW_ADD)
        .Then([](user::ModalLoop& loop) { EndLabelEdit(loop, "Scrap"); })
        .Click(IDCANCEL)
        .Then(Choose(IDC_SOURCE_DATABASES, "Depot"))
        .Then(Choose(IDC_SOURCE_COMMAND, "SELECT"))
        .Click(IDOK);
    DBaseDlg dialog;
    dialog.m_pDBList = DDB::pDDBList;
    ASSERT_EQ(dialog.DoModal(), IDOK);
    // A step that could not be carried out is recorded by the script, so this tells a failing
    // script from a failing dialog.
    EXPECT_TRUE(script.Errors().empty());
    ASSERT_NE(dialog.m_pSelectedDB, nullptr);
    EXPECT_EQ(std::string(dialog.m_pSelectedDB->m_strName), "Depot");
    // The chosen database has to be the node now in the list, not a leftover from before the
    // wizard ran.
    EXPECT_EQ(DDB::pDDBList->FindByName("Depot", DB_LEVEL_DATABASE), dialog.m_pSelectedDB);
    EXPECT_EQ(DDB::pDDBList->FindByName("Scrap", DB_LEVEL_DATABASE), nullptr);
    // The list was refilled with copies: the owner names the copy of its query in the copy of Shop.
    DBObject* shopNow = DDB::pDDBList->FindByName("Shop", DB_LEVEL_DATABASE);
    ASSERT_NE(shopNow, nullptr);
    EXPECT_EQ(owner.m_pDatabase, shopNow);
    ASSERT_EQ(shopNow->m_Queries.GetCount(), 1);
    EXPECT_EQ(owner.m_pQuery, shopNow->m_Queries.GetHead());
    EXPECT_EQ(owner.m_pQuery->m_pOwner, &owner);
    // The owner is a local and is gone before the fixture's list, so the link back to it is cut
    // here.
    owner.m_pQuery->m_pOwner = nullptr;
}

// The query sheet answers as told; the data-source dialog is the real one.
class SheetOnly : public DQueryDialogs {
public:
    // Installs itself on construction and puts the earlier object back on destruction, so
    // instances have to be nested and must live as long as the calls they answer.
    SheetOnly() { m_previous = Install(this); }
    ~SheetOnly() override { Install(m_previous); }
    // Notes what it was given and answers as if OK had been clicked. The database is used without
    // a null check, so a source must have been chosen by then.
    bool RunQuerySheet(const CString&, DQuery& query, DDBList&, DBObject* database, DR_SQL*) override
    {
        sheetDatabase = std::string(database->m_strName);
        sheetCommand = std::string(query.m_strCommand);
        return true;
    }
    std::string sheetDatabase;
    std::string sheetCommand;

private:
    DQueryDialogs* m_previous = nullptr;
};

// Joins two stages: the real dialog picks database and command, and the sheet must receive exactly
// these. The command is then looked for in the action's own query as well.
TEST_F(DataSourceDialogTest, TheQueryActionChoosesItsSourceInTheRealDialog)
{
    BuildShop(*DDB::pDDBList);
    SheetOnly sheet;
    DR_SQL action;
    action.Attach();
    action.BackUp();
    testkit::ModalScript script;
    script.Then(Choose(IDC_SOURCE_DATABASES, "Shop")).Then(Choose(IDC_SOURCE_COMMAND, "INSERT")).Click(IDOK);
    // Opens the data-source dialog modally, so the script above has to be in place before this
    // call.
    action.QueryWizard();
    EXPECT_TRUE(script.Errors().empty());
    EXPECT_EQ(sheet.sheetDatabase, "Shop");
    EXPECT_EQ(sheet.sheetCommand, "INSERT");
    ASSERT_NE(action.m_pQuery, nullptr);
    EXPECT_EQ(std::string(action.m_pQuery->m_strCommand), "INSERT");
    action.OnDialogOk(UNDO_NONE, nullptr);
}

// The dialog opens with nothing selected, and OK without a choice must give a message and keep it
// open. An empty list is the exception, since there is nothing to choose.
TEST_F(DataSourceDialogTest, AddDbaseToLibraryListsDatabasesAndNeedsAChoice)
{
    DDBList list;
    BuildShop(list, "Zoo"); // two tables
    querytest::Shop second = BuildShop(list, "Bank");
    AddNode(list, DB_LEVEL_TABLE, "Extra", second.db);
    std::vector<std::string> shown;
    // Starts at 0, so the later check for CB_ERR also shows that the step really ran.
    int selection = 0;
    testkit::ModalScript script;
    script
        .Then([&](user::ModalLoop& loop) {
            shown = ComboItems(loop.Window(), IDC_ADD_DB_LIST);
            selection
                = static_cast<int>(SendDlgItemMessage(loop.Window(), IDC_ADD_DB_LIST, CB_GETCURSEL, 0, 0));
        })
        .Click(IDOK)
        .AnswerMessageBox(IDOK)
        .Then(Choose(IDC_ADD_DB_LIST, "Zoo"))
        .Click(IDOK);
    DAddDBToLibDlg dialog(&list);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    // Only the two database names appear, sorted, though the list also holds tables and fields.
    EXPECT_EQ(shown, (std::vector<std::string> { "Bank", "Zoo" }));
    EXPECT_EQ(selection, CB_ERR);
    EXPECT_EQ(TakeMessages(), (std::vector<std::string> { "No Data Base (Dbase) selected" }));
    EXPECT_EQ(dialog.m_pSelected, list.FindByName("Zoo", DB_LEVEL_DATABASE));

    // With no databases, OK closes at once, without a message and with a null choice, so callers
    // have to check m_pSelected even after IDOK.
    DDBList none;
    testkit::ModalScript closes;
    closes.Click(IDOK);
    DAddDBToLibDlg empty(&none);
    EXPECT_EQ(empty.DoModal(), IDOK);
    EXPECT_EQ(empty.m_pSelected, nullptr);
    EXPECT_TRUE(TakeMessages().empty());
    DDB::ClearList(&list);
}

// A text one character past a dialog's limit is refused and the dialog stays; at the limit it
// is taken.
template <class Dialog>
void CheckTextLimit(int controlId, int limit, CString Dialog::*member)
{
    // The two texts use different letters, so the final check shows that the accepted text was
    // stored and not a cut version of the refused one.
    testkit::ModalScript script;
    script.SetControlText(controlId, std::string(static_cast<size_t>(limit) + 1, 'a'))
        .Click(IDOK)
        .AnswerMessageBox(IDOK)
        .SetControlText(controlId, std::string(static_cast<size_t>(limit), 'b'))
        .Click(IDOK);
    Dialog dialog;
    ASSERT_EQ(dialog.DoModal(), IDOK);
    // One message for two OK clicks: the text at the limit went through without complaint.
    EXPECT_EQ(TakeMessages().size(), 1u);
    EXPECT_EQ(std::string(dialog.*member), std::string(static_cast<size_t>(limit), 'b'));
}

TEST_F(DataSourceDialogTest, TextLimitsOfTheDescriptionAndTheQueryName)
{
    {
        SCOPED_TRACE("Edit Description");
        // The dialog accepts 80 characters, one more than a descriptor can keep, as its 80-byte
        // field also holds the closing zero.
        CheckTextLimit<DEditDescriptionDlg>(IDC_DESCRIPTION_TEXT, 80, &DEditDescriptionDlg::m_strDescription);
    }
    {
        SCOPED_TRACE("Rename Query");
        CheckTextLimit<DRenameQueryDlg>(IDC_RENAME_QUERY_NAME, 50, &DRenameQueryDlg::m_strName);
    }
}

TEST_F(DataSourceDialogTest, EditQueryListsEachDatabasesQueries)
{
    querytest::Shop shop = BuildShop(*DDB::pDDBList);
    querytest::Shop bank = BuildShop(*DDB::pDDBList, "Bank");
    // The current database decides where InitQObject puts a query, so it is switched between the
    // calls to give Shop one query and Bank two.
    m_ddb.m_pCurrentDB = shop.db;
    m_ddb.InitQObject("ShopQuery");
    m_ddb.m_pCurrentDB = bank.db;
    m_ddb.InitQObject("First");
    DQuery* second = m_ddb.InitQObject("Second");
    std::vector<std::string> before, after;
    testkit::ModalScript script;
    // Shop's query is listed on opening, although Bank is the current database by then. The second
    // list is read only after the change to Bank has been announced, as the queries are refilled
    // on that notice.
    script.Then([&](user::ModalLoop& loop) { before = ComboItems(loop.Window(), IDC_EDITQ_QUERIES); })
        .Then(Choose(IDC_EDITQ_DATABASES, "Bank"))
        .Then([&](user::ModalLoop& loop) { after = ComboItems(loop.Window(), IDC_EDITQ_QUERIES); })
        .Then(Choose(IDC_EDITQ_QUERIES, "Second"))
        .Click(IDOK);
    DEditQuery dialog;
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(before, (std::vector<std::string> { "ShopQuery" }));
    EXPECT_EQ(after, (std::vector<std::string> { "First", "Second" }));
    // Compares the pointer, so the dialog has to give back the query in the list and not a copy of
    // it.
    EXPECT_EQ(dialog.m_pQuery, second);
    EXPECT_EQ(std::string(dialog.m_strDatabase), "Bank");
}

// The position is read from inside the loop, since the window no longer exists once DoModal has
// returned.
TEST_F(DataSourceDialogTest, SortOrderOpensAtItsPositionAndGivesThePosition)
{
    RECT placed {};
    testkit::ModalScript script;
    script.Then([&](user::ModalLoop& loop) { GetWindowRect(loop.Window(), &placed); })
        .Then(Choose(IDC_SORT_ORDER, "Descending"))
        .Click(IDOK);
    DSortOrder dialog;
    dialog.m_x = 123;
    dialog.m_y = 45;
    ASSERT_EQ(dialog.DoModal(), IDOK);
    // The members are used as screen coordinates of the window's top left corner, which is what
    // GetWindowRect reports.
    EXPECT_EQ(placed.left, 123);
    EXPECT_EQ(placed.top, 45);
    EXPECT_EQ(dialog.m_nSortOrder, 1);
}

} // namespace
