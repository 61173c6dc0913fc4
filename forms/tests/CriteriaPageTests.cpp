// The Criteria page: conditions added through Add Condition under an AND root, the WHERE text
// it shows against the one the script runs, deleting and moving nodes, the Add Condition
// checks in their order, the tree giving back the list it was built from, the menu from the
// keyboard, and a drag's image and scrolling at the edges.
#include "SheetDriver.h"

#include "QuerySheetIds.h"

#include <testkit/UiLog.h>
#include <win32/ImageList.h>
#include <win32/ScrollBars.h>
#include <win32/Window.h>

#include <gtest/gtest.h>

#include <random>

namespace {

using namespace querytest;
using namespace sheetdriver;

// The shared page index and dialog steps for the tests below. The static AddCondition hides
// querytest::AddCondition inside the fixture, so tests that fill the condition list directly must
// write the qualified name.
class CriteriaPageTest : public SheetTest {
protected:
    // Zero-based, so the third page. It holds only for a SELECT, which is why each test here
    // creates its query with that type.
    static constexpr int kCriteria = 2; // of a SELECT's pages

    static HWND Tree(HWND page) { return GetDlgItem(page, IDC_CRITERIA_TREE); }

    // The steps of one Add Condition: a field, an operator and the first operand's text.
    static void AddCondition(
        testkit::ModalScript& script, const char* field, const char* op, int box, const char* value)
    {
        // This opens the condition dialog, so the next step receives the dialog and not the sheet.
        // The click on OK closes it, and whatever is scripted afterwards sees the sheet again.
        script.Then(Do([](HWND sheet) { Command(CurrentPage(sheet), IDC_CRITERIA_ADD_CONDITION); }));
        // Captured by value because the step runs inside Run, long after AddCondition has
        // returned. Only the pointers are copied, so the strings must outlive the script; literals
        // do.
        script.Then(Do([=](HWND dialog) {
            ChooseInCombo(dialog, IDC_CONDITION_FIELDS, field);
            ChooseInCombo(dialog, IDC_CONDITION_OPERATORS, op);
            // The box has to match the field's type: the integer box for Orders.Qty, the text box
            // for Items.Name.
            SetDlgItemTextA(dialog, box, value);
        }));
        script.Click(IDOK);
    }
};

TEST_F(CriteriaPageTest, ConditionsGoUnderAnAndRootAndShowTheWhereTextTheScriptRuns)
{
    DQuery* query = NewQuery("SELECT");
    AddColumns(*query, { shop.name, shop.qty });
    std::string outline, shown;
    testkit::ModalScript script;
    script.Then(Do([](HWND sheet) { PropSheet_SetCurSel(sheet, kCriteria); }));
    AddCondition(script, "Orders.Qty", ">", IDC_OPERAND_INTEGER1, "5");
    AddCondition(script, "Items.Name", "=", IDC_OPERAND_TEXT1, "abc");
    // The outline is read before the command, since Show SQL brings up another dialog and the next
    // step belongs to that one.
    script.Then(Do([&](HWND sheet) {
        outline = TreeOutline(Tree(CurrentPage(sheet)));
        Command(CurrentPage(sheet), IDC_CRITERIA_SHOW_SQL);
    }));
    script.Then(Do([&](HWND dialog) {
        char text[256] {};
        GetDlgItemTextA(dialog, IDC_WHERE_TEXT, text, sizeof text);
        shown = text;
    }));
    // The first OK closes the WHERE dialog, the second the sheet, which writes the tree back to
    // the query.
    script.Click(IDOK).Click(IDOK);
    EXPECT_TRUE(Run(*query, script));
    // In an outline "-" stands for a logic node, and each level below the root is indented by two
    // spaces.
    EXPECT_EQ(outline, "-\n  Orders.Qty > 5\n  Items.Name = \"abc\"\n");
    // Each condition as SQL runs it, in brackets beside another; the label keeps its own form.
    EXPECT_EQ(shown, "WHERE (Orders.Qty > 5) AND (Items.Name = 'abc')");
    // The text was captured while the sheet was still open; the list is the one OK stored.
    // Equality shows that the preview matches what is saved.
    EXPECT_EQ(shown, "WHERE " + std::string(query->BuildWhereText()));
    // Two conditions were added, yet three elements are stored: the page supplied the AND root
    // itself, as the query started without conditions.
    ASSERT_EQ(query->m_Where.GetCount(), 3);
    EXPECT_EQ(query->m_nWhereCount, 3);
    // The list runs from parent to children, so index 0 is the root and index 1 the condition
    // added first.
    const DQueryCondition* qty = query->m_Where.GetAt(query->m_Where.FindIndex(1));
    EXPECT_EQ(qty->m_pField, shop.qty);
    // Depth counts from 1 at the root, so a direct child is at 2.
    EXPECT_EQ(qty->m_nDepth, 2);
    EXPECT_EQ(qty->m_pTableElement, query->FindTableElement(shop.orders));
    EXPECT_EQ(std::string(qty->m_strOperator), ">");
}

TEST_F(CriteriaPageTest, DeletingLiftsChildrenButNotFromTheRoot)
{
    DQuery* query = NewQuery("SELECT");
    AddColumns(*query, { shop.name, shop.price });
    // The last argument is the depth, and an element belongs to the nearest logic node above it
    // that is one level shallower. This gives AND over price 1, an OR holding 3 and 2, and the
    // long name condition.
    AddLogic(*query, DQ_LOGIC_AND, 1);
    querytest::AddCondition(*query, shop.price, "=", DQ_OPERAND_LITERAL, "1", "", 2);
    AddLogic(*query, DQ_LOGIC_OR, 2);
    // 3 goes in before 2 on purpose: the first outline keeps that order, so the sorting done when
    // the children are lifted becomes visible.
    querytest::AddCondition(*query, shop.price, "=", DQ_OPERAND_LITERAL, "3", "", 3);
    querytest::AddCondition(*query, shop.price, "=", DQ_OPERAND_LITERAL, "2", "", 3);
    // A value longer than a moved label may carry.
    const std::string longValue(60, 'x');
    querytest::AddCondition(*query, shop.name, "=", DQ_OPERAND_LITERAL, longValue.c_str(), "", 2);
    std::vector<std::string> messages;
    std::string before, afterRoot, afterOr, afterInsert;
    // Starts as true so that the expectation of false cannot pass unless the step has really read
    // the button.
    bool addLogicOnRoot = true;
    testkit::ModalScript script;
    script.Then(Do([&](HWND sheet) {
        PropSheet_SetCurSel(sheet, kCriteria);
        const HWND page = CurrentPage(sheet);
        const HWND tree = Tree(page);
        before = TreeOutline(tree);
        TreeSelect(tree, TreeNext(tree, nullptr, TVGN_ROOT));
        addLogicOnRoot = IsWindowEnabled(GetDlgItem(page, IDC_CRITERIA_ADD_LOGIC));
        // Deleting the root is refused with a message box, which the next step records and
        // dismisses.
        Command(page, IDC_CRITERIA_DELETE);
    }));
    script.Then(Dismiss(messages));
    script.Then(Do([&](HWND sheet) {
        const HWND page = CurrentPage(sheet);
        const HWND tree = Tree(page);
        afterRoot = TreeOutline(tree);
        // From the root to its first child, Price = 1, and on to the next sibling, which is the OR
        // node.
        const HTREEITEM orNode
            = TreeNext(tree, TreeNext(tree, TreeNext(tree, nullptr, TVGN_ROOT), TVGN_CHILD), TVGN_NEXT);
        TreeSelect(tree, orNode);
        // Below the root the delete asks nothing, so the new outline can be read within the same
        // step.
        Command(page, IDC_CRITERIA_DELETE);
        afterOr = TreeOutline(tree);
        // Wrapping the long condition in a new logic node moves it, label cut.
        HTREEITEM item = TreeNext(tree, TreeNext(tree, nullptr, TVGN_ROOT), TVGN_CHILD);
        // Found by label, because lifting the OR's children has changed the order of the siblings
        // and a fixed position would be fragile.
        while (item && TreeText(tree, item).find("Name") == std::string::npos)
            item = TreeNext(tree, item, TVGN_NEXT);
        TreeSelect(tree, item);
        Command(page, IDC_CRITERIA_INSERT_LOGIC);
    }));
    // Which logic is picked does not show in the final WHERE text, since the new node has a single
    // child and nothing to join.
    script.Then(Do([](HWND dialog) { SendDlgItemMessageA(dialog, IDC_LOGIC_TYPE, CB_SETCURSEL, 1, 0); }));
    script.Click(IDOK);
    script.Then(Do([&](HWND sheet) { afterInsert = TreeOutline(Tree(CurrentPage(sheet))); }));
    script.Click(IDOK);
    EXPECT_TRUE(Run(*query, script));
    const std::string nameLabel = "Items.Name = \"" + longValue + "\"";
    EXPECT_EQ(
        before, "-\n  Items.Price = 1\n  -\n    Items.Price = 3\n    Items.Price = 2\n  " + nameLabel + "\n");
    EXPECT_FALSE(addLogicOnRoot);
    EXPECT_EQ(messages, (std::vector<std::string> { "Root logic should not be deleted" }));
    EXPECT_EQ(afterRoot, before);
    // The lifted children join their new siblings in the order of their labels.
    EXPECT_EQ(afterOr, "-\n  Items.Price = 1\n  " + nameLabel + "\n  Items.Price = 2\n  Items.Price = 3\n");
    // The label is 14 characters up to the opening quote plus 60 x's and a closing quote, 75 in
    // all. Cut to 48 it keeps 34 of the x's and loses the quote.
    EXPECT_EQ(afterInsert,
        "-\n  Items.Price = 1\n  Items.Price = 2\n  Items.Price = 3\n  -\n    " + nameLabel.substr(0, 48)
            + "\n");
    // Only the label is shortened by the move. The condition keeps its full value, so the SQL
    // still carries all 60 characters.
    EXPECT_EQ(std::string(query->BuildWhereText()),
        "(Items.Price = 1) AND (Items.Price = 2) AND (Items.Price = 3) AND (Items.Name = '" + longValue
            + "')");
}

TEST_F(CriteriaPageTest, AddConditionChecksInOrder)
{
    // Adds a double field to the library before the sheet opens, as the last case needs one to
    // reach the double operand boxes.
    AddNode(*DDB::pDDBList, DB_LEVEL_FIELD, "Weight", shop.orders, DB_TYPE_DOUBLE);
    DQuery* query = NewQuery("SELECT");
    AddColumns(*query, { shop.name, shop.qty });
    struct Case {
        const char* field; // null: no field chosen
        const char* op;
        int tab;
        // 0 leaves the operands as they are.
        int box;
        const char* value;
        const char* message;
    };
    // One dialog serves all rows, because a refusal leaves it open, so each row sets field,
    // operator and tab afresh. The CONTAINS and "<" rows fill no operand and still get the
    // operator's message, which shows that this check comes first.
    const Case cases[] = {
        { nullptr, "=", 0, 0, "", "Field name should be filled" },
        { "Items.Price", "CONTAINS", 0, 0, "", "Operation \"CONTAINS\" Applies only to string type fields" },
        { "Items.InStock", "<", 0, 0, "", "Operation \"<\" Doesn't apply to boolean fields" },
        { "Items.InStock", "=", 0, IDC_OPERAND_TEXT1, "true", "YES or NO for Boolean values" },
        { "Items.Price", "=", 2, IDC_OPERAND_JOIN1, "Items.Name", "Type Mismatch" },
        { "Items.Name", "=", 1, 0, "", "There are no controls for this query" },
        // One range for both double operands: the second is refused past 1e9 as the first is.
        { "Orders.Weight", "BETWEEN", 0, IDC_OPERAND_DOUBLE2, "5e10",
            "Please enter a number between -1000000000 and 1000000000." },
    };
    std::vector<std::string> messages, captions;
    bool secondShownForBetween = false, secondHiddenForEqual = false;
    testkit::ModalScript script;
    script.Then(Do([](HWND sheet) {
        PropSheet_SetCurSel(sheet, kCriteria);
        Command(CurrentPage(sheet), IDC_CRITERIA_ADD_CONDITION);
    }));
    for (const Case& c : cases) {
        // The reference is to an element of the cases array, not to a loop copy, so it is still
        // valid when Run plays the steps.
        script.Then(Do([&c](HWND dialog) {
            if (c.field)
                ChooseInCombo(dialog, IDC_CONDITION_FIELDS, c.field);
            else
                SendDlgItemMessageA(dialog, IDC_CONDITION_FIELDS, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
            ChooseInCombo(dialog, IDC_CONDITION_OPERATORS, c.op);
            ChooseTab(dialog, IDC_OPERAND_TABS, c.tab);
            // The join operand is picked from a list, so it needs a selection and not just text.
            // Starting at -1 searches from the first entry.
            if (c.box == IDC_OPERAND_JOIN1)
                SendDlgItemMessageA(dialog, c.box, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                    reinterpret_cast<LPARAM>(c.value));
            else if (c.box)
                SetDlgItemTextA(dialog, c.box, c.value);
        }));
        script.Click(IDOK);
        // Takes the loop itself, as both the text and the caption of the message box are wanted.
        // Ending it returns to the condition dialog for the next row.
        script.Then([&](user::ModalLoop& loop) {
            messages.push_back(loop.Text());
            captions.push_back(loop.Caption());
            loop.End(IDOK);
        });
    }
    // The field is still Orders.Weight from the last row, so it is the double boxes that appear
    // and disappear with the operator.
    script.Then(Do([&](HWND dialog) {
        ChooseTab(dialog, IDC_OPERAND_TABS, 0);
        ChooseInCombo(dialog, IDC_CONDITION_OPERATORS, "BETWEEN");
        secondShownForBetween = IsWindowVisible(GetDlgItem(dialog, IDC_OPERAND_DOUBLE2))
            && IsWindowVisible(GetDlgItem(dialog, IDC_OPERAND_LABEL2));
        ChooseInCombo(dialog, IDC_CONDITION_OPERATORS, "=");
        secondHiddenForEqual = !IsWindowVisible(GetDlgItem(dialog, IDC_OPERAND_DOUBLE2));
    }));
    // One Cancel for the condition dialog and one for the sheet, hence the false result of Run.
    script.Click(IDCANCEL).Click(IDCANCEL);
    EXPECT_FALSE(Run(*query, script));
    // Stops here on a mismatch, because the loop below indexes messages and captions by case.
    ASSERT_EQ(messages.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].message);
        EXPECT_EQ(messages[i], cases[i].message);
        // The last row is exempt: its text is worded like MFC's own range check, not like the
        // dialog's messages.
        if (i + 1 < std::size(cases)) {
            EXPECT_EQ(captions[i], "Condition Dialog");
        }
    }
    EXPECT_TRUE(secondShownForBetween);
    EXPECT_TRUE(secondHiddenForEqual);
}

