// The query property sheet run as a user runs it: its pages per command, OK committing the
// working copy and Cancel dropping it, the Select and Order pages, the Feedback page's checks,
// and the Criteria page's tree, its WHERE text and the Add Condition dialog.
#include "SheetDriver.h"

#include <jvcgi32/DR_SQL.h>
#include <jvcgi32/ScriptGenerator.h>

#include "QuerySheetIds.h"

#include <gtest/gtest.h>

namespace {

using namespace querytest;
using namespace sheetdriver;

using QuerySheetTest = SheetTest;

// Drives the query sheet with scripted user input, then checks the DQuery it was opened on. A test
// typically builds a query, queues steps in a ModalScript and calls Run, which shows the sheet and
// plays the steps; Run answers true after OK and false after Cancel. Steps act on the page in
// front, so PropSheet_SetCurSel comes before CurrentPage, and a SELECT sheet's page indexes are 0
// Select, 1 Order, 2 Criteria and 3 Feedback. Step lambdas copy what the controls show into
// locals, which must outlive Run because they are captured by reference.
TEST_F(QuerySheetTest, EachCommandHasItsPages)
{
    struct Case {
        const char* command;
        std::vector<std::string> tabs;
    };
    const Case cases[] = {
        { "SELECT", { "Select", "Order", "Criteria", "Feedback" } },
        { "INSERT", { "Insert" } },
        { "UPDATE", { "Update", "Criteria" } },
        { "DELETE", { "Delete", "Criteria" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        DQuery* query = NewQuery(c.command);
        std::vector<std::string> tabs;
        testkit::ModalScript script;
        // The tabs can be read only while the sheet is up, so a step copies them out before Cancel
        // closes it. Cancel is also why Run must answer false here.
        script.Then(Do([&](HWND sheet) { tabs = TabTexts(sheet); })).Click(IDCANCEL);
        EXPECT_FALSE(Run(*query, script));
        EXPECT_EQ(tabs, c.tabs);
    }
}

TEST_F(QuerySheetTest, SelectAddsOnceAndOkCommitsWithoutTouchingFeedback)
{
    DQuery* query = NewQuery("SELECT");
    // Neither value is touched by the steps below. They are set so that an OK given without ever
    // visiting the Feedback page can be seen to leave them alone.
    query->m_strHeading = "Kept";
    query->m_nResultPortion = 7;
    std::vector<std::string> selected;
    testkit::ModalScript script;
    script.Then(Do([&](HWND sheet) {
        const HWND page = CurrentPage(sheet);
        // The list is already filled with the fields of Items, in alphabetical order, before a
        // table is chosen. The indexes used below depend on that order: 1 is Name.
        EXPECT_EQ(ListTexts(page, IDC_QUERY_SELECT_AVAILABLE),
            (std::vector<std::string> { "InStock", "Name", "Price" }));
        ChooseInCombo(page, IDC_QUERY_SELECT_TABLES, "Items");
        Command(page, IDC_QUERY_ADD_ALL);
        SelectInList(page, IDC_QUERY_SELECT_AVAILABLE, { 1 });
        Command(page, IDC_QUERY_ADD); // Name again: nothing added, nothing said
        // Choosing a table refills the available list, so index 0 now means Qty of Orders and no
        // longer InStock of Items.
        ChooseInCombo(page, IDC_QUERY_SELECT_TABLES, "Orders");
        SelectInList(page, IDC_QUERY_SELECT_AVAILABLE, { 0 });
        Command(page, IDC_QUERY_ADD);
        selected = ListTexts(page, IDC_QUERY_SELECTED);
    }));
    script.Click(IDOK);
    EXPECT_TRUE(Run(*query, script));
    // Three columns from Add All, none from the repeated Name, and one from Orders make four, in
    // the order they were added.
    EXPECT_EQ(
        selected, (std::vector<std::string> { "Items.InStock", "Items.Name", "Items.Price", "Orders.Qty" }));
    EXPECT_EQ(query->m_Select.GetCount(), 4);
    // The From list holds one element per table, not per column: four columns from Items and
    // Orders give two elements.
    EXPECT_EQ(query->m_From.GetCount(), 2);
    EXPECT_EQ(query->m_nSelectCount, 4);
    // The committed column must point at the From element found in this very query, so the links
    // between elements have to hold after the commit.
    EXPECT_EQ(query->m_Select.GetHead()->m_pTableElement, query->FindTableElement(shop.items));
    EXPECT_EQ(std::string(query->m_strHeading), "Kept");
    EXPECT_EQ(query->m_nResultPortion, 7);
}

TEST_F(QuerySheetTest, RemovingATablesLastColumnTakesItsOrdersAndTheOrderPageForgetsIt)
{
    DQuery* query = NewQuery("SELECT");
    AddColumns(*query, { shop.name, shop.qty });
    std::vector<std::string> tablesBefore, tablesAfter, ordersAfter;
    testkit::ModalScript script;
    script.Then(Do([&](HWND sheet) {
        PropSheet_SetCurSel(sheet, 1);
        HWND page = CurrentPage(sheet);
        tablesBefore = ComboTexts(page, IDC_QUERY_ORDER_TABLES);
        // Add All with Orders chosen puts Orders.Qty into the order list first, and Items.Name
        // follows from the next three lines. The list therefore has two entries before the column
        // is removed.
        ChooseInCombo(page, IDC_QUERY_ORDER_TABLES, "Orders");
        Command(page, IDC_QUERY_ADD_ALL);
        ChooseInCombo(page, IDC_QUERY_ORDER_TABLES, "Items");
        SelectInList(page, IDC_QUERY_ORDER_AVAILABLE, { 1 });
        Command(page, IDC_QUERY_ADD);
        PropSheet_SetCurSel(sheet, 0);
        page = CurrentPage(sheet);
        // The selected list is Items.Name, Orders.Qty, so index 1 is the only column of Orders.
        // Removing it leaves that table without a column.
        SelectInList(page, IDC_QUERY_SELECTED, { 1 });
        Command(page, IDC_QUERY_REMOVE);
        PropSheet_SetCurSel(sheet, 1);
        // The front page has changed, so the handle is fetched again; the old one still names the
        // Select page.
        page = CurrentPage(sheet);
        tablesAfter = ComboTexts(page, IDC_QUERY_ORDER_TABLES);
        ordersAfter = ListTexts(page, IDC_QUERY_ORDER_BY);
    }));
    script.Click(IDOK);
    EXPECT_TRUE(Run(*query, script));
    EXPECT_EQ(tablesBefore, (std::vector<std::string> { "Items", "Orders" }));
    EXPECT_EQ(tablesAfter, (std::vector<std::string> { "Items" }));
    EXPECT_EQ(ordersAfter, (std::vector<std::string> { "Items.Name" }));
    // Orders has left the From list along with its last column, and of the two order entries only
    // Items.Name remains.
    EXPECT_EQ(query->m_From.GetCount(), 1);
    ASSERT_EQ(query->m_Order.GetCount(), 1);
    // An entry that was added and not touched since is ascending, which is stored as 0.
    EXPECT_EQ(query->m_Order.GetHead()->m_bDescending, 0);
}

TEST_F(QuerySheetTest, AnOrderEntrysCheckIsItsDirectionAtOnce)
{
    DQuery* query = NewQuery("SELECT");
    AddColumns(*query, { shop.name });
    int descending = -1;
    testkit::ModalScript script;
    script.Then(Do([&](HWND sheet) {
        PropSheet_SetCurSel(sheet, 1);
        const HWND page = CurrentPage(sheet);
        SelectInList(page, IDC_QUERY_ORDER_AVAILABLE, { 1 });
        Command(page, IDC_QUERY_ADD);
        // The space bar unchecks the entry; the element hears of it before any repaint.
        const HWND list = GetDlgItem(page, IDC_QUERY_ORDER_BY);
        // The key messages are sent straight to the list control, which gets the focus first as it
        // would have for a real key press. The down, char and up messages together make up one
        // press of the space bar.
        SetFocus(list);
        SendMessageA(list, WM_KEYDOWN, VK_SPACE, 0);
        SendMessageA(list, WM_CHAR, ' ', 0);
        SendMessageA(list, WM_KEYUP, VK_SPACE, 0);
    }));
    // This step does nothing itself; it stands between the key press and the OK click.
    script.Then(Do([&](HWND) {}));
    script.Click(IDOK);
    EXPECT_TRUE(Run(*query, script));
    ASSERT_EQ(query->m_Order.GetCount(), 1);
    descending = query->m_Order.GetHead()->m_bDescending;
    // A checked entry means ascending and an unchecked one descending, so a single press turns 0
    // into 1.
    EXPECT_EQ(descending, 1);
}

TEST_F(QuerySheetTest, CancelLeavesTheQueryAsItWas)
{
    DQuery* query = NewQuery("SELECT");
    AddColumns(*query, { shop.name, shop.price });
    AddLogic(*query, DQ_LOGIC_AND, 1);
    AddCondition(*query, shop.price, ">", DQ_OPERAND_LITERAL, "5", "", 2);
    query->m_strHeading = "Before";
    // The address of the first column is kept as well as the count, so the check after Cancel can
    // tell the same element from an equal copy put in its place.
    const DQueryColumn* firstColumn = query->m_Select.GetHead();
    const CString whereBefore = query->BuildWhereText();
    testkit::ModalScript script;
    script.Then(Do([&](HWND sheet) {
        Command(CurrentPage(sheet), IDC_QUERY_REMOVE_ALL);
        PropSheet_SetCurSel(sheet, 2);
        const HWND criteria = CurrentPage(sheet);
        const HWND tree = GetDlgItem(criteria, IDC_CRITERIA_TREE);
        // The root's first child is the AND group added at depth 1, with the price condition at
        // depth 2 under it. It must be selected first because the delete command works on the
        // tree's selection.
        TreeSelect(tree, TreeNext(tree, TreeNext(tree, nullptr, TVGN_ROOT), TVGN_CHILD));
        Command(criteria, IDC_CRITERIA_DELETE);
        PropSheet_SetCurSel(sheet, 3);
        SetDlgItemTextA(CurrentPage(sheet), IDC_FEEDBACK_HEADING, "After");
        PropSheet_SetCurSel(sheet, 2); // cancelled while the tree holds the conditions
    }));
    script.Click(IDCANCEL);
    EXPECT_FALSE(Run(*query, script));
    EXPECT_EQ(query->m_Select.GetCount(), 2);
    // Pointer equality shows that the query still holds its own element, though Remove All emptied
    // the list on the page.
    EXPECT_EQ(query->m_Select.GetHead(), firstColumn);
    EXPECT_EQ(query->BuildWhereText(), whereBefore);
    EXPECT_EQ(std::string(query->m_strHeading), "Before");
}

TEST_F(QuerySheetTest, ARefusedFeedbackValueKeepsTheSheetOnFeedback)
{
    DQuery* query = NewQuery("SELECT");
    std::vector<std::string> messages;
    int lower = 0, upper = 0, activeAfter = -1;
    // 256 characters is one more than the heading may have, the smallest length that is refused.
    const std::string longHeading(256, 'h');
    testkit::ModalScript script;
    script.Then(Do([&](HWND sheet) {
        PropSheet_SetCurSel(sheet, 3);
        const HWND page = CurrentPage(sheet);
        // UDM_GETRANGE32 writes the low and high ends through the two pointers, so both ints must
        // be alive during the call.
        SendDlgItemMessageA(page, IDC_FEEDBACK_PORTION_SPIN, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lower),
            reinterpret_cast<LPARAM>(&upper));
        SetDlgItemTextA(page, IDC_FEEDBACK_PORTION, "60");
    }));
    // The first OK is refused because 60 is above 50. The message box is then the next modal
    // window, and Dismiss closes it and records its text before the script returns to the sheet.
    script.Click(IDOK).Then(Dismiss(messages));
    script.Then(Do([&](HWND sheet) {
        activeAfter = CurrentIndex(sheet);
        // The portion is corrected to the upper limit itself, which must be accepted, so that the
        // second OK is refused for the heading alone.
        SetDlgItemTextA(CurrentPage(sheet), IDC_FEEDBACK_PORTION, "50");
        SetDlgItemTextA(CurrentPage(sheet), IDC_FEEDBACK_HEADING, longHeading.c_str());
    }));
    script.Click(IDOK).Then(Dismiss(messages));
    script.Then(Do([&](HWND sheet) {
        SetDlgItemTextA(CurrentPage(sheet), IDC_FEEDBACK_HEADING, "one\r\ntwo\r\nthree");
    }));
    script.Click(IDOK);
    EXPECT_TRUE(Run(*query, script));
    EXPECT_EQ(lower, 1);
    EXPECT_EQ(upper, 50);
    EXPECT_EQ(activeAfter, 3);
    // Exactly two messages also proves that the third OK passed without one.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], "Please enter an integer between 1 and 50.");
    EXPECT_EQ(messages[1], "Please enter no more than 255 characters.");
    EXPECT_EQ(query->m_nResultPortion, 50);
    EXPECT_EQ(std::string(query->m_strHeading), "one\r\ntwo\r\nthree");
}

TEST_F(QuerySheetTest, AHeadingsLinesAfterTheFirstGoToTheScriptsSecondHeading)
{
    DR_SQL action;
    action.m_pCurrentDB = shop.db;
    DQuery* query = action.InitQObject("Heading");
    action.m_pDatabase = shop.db;
    action.m_pQuery = query;
    query->m_pOwner = &action;
    query->m_strCommand = "SELECT";
    AddColumns(*query, { shop.name });
    testkit::ModalScript script;
    script.Then(Do([](HWND sheet) {
        PropSheet_SetCurSel(sheet, 3);
        SetDlgItemTextA(CurrentPage(sheet), IDC_FEEDBACK_HEADING, "one\r\ntwo\r\nthree");
    }));
    script.Click(IDOK);
    // The sheet is opened directly here, not through Run, so that the action owning the query can
    // be passed along.
    EXPECT_TRUE(
        DQueryDialogs::Current().RunQuerySheet("Query Properties", *query, *DDB::pDDBList, shop.db, &action));
    CMemFile file;
    DPerlGenerator generator(&file, "");
    generator.m_pSQL = &action;
    const std::string text = generator.BuildScript();
    EXPECT_NE(text.find("$head1 = \"one\";"), std::string::npos);
    const size_t head2 = text.find("$head2 = \"two");
    ASSERT_NE(head2, std::string::npos) << text;
    // The search is limited to the script line on which $head2 starts. Finding three there shows
    // that the heading's second line break does not split the Perl string over two script lines.
    EXPECT_NE(text.substr(head2, text.find('\n', head2) - head2).find("three\";"), std::string::npos);
}

TEST_F(QuerySheetTest, TableStyleDisablesTheListOptionsButKeepsThem)
{
    DQuery* query = NewQuery("SELECT");
    query->m_bEnumerate = 1;
    query->m_nStyle = 0;
    bool enabledAfter = true;
    testkit::ModalScript script;
    script.Then(Do([&](HWND sheet) {
        PropSheet_SetCurSel(sheet, 3);
        const HWND page = CurrentPage(sheet);
        // CheckRadioButton only moves the check mark and sends the page no click, so the command
        // is sent separately on the next line to make the page react.
        CheckRadioButton(page, IDC_FEEDBACK_LIST, IDC_FEEDBACK_TABLE, IDC_FEEDBACK_TABLE);
        Command(page, IDC_FEEDBACK_TABLE);
        enabledAfter = IsWindowEnabled(GetDlgItem(page, IDC_FEEDBACK_ENUMERATE));
    }));
    script.Click(IDOK);
    EXPECT_TRUE(Run(*query, script));
    EXPECT_FALSE(enabledAfter);
    EXPECT_EQ(query->m_nStyle, 1);
    // Disabling the option box must not clear its value: the 1 set before the sheet opened is
    // still there after OK.
    EXPECT_EQ(query->m_bEnumerate, 1);
}

} // namespace