TEST_F(CriteriaPageTest, TheTreeGivesBackTheListItWasBuiltFrom)
{
    // Random well-formed lists: roots at depth 1, each element at most one level below the one
    // before, conditions only as leaves. Showing the page builds the tree; OK flattens it.
    std::mt19937 random(40);
    // The generator has a fixed seed, so a failing round fails again with the same list.
    for (int round = 0; round < 40; ++round) {
        DQuery* query = NewQuery("SELECT");
        AddColumns(*query, { shop.price });
        std::vector<std::pair<int, int>> expected; // depth, logic (-1 for a condition)
        int depth = 1;
        bool lastWasLogic = false;
        const int count = 1 + static_cast<int>(random() % 12);
        for (int i = 0; i < count; ++i) {
            // Only a logic node can take children. After logic at depth 2 the next element may be
            // at 1 to 3; after a condition at depth 2, at 1 or 2. The first element always lands
            // at 1.
            const int deepest = lastWasLogic ? depth + 1 : depth;
            depth = 1 + static_cast<int>(random() % static_cast<unsigned>(deepest));
            lastWasLogic = random() % 2 == 0;
            if (lastWasLogic) {
                const int logic = static_cast<int>(random() % 2);
                AddLogic(*query, logic, depth);
                expected.emplace_back(depth, logic);
            } else {
                // The value is the element's index, unique within a round. Two swapped conditions
                // at the same depth would leave the depth and logic pairs equal, but the WHERE
                // text would differ.
                querytest::AddCondition(
                    *query, shop.price, "=", DQ_OPERAND_LITERAL, std::to_string(i).c_str(), "", depth);
                expected.emplace_back(depth, -1);
            }
        }
        // Must be taken before the sheet runs, since OK rewrites the list.
        const CString whereBefore = query->BuildWhereText();
        testkit::ModalScript script;
        script.Then(Do([](HWND sheet) { PropSheet_SetCurSel(sheet, kCriteria); })).Click(IDOK);
        ASSERT_TRUE(Run(*query, script));
        SCOPED_TRACE(round);
        std::vector<std::pair<int, int>> actual;
        for (POSITION pos = query->m_Where.GetHeadPosition(); pos;) {
            const DQueryCondition* c = query->m_Where.GetNext(pos);
            actual.emplace_back(c->m_nDepth, c->IsCondition() ? -1 : c->m_nLogic);
        }
        EXPECT_EQ(actual, expected);
        EXPECT_EQ(query->BuildWhereText(), whereBefore);
        query->ClearLists();
    }
}

TEST_F(CriteriaPageTest, TheKeyboardOpensTheMenuUnderTheSelectedNode)
{
    DQuery* query = NewQuery("SELECT");
    AddColumns(*query, { shop.price });
    AddLogic(*query, DQ_LOGIC_AND, 1);
    querytest::AddCondition(*query, shop.price, "=", DQ_OPERAND_LITERAL, "1", "", 2);
    querytest::AddCondition(*query, shop.price, "=", DQ_OPERAND_LITERAL, "2", "", 2);

    // Where each menu should stand (under the selected label) and where it stood.
    std::vector<POINT> expected, shown;
    // Selects a child of the root by zero-based index and notes where its menu should open, before
    // any key can reach the tree.
    auto selectAndPost = [&](HWND sheet, int child, std::vector<std::pair<UINT, WPARAM>> keys) {
        const HWND tree = Tree(CurrentPage(sheet));
        HTREEITEM item = TreeNext(tree, TreeNext(tree, nullptr, TVGN_ROOT), TVGN_CHILD);
        for (int i = 0; i < child; ++i)
            item = TreeNext(tree, item, TVGN_NEXT);
        TreeSelect(tree, item);
        SetFocus(tree);
        // TVM_GETITEMRECT reads the item handle from the start of the very RECT it fills. TRUE
        // asks for the label alone, not the whole row, so the left edge is that of the text.
        RECT rc {};
        *reinterpret_cast<HTREEITEM*>(&rc) = item;
        SendMessageA(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&rc));
        POINT at { rc.left, rc.bottom };
        ClientToScreen(tree, &at);
        expected.push_back(at);
        // Posted, so the keys pass the queue and the key state follows them.
        for (const auto& [message, key] : keys)
            PostMessageA(tree, message, key, 0);
    };
    const auto notePopup = [&](user::ModalLoop& loop) {
        EXPECT_EQ(loop.Kind(), user::ModalKind::Menu);
        RECT rc {};
        // "#32768" is the window class Windows gives its popup menus. The rectangle is in screen
        // coordinates, like the expected points.
        GetWindowRect(FindWindowA("#32768", nullptr), &rc);
        shown.push_back({ rc.left, rc.top });
    };
    testkit::ClearUiLog();
    testkit::ModalScript script;
    script.Then(Do([&](HWND sheet) {
        PropSheet_SetCurSel(sheet, kCriteria);
        // Shift is pressed but not released here, so it still counts as held when the next step
        // posts F10 alone.
        selectAndPost(sheet, 0, { { WM_KEYDOWN, VK_SHIFT }, { WM_KEYDOWN, VK_F10 } });
    }));
    // Choosing 0 closes the menu without a command, and the log records it as 0.
    script.Then(notePopup).ChooseMenuItem(0);
    script.Then(Do([&](HWND sheet) { selectAndPost(sheet, 1, { { WM_SYSKEYDOWN, VK_F10 } }); }));
    script.Then(notePopup).ChooseMenuItem(ID_CRITERIA_DELETE);
    script.Then(Do([&](HWND sheet) {
        // Shift is released first so that the Menu key is tested by itself. Both its press and its
        // release are posted, as Windows raises the context menu on the release.
        selectAndPost(sheet, 0, { { WM_KEYUP, VK_SHIFT }, { WM_KEYDOWN, VK_APPS }, { WM_KEYUP, VK_APPS } });
    }));
    script.Then(notePopup).ChooseMenuItem(0);
    // A request with the mouse's position is the right click's, which opens its menu itself.
    script.Then(Do([](HWND sheet) {
        const HWND tree = Tree(CurrentPage(sheet));
        // The keyboard's request carries -1, -1 instead of a point. No menu step follows this
        // message, and the log below must hold three entries, so a fourth menu would be noticed.
        SendMessageA(tree, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(tree), MAKELPARAM(10, 10));
    }));
    script.Click(IDOK);
    EXPECT_TRUE(Run(*query, script));
    std::vector<ULONG_PTR> commands;
    for (const auto& e : testkit::UiLogOf(testkit::UiEventKind::Menu))
        commands.push_back(e.value);
    EXPECT_EQ(commands, (std::vector<ULONG_PTR> { 0, ID_CRITERIA_DELETE, 0 }));
    ASSERT_EQ(shown.size(), 3u);
    for (size_t i = 0; i < shown.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(shown[i].x, expected[i].x);
        EXPECT_EQ(shown[i].y, expected[i].y);
    }
    // The delete hit the second child only. A lone condition is written without brackets.
    EXPECT_EQ(std::string(query->BuildWhereText()), "Items.Price = 1");
}

TEST_F(CriteriaPageTest, ADragShowsItsImageAndScrollsAtTheEdges)
{
    DQuery* query = NewQuery("SELECT");
    AddColumns(*query, { shop.price });
    AddLogic(*query, DQ_LOGIC_AND, 1);
    // Enough rows to overflow the tree, as the scrolling checks need rows beyond the bottom edge.
    for (int i = 0; i < 40; ++i)
        querytest::AddCondition(
            *query, shop.price, "=", DQ_OPERAND_LITERAL, std::to_string(i).c_str(), "", 2);

    testkit::ModalScript script;
    script.Then(Do([&](HWND sheet) {
        PropSheet_SetCurSel(sheet, kCriteria);
        const HWND page = CurrentPage(sheet);
        const HWND tree = Tree(page);
        // With the tree at the top the first visible row is the root, so its first child is a
        // condition that can be dragged.
        SendMessageA(tree, WM_VSCROLL, SB_TOP, 0);
        auto firstVisible = [tree] { return TreeNext(tree, nullptr, TVGN_FIRSTVISIBLE); };
        const HTREEITEM top = firstVisible();
        const HTREEITEM dragged = TreeNext(tree, top, TVGN_CHILD);
        RECT rcClient {};
        GetClientRect(tree, &rcClient);
        const int middle = (rcClient.top + rcClient.bottom) / 2;
        auto move = [tree](int x, int y) { SendMessageA(tree, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, y)); };
        // Delivers the timer message directly, so each scroll step is exact and the test never
        // waits for a real timer.
        auto tick = [tree] { SendMessageA(tree, WM_TIMER, 1, 0); };

        // A tree reports the start of a drag to its parent. Sending the page that notification
        // begins the drag without a real press and mouse movement.
        NMTREEVIEWA begin {};
        begin.hdr.hwndFrom = tree;
        begin.hdr.idFrom = IDC_CRITERIA_TREE;
        begin.hdr.code = TVN_BEGINDRAGA;
        begin.itemNew.hItem = dragged;
        begin.itemNew.mask = TVIF_HANDLE | TVIF_PARAM;
        begin.ptDrag = { 30, 20 };
        SendMessageA(page, WM_NOTIFY, IDC_CRITERIA_TREE, reinterpret_cast<LPARAM>(&begin));
        POINT at {};
        // ImageList_GetDragImage returns null while nothing is being dragged, so it tells both
        // that a drag is on and, through the point, where its image is.
        EXPECT_NE(ImageList_GetDragImage(&at, nullptr), nullptr) << "a drag shows its image";
        move(30, middle);
        ImageList_GetDragImage(&at, nullptr);
        EXPECT_EQ(at.y, middle) << "the image follows the mouse";
        EXPECT_EQ(firstVisible(), top) << "away from the edges nothing scrolls";

        // At the bottom edge a row at once, then a row per tick while the drag rests there.
        move(30, rcClient.bottom - 2);
        const HTREEITEM once = firstVisible();
        EXPECT_EQ(once, TreeNext(tree, top, TVGN_NEXTVISIBLE));
        tick();
        EXPECT_EQ(firstVisible(), TreeNext(tree, once, TVGN_NEXTVISIBLE));
        // The tick scrolled the rows under a cursor that did not move, so the highlight must have
        // been updated too. A hit test at the same point gives the row to compare with.
        const HTREEITEM target = TreeNext(tree, nullptr, TVGN_DROPHILITE);
        TVHITTESTINFO hit {};
        hit.pt = { 30, rcClient.bottom - 2 };
        SendMessageA(tree, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
        EXPECT_EQ(target, hit.hItem) << "the row under the resting cursor is the drop target";

        // Leaving the edge stops the ticks; the top edge scrolls back.
        move(30, middle);
        // Noted after the move back to the middle, so any change caused by the tick would show.
        const HTREEITEM rested = firstVisible();
        tick();
        EXPECT_EQ(firstVisible(), rested);
        move(30, rcClient.top + 1);
        // Scrolling up by one row makes the former first row the second.
        EXPECT_EQ(TreeNext(tree, firstVisible(), TVGN_NEXTVISIBLE), rested);

        move(30, middle);
        SendMessageA(tree, WM_LBUTTONUP, 0, MAKELPARAM(30, middle));
        EXPECT_EQ(ImageList_GetDragImage(nullptr, nullptr), nullptr) << "the drop releases the image";
        EXPECT_EQ(TreeNext(tree, nullptr, TVGN_DROPHILITE), nullptr);
    }));
    script.Click(IDOK);
    EXPECT_TRUE(Run(*query, script));
    // The root and its 40 conditions: dropping moves a node, without copying or losing one.
    EXPECT_EQ(query->m_Where.GetCount(), 41);
}

} // namespace
