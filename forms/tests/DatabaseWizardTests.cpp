// The Database Wizard run as the user runs it: adding, inserting and renaming with the name
// rules, deleting nodes that queries use, expanded states kept, the buttons by level, the
// library button, and the tree's drag-and-drop rules.
#include <jvcgi32/DatabaseWizard.h>
#include <jvcgi32/QueryDialogs.h>

#include "DBDialogIds.h"
#include "QueryFixtures.h"

#include <testkit/ModalScript.h>
#include <testkit/UiLog.h>
#include <win32/CommCtrl.h>
#include <win32/Dialogs.h>
#include <win32/Input.h>
#include <win32/MessageBox.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using querytest::AddNode;
using querytest::BuildShop;

// The handle is looked up afresh from the loop's current window, so it is null while a window
// without this control, such as a properties dialog, is the current one.
HWND TreeOf(user::ModalLoop& loop)
{
    return GetDlgItem(loop.Window(), IDC_DBW_TREE);
}

// The cast succeeds only when the tree window is attached to a DDBTreeCtrl object. FromHandle
// gives a plain temporary CWnd for other handles, so call this only while the wizard is the loop's
// window.
DDBTreeCtrl& TreeCtrlOf(user::ModalLoop& loop)
{
    return *dynamic_cast<DDBTreeCtrl*>(CWnd::FromHandle(TreeOf(loop)));
}

// The item whose label path is `path` ("Shop/Items/Price").
HTREEITEM FindItem(DDBTreeCtrl& tree, const std::string& path)
{
    HTREEITEM level = tree.GetRootItem();
    HTREEITEM found = nullptr;
    size_t start = 0;
    // Walks one tree level for each path part. For "Shop/Items/Price" start is 0 and the slash 4,
    // giving "Shop"; then 5 and 10, giving "Items"; then 11 and no slash, giving "Price", whose
    // item is returned.
    while (start <= path.size()) {
        const size_t slash = path.find('/', start);
        const std::string name
            = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        found = nullptr;
        // The scan runs through all siblings without stopping at a match, so with equal labels the
        // last one counts. An empty level leaves found null.
        for (HTREEITEM h = level; h; h = tree.GetNextSiblingItem(h))
            if (std::string(tree.GetItemText(h)) == name)
                found = h;
        // A missing part ends the search with null at whatever depth it occurs; otherwise the item
        // of the last part is the result.
        if (!found || slash == std::string::npos)
            return found;
        level = tree.GetChildItem(found);
        start = slash + 1;
    }
    return found;
}

void Select(user::ModalLoop& loop, const std::string& path)
{
    DDBTreeCtrl& tree = TreeCtrlOf(loop);
    HTREEITEM item = FindItem(tree, path);
    // A failed ASSERT returns from this helper only, not from the step that called it, so the
    // steps after it still run with the old selection.
    ASSERT_NE(item, nullptr) << path;
    tree.SelectItem(item);
}

// Ends the label edit under way with `text`, as the user types it and presses Enter; the text
// the edit offered goes to `offered`.
void EndEdit(user::ModalLoop& loop, const std::string& text, std::vector<std::string>* offered = nullptr)
{
    // The tree returns zero here when no label is being edited, which is how the tests also check
    // that an edit has ended.
    const HWND edit = reinterpret_cast<HWND>(SendMessage(TreeOf(loop), TVM_GETEDITCONTROL, 0, 0));
    ASSERT_NE(edit, nullptr) << "no label edit under way";
    // The offered text must be read before SetWindowTextA replaces it.
    if (offered) {
        char shown[128] {};
        GetWindowTextA(edit, shown, sizeof shown);
        offered->emplace_back(shown);
    }
    SetWindowTextA(edit, text.c_str());
    // FALSE means the edit is not cancelled: the tree takes the typed text and notifies its
    // parent, which can accept or refuse the new label.
    SendMessage(TreeOf(loop), TVM_ENDEDITLABELNOW, FALSE, 0);
}

// IsWindowEnabled is also false for a null handle, so a control that is not in the current window
// counts as disabled.
bool Enabled(user::ModalLoop& loop, int id)
{
    return IsWindowEnabled(GetDlgItem(loop.Window(), id)) != FALSE;
}

// The list as "level:name<parent" entries in list order.
std::string Describe(DDBList& list)
{
    // A database Shop at level 0 with a table Items gives "0:Shop 1:Items<Shop". The parent part
    // is left out for nodes without a parent, and the separating space before the first entry.
    std::string s;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        // GetNext moves pos on before the node is tested, so skipping an entry that is not a
        // DBObject cannot stall the loop.
        auto* node = dynamic_cast<DBObject*>(list.GetNext(pos));
        if (!node)
            continue;
        s += (s.empty() ? "" : " ") + std::to_string(node->m_nLevel) + ":" + std::string(node->m_strName);
        if (node->m_pParent)
            s += "<" + std::string(node->m_pParent->m_strName);
    }
    return s;
}

// Texts and captions are gathered in the same pass, so equal indexes belong to the same box.
// Captions are appended to what the vector already holds; pass an empty one.
std::vector<std::string> ShownMessages(std::vector<std::string>* captions = nullptr)
{
    std::vector<std::string> texts;
    for (const auto& e : testkit::UiLogOf(testkit::UiEventKind::MessageBox)) {
        texts.push_back(e.text);
        if (captions)
            captions->push_back(e.caption);
    }
    return texts;
}

class DatabaseWizardTest : public testing::Test {
protected:
    // The helpers and the beep counts read the whole log, so entries left by an earlier test would
    // be counted as this test's own.
    void SetUp() override { testkit::ClearUiLog(); }
    // Runs after the test body's locals are gone but before the fixture's members are destroyed,
    // so the nodes are released while m_ddb still exists.
    void TearDown() override { DDB::ClearList(&m_list); }

    // Blocks until the dialog closes, so the ModalScript that drives it must be set up beforehand.
    // The result is true after OK and false after Cancel.
    bool Run() { return DQueryDialogs::Current().RunDatabaseWizard(m_list); }

    DDB m_ddb; // a fresh DDB::pDDBList for the test
    DDBList m_list;
};

TEST_F(DatabaseWizardTest, ScriptedRunAddsInsertsAndRenamesByTheNameRules)
{
    const std::string sixty(60, 'x');
    bool emptyButtons = true;
    bool databaseButtons = false;
    bool fieldButtons = false;
    // Filled by eight edits in order. Table_1 is offered for the first table and again for the
    // second, since the first was named Orders and left it free. Two refusals then bring it up
    // twice more, and the final rename offers the item's own name, Items.
    std::vector<std::string> offered;
    // Builds a step to be run later, inside Run(). The text is captured by value because the
    // argument is gone by then; offered is captured by reference and outlives the run.
    const auto end = [&offered](const std::string& text) {
        return [&offered, text](user::ModalLoop& loop) { EndEdit(loop, text, &offered); };
    };
    testkit::ModalScript script;
    script
        .Then([&](user::ModalLoop& loop) {
            // With an empty tree there is no node to act on, so the four buttons that need one
            // must be disabled.
            emptyButtons = !Enabled(loop, IDC_DBW_DELETE) && !Enabled(loop, IDC_DBW_INSERT)
                && !Enabled(loop, IDC_DBW_RENAME) && !Enabled(loop, IDC_DBW_PROPERTIES);
        })
        .Click(IDC_DBW_ADD)
        .Then(end("DBase_1")) // the offered name is taken as is
        .Then([&](user::ModalLoop& loop) {
            // A database has a level below it, so Insert is on, while Properties stays off at this
            // level.
            databaseButtons = Enabled(loop, IDC_DBW_INSERT) && !Enabled(loop, IDC_DBW_PROPERTIES);
        })
        .Click(IDC_DBW_INSERT)
        .Then(end("  Orders  "))
        .Click(IDC_DBW_INSERT)
        .Then(end(sixty))
        .Then([&](user::ModalLoop& loop) {
            // A field is the lowest level, so nothing can be inserted under it. The database is
            // selected next because Add makes a sibling of the selected node.
            fieldButtons = !Enabled(loop, IDC_DBW_INSERT) && Enabled(loop, IDC_DBW_PROPERTIES);
            Select(loop, "DBase_1");
        })
        .Click(IDC_DBW_ADD)
        .Then(end("DBase_2"))
        .Then([](user::ModalLoop& loop) { Select(loop, "DBase_1/Orders"); })
        .Click(IDC_DBW_ADD) // a second table, Table_1 offered
        .Then(end("Orders "))
        .AnswerMessageBox(IDOK) // "Name already exists": the new item's edit starts again
        .Then(end(" "))
        .AnswerMessageBox(IDOK) // "Enter Name", again
        .Then(end("Items"))
        .Click(IDC_DBW_RENAME)
        .Then(end("Orders"))
        .AnswerMessageBox(IDOK) // an old item keeps its name and the edit ends
        .Then(
            [](user::ModalLoop& loop) { EXPECT_EQ(SendMessage(TreeOf(loop), TVM_GETEDITCONTROL, 0, 0), 0); })
        .Click(IDOK);
    ASSERT_TRUE(Run());
    EXPECT_TRUE(script.Errors().empty());
    // The flags above are set inside steps, so their values mean something only if no step was
    // left waiting.
    EXPECT_EQ(script.PendingSteps(), 0u);
    EXPECT_TRUE(emptyButtons);
    EXPECT_TRUE(databaseButtons);
    EXPECT_TRUE(fieldButtons);
    // The offered names; a refused new item's edit starts again on the text it had.
    EXPECT_EQ(offered,
        (std::vector<std::string> {
            "DBase_1", "Table_1", "Field_1", "DBase_2", "Table_1", "Table_1", "Table_1", "Items" }));
    // Nodes come right after their parents; 60 characters are cut to 50.
    EXPECT_EQ(Describe(m_list),
        "0:DBase_1 1:Items<DBase_1 1:Orders<DBase_1 2:" + std::string(50, 'x') + "<Orders 0:DBase_2");
    // The three refusals are "Orders ", which equals the existing Orders once its blanks are
    // trimmed; " ", which trims to nothing; and the rename of Items to Orders.
    std::vector<std::string> captions;
    EXPECT_EQ(ShownMessages(&captions),
        (std::vector<std::string> { "Name already exists", "Enter Name", "Name already exists" }));
    EXPECT_EQ(captions, (std::vector<std::string> { "Rename", "Rename", "Rename" }));
}

TEST_F(DatabaseWizardTest, ExpandedStatesAreKeptForTheNextRun)
{
    querytest::Shop shop = BuildShop(m_list);
    AddNode(m_list, DB_LEVEL_DATABASE, "Depot", nullptr);
    testkit::ModalScript first;
    first
        .Then([](user::ModalLoop& loop) {
            DDBTreeCtrl& tree = TreeCtrlOf(loop);
            // Items and Depot are left closed on purpose, to show that the state is recorded node
            // by node.
            tree.Expand(FindItem(tree, "Shop"), TVE_EXPAND);
            tree.Expand(FindItem(tree, "Shop/Orders"), TVE_EXPAND);
        })
        .Click(IDOK);
    ASSERT_TRUE(Run());
    // OK writes the tree's state back into the nodes, which is where the next run gets it from.
    EXPECT_TRUE(shop.db->m_TreeItem.state & TVIS_EXPANDED);
    EXPECT_TRUE(shop.orders->m_TreeItem.state & TVIS_EXPANDED);
    EXPECT_FALSE(shop.items->m_TreeItem.state & TVIS_EXPANDED);

    // Through a copy of the definitions, as EditDB and the data-source dialog make them.
    DDBList copy;
    copy.Copy(m_list);
    std::vector<std::string> expanded;
    testkit::ModalScript second;
    second
        .Then([&](user::ModalLoop& loop) {
            DDBTreeCtrl& tree = TreeCtrlOf(loop);
            // The paths are tested in this fixed order, so the expected vector depends on it and
            // not on the order of expanding.
            for (const char* path : { "Shop", "Shop/Items", "Shop/Orders", "Depot" })
                if (tree.GetItemState(FindItem(tree, path), TVIS_EXPANDED) & TVIS_EXPANDED)
                    expanded.emplace_back(path);
        })
        .Click(IDCANCEL);
    // The second run is only a look at the tree: it ends with Cancel, hence the false result.
    EXPECT_FALSE(DQueryDialogs::Current().RunDatabaseWizard(copy));
    // TearDown clears m_list only, so the nodes of the copy have to be released here.
    DDB::ClearList(&copy);
    EXPECT_EQ(expanded, (std::vector<std::string> { "Shop", "Shop/Orders" }));
}

// A query of the Shop database whose owner is attached, so its nodes count as used.
struct AttachedOwner : DQueryOwner {
    int IsAttached() const override { return 1; }
};

// Spreads the query over both tables so that the counts tell what was stripped. Items has two
// columns (name, price), the order and the condition price > 5; Orders has one column (qty) and
// the condition qty > 1.
DQuery* AddShopQuery(DDB& ddb, querytest::Shop& shop, AttachedOwner& owner)
{
    ddb.m_pCurrentDB = shop.db;
    DQuery* query = ddb.InitQObject("Q");
    query->m_strCommand = "SELECT";
    querytest::AddColumns(*query, { shop.name, shop.price, shop.qty });
    auto* order = new DQueryOrder;
    order->m_pField = shop.price;
    order->m_pTable = shop.items;
    order->TakeNamesFromNodes();
    query->m_Order.AddTail(order);
    querytest::AddCondition(*query, shop.price, ">", DQ_OPERAND_LITERAL, "5");
    querytest::AddCondition(*query, shop.qty, ">", DQ_OPERAND_LITERAL, "1");
    // The query keeps a bare pointer to the caller's owner. The caller must reset it before the
    // owner goes out of scope, as the query belongs to the DDB and outlives it.
    query->m_pOwner = &owner;
    return query;
}

TEST_F(DatabaseWizardTest, DeletingAUsedTableAsksThenStripsItsQueryElements)
{
    querytest::Shop shop = BuildShop(m_list);
    AttachedOwner owner;
    DQuery* query = AddShopQuery(m_ddb, shop, owner);
    testkit::ModalScript script;
    script.Then([](user::ModalLoop& loop) { Select(loop, "Shop/Items"); })
        .Click(IDC_DBW_DELETE)
        .AnswerMessageBox(IDNO)
        .Then([](user::ModalLoop& loop) { EXPECT_NE(FindItem(TreeCtrlOf(loop), "Shop/Items"), nullptr); })
        .Click(IDC_DBW_DELETE)
        .AnswerMessageBox(IDYES)
        .Then([](user::ModalLoop& loop) {
            // After Yes the item is gone from the tree. Qty in the other table is deleted next, to
            // remove the query elements that did not depend on Items.
            EXPECT_EQ(FindItem(TreeCtrlOf(loop), "Shop/Items"), nullptr);
            Select(loop, "Shop/Orders/Qty");
        })
        .Click(IDC_DBW_DELETE)
        .AnswerMessageBox(IDYES)
        .Click(IDOK);
    ASSERT_TRUE(Run());
    // Orders stays, now without fields: deleting the last field of a table does not delete the
    // table.
    EXPECT_EQ(Describe(m_list), "0:Shop 1:Orders<Shop");
    std::vector<std::string> captions;
    // Items was asked about twice, for No and then Yes, and Qty once. The caption is "Delete
    // Items" for a field too.
    EXPECT_EQ(ShownMessages(&captions).size(), 3u);
    EXPECT_EQ(captions, (std::vector<std::string>(3, "Delete Items")));
    // Deleting Items takes two of the three columns, the order and one condition; deleting Qty
    // takes the remaining column and condition.
    EXPECT_EQ(query->m_Select.GetCount(), 0);
    EXPECT_EQ(query->m_Order.GetCount(), 0);
    EXPECT_EQ(query->m_Where.GetCount(), 0);
    // owner is a local and dies at the end of this body, before the fixture destroys the query
    // that points to it.
    query->m_pOwner = nullptr;
}

TEST_F(DatabaseWizardTest, PropertiesEditTheNodeAndTheDateFormatShowsForDatesOnly)
{
    querytest::Shop shop = BuildShop(m_list);
    shop.price->m_strLocation = "Price";
    shop.db->m_nDSNType = 1;
    std::vector<bool> dateShown;
    // By the time this step runs, loop.Window() is the field's properties dialog and no longer the
    // wizard. The list and its label must both show to count as visible.
    const auto dateVisible = [&](user::ModalLoop& loop) {
        dateShown.push_back(IsWindowVisible(GetDlgItem(loop.Window(), IDC_FIELD_DATE_FORMAT))
            && IsWindowVisible(GetDlgItem(loop.Window(), IDC_FIELD_DATE_LABEL)));
    };
    const auto chooseType = [](const char* type) {
        return [type](user::ModalLoop& loop) {
            HWND list = GetDlgItem(loop.Window(), IDC_FIELD_TYPE);
            // The -1 makes the search start at the top of the list; it picks the first entry that
            // begins with the text, ignoring case.
            SendMessage(list, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(type));
            // CB_SELECTSTRING sends no CBN_SELCHANGE to the parent, unlike a choice made by the
            // user. Without this message the dialog would not learn of the new type and the date
            // controls would not change.
            SendMessage(loop.Window(), WM_COMMAND, MAKEWPARAM(IDC_FIELD_TYPE, CBN_SELCHANGE),
                reinterpret_cast<LPARAM>(list));
        };
    };
    std::string dsnShown;
    testkit::ModalScript script;
    script.Then([](user::ModalLoop& loop) { Select(loop, "Shop/Items/Price"); })
        .Click(IDC_DBW_PROPERTIES)
        .Then(dateVisible) // Integer
        .Then(chooseType("Date"))
        .Then(dateVisible)
        .Then([](user::ModalLoop& loop) {
            HWND formats = GetDlgItem(loop.Window(), IDC_FIELD_DATE_FORMAT);
            SendMessage(
                formats, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("MM/dd/yyyy"));
        })
        .SetControlText(IDC_FIELD_CAPTION, std::string(51, 'c'))
        .Click(IDOK)
        .AnswerMessageBox(IDOK) // 51 characters are refused
        .SetControlText(IDC_FIELD_CAPTION, "Unit price")
        .Then(chooseType("Integer"))
        .Then(dateVisible)
        .Then(chooseType("Date"))
        .Click(IDOK)
        .Then([](user::ModalLoop& loop) { Select(loop, "Shop"); })
        .Then([](user::ModalLoop& loop) {
            // The menu's Properties is for fields; the database's dialog opens from the code path.
            SendMessage(loop.Window(), WM_COMMAND, MAKEWPARAM(ID_DBW_PROPERTIES, 0), 0);
        })
        .Then([&](user::ModalLoop& loop) {
            // Read while the database's dialog is open, to see how the stored type number 1 is
            // shown as text.
            char text[64] {};
            GetDlgItemTextA(loop.Window(), IDC_DB_DSN_TYPE, text, sizeof text);
            dsnShown = text;
        })
        .SetControlText(IDC_DB_LOCATION, "shop.mdb")
        .Click(IDOK)
        .Click(IDOK);
    // Of the two closing OK clicks in the script, the first ends the database's dialog and the
    // second the wizard itself.
    ASSERT_TRUE(Run());
    EXPECT_TRUE(script.Errors().empty());
    // The three samples were taken for Integer, for Date and for Integer again.
    EXPECT_EQ(dateShown, (std::vector<bool> { false, true, false }));
    EXPECT_EQ(shop.price->m_nDataType, DB_TYPE_DATE);
    // The format was picked before the refused OK and before the switch to Integer and back, so it
    // has to survive both.
    EXPECT_EQ(shop.price->m_nDateFormat, 2) << "MM/dd/yyyy";
    // The caption field edits m_strLocation. The value refused for its length has left no trace.
    EXPECT_EQ(std::string(shop.price->m_strLocation), "Unit price");
    EXPECT_EQ(dsnShown, "Microsoft Access Driver");
    EXPECT_EQ(std::string(shop.db->m_strLocation), "shop.mdb");
    // The type was only displayed, so OK must store the same number again.
    EXPECT_EQ(shop.db->m_nDSNType, 1);
}

// A library that offers descriptors whose header names differ from their file names.
class FakeLibrary : public DDBLibraryLink {
public:
    // Install returns the link that was active before, and the destructor puts it back. The object
    // must therefore live until the wizard has closed, and such objects must be destroyed in
    // reverse order of creation.
    FakeLibrary() { m_previous = Install(this); }
    ~FakeLibrary() override { Install(m_previous); }

    bool ChooseDescriptors(CWnd*, DDBList&, std::vector<CString>& names) override
    {
        // Three names for three outcomes: one read but refused, one brought in, and one that
        // cannot be read. True stands for a choice that was confirmed.
        names = { "renamed", "fresh", "broken" };
        return true;
    }
    bool ReadDescriptor(const CString& name, DDBList& into) override
    {
        // Fails before anything is added, so the list passed in stays as it was.
        if (name == "broken")
            return false;
        // "renamed" was saved as Shop: bringing it in would make a second Shop.
        DBObject* db = AddNode(into, DB_LEVEL_DATABASE, name == "renamed" ? "Shop" : "Depot", nullptr);
        DBObject* table = AddNode(into, DB_LEVEL_TABLE, "Stock", db);
        AddNode(into, DB_LEVEL_FIELD, "Count", table);
        return true;
    }

private:
    DDBLibraryLink* m_previous = nullptr;
};

TEST_F(DatabaseWizardTest, OpenLibraryRefusesADatabaseByTheNameItWouldHave)
{
    BuildShop(m_list);
    FakeLibrary library;
    testkit::ModalScript script;
    // One message box is answered for three descriptors: the clash of "renamed" is reported, while
    // "broken" is passed over silently and does not stop the others.
    script.Click(IDC_DBW_LIBRARY).AnswerMessageBox(IDOK).Click(IDOK);
    ASSERT_TRUE(Run());
    // The message names the database found inside the descriptor, Shop, and not the chosen name
    // "renamed".
    EXPECT_EQ(ShownMessages(), (std::vector<std::string> { "Shop  already used" }));
    EXPECT_EQ(Describe(m_list),
        "0:Shop 1:Items<Shop 2:Name<Items 2:Price<Items 2:InStock<Items 1:Orders<Shop 2:Qty<Orders "
        "0:Depot 1:Stock<Depot 2:Count<Stock");
}

// Drags `from` and releases over `to`, with the mouse messages the tree gets.
void Drag(user::ModalLoop& loop, const std::string& from, const std::string& to)
{
    DDBTreeCtrl& tree = TreeCtrlOf(loop);
    HTREEITEM source = FindItem(tree, from);
    HTREEITEM target = FindItem(tree, to);
    ASSERT_TRUE(source && target) << from << " -> " << to;
    RECT rcSource {}, rcTarget {};
    // TRUE asks for the rectangle of the label alone. An item under a collapsed parent has no
    // rectangle, and the zeros would send the mouse to the wrong place, so callers expand the tree
    // first.
    tree.GetItemRect(source, &rcSource, TRUE);
    tree.GetItemRect(target, &rcTarget, TRUE);
    // The notification is built by hand, because the tree would send it only after its own
    // detection of a real mouse drag.
    NMTREEVIEWA begin {};
    begin.hdr.hwndFrom = tree.m_hWnd;
    begin.hdr.idFrom = IDC_DBW_TREE;
    begin.hdr.code = TVN_BEGINDRAGA;
    begin.itemNew.hItem = source;
    begin.itemNew.mask = TVIF_HANDLE | TVIF_PARAM;
    begin.itemNew.lParam = static_cast<LPARAM>(tree.GetItemData(source));
    begin.ptDrag = { rcSource.left + 2, rcSource.top + 2 };
    // This has to come first: it starts the drag, and without it the two mouse messages would be
    // ordinary movement and a button release.
    SendMessage(loop.Window(), WM_NOTIFY, IDC_DBW_TREE, reinterpret_cast<LPARAM>(&begin));
    // Aims just inside the label at half its height; a label from 40 to 56 gives y = 48. Both
    // GetItemRect and the mouse messages use the tree's client coordinates, so no conversion is
    // needed.
    const LPARAM over = MAKELPARAM(rcTarget.left + 2, (rcTarget.top + rcTarget.bottom) / 2);
    SendMessage(tree.m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, over);
    SendMessage(tree.m_hWnd, WM_LBUTTONUP, 0, over);
}

void ExpandAll(user::ModalLoop& loop)
{
    DDBTreeCtrl& tree = TreeCtrlOf(loop);
    // Two levels are enough, since fields have no children to show.
    for (HTREEITEM db = tree.GetRootItem(); db; db = tree.GetNextSiblingItem(db)) {
        tree.Expand(db, TVE_EXPAND);
        for (HTREEITEM table = tree.GetChildItem(db); table; table = tree.GetNextSiblingItem(table))
            tree.Expand(table, TVE_EXPAND);
    }
}

TEST_F(DatabaseWizardTest, DragsMoveTablesAndFieldsOneLevelDownOnly)
{
    querytest::Shop shop = BuildShop(m_list);
    DBObject* depot = AddNode(m_list, DB_LEVEL_DATABASE, "Depot", nullptr);
    DBObject* stock = AddNode(m_list, DB_LEVEL_TABLE, "Stock", depot);
    AddNode(m_list, DB_LEVEL_FIELD, "Qty", stock);
    DBObject* note = AddNode(m_list, DB_LEVEL_FIELD, "Note", stock);
    // Values set apart from the defaults, to see later that a moved field keeps its properties and
    // not just its name.
    note->m_strLocation = "A note";
    note->m_nDateFormat = 3;
    AttachedOwner owner;
    DQuery* query = AddShopQuery(m_ddb, shop, owner);

    struct Refused {
        const char* from;
        const char* to;
    };
    const Refused refused[] = {
        { "Shop/Items/Price", "Shop/Items/Name" }, // a field onto a field
        { "Shop/Items/Price", "Shop" }, // a field onto a database
        { "Shop/Items/Price", "Shop/Items" }, // onto its own parent
        { "Depot/Stock/Qty", "Shop/Orders" }, // Orders has a Qty already
        { "Shop/Items", "Shop/Items/Name" }, // onto its own descendant
        { "Shop", "Depot" }, // databases are not dragged
    };
    testkit::ModalScript script;
    script.Then([&](user::ModalLoop& loop) {
        ExpandAll(loop);
        for (const Refused& r : refused) {
            SCOPED_TRACE(std::string(r.from) + " -> " + r.to);
            // The log keeps growing through the loop, so each drag is measured against the count
            // just before it.
            const size_t beeps = testkit::UiLogOf(testkit::UiEventKind::Beep).size();
            Drag(loop, r.from, r.to);
            // A refused drop beeps once. Dragging the database Shop never begins, so it makes no
            // sound. Comparing with a std::string compares the characters; two const char* would
            // compare addresses.
            EXPECT_EQ(testkit::UiLogOf(testkit::UiEventKind::Beep).size(),
                beeps + (r.from == std::string("Shop") ? 0 : 1));
            // A refusal must also end the drag fully: a capture or highlight left behind would
            // disturb the next pair in the loop.
            EXPECT_FALSE(TreeCtrlOf(loop).m_bDragging);
            EXPECT_EQ(GetCapture(), nullptr);
            EXPECT_EQ(TreeCtrlOf(loop).GetDropHilightItem(), nullptr);
        }
        Drag(loop, "Depot/Stock/Note", "Shop/Orders"); // Depot has no queries: no question
    });
    script.Then([](user::ModalLoop& loop) { Drag(loop, "Shop/Orders", "Depot"); })
        .AnswerMessageBox(IDNO)
        .Then([](user::ModalLoop& loop) {
            // Answering No leaves the table where it was, so the same drag can be tried again.
            EXPECT_NE(FindItem(TreeCtrlOf(loop), "Shop/Orders"), nullptr);
            Drag(loop, "Shop/Orders", "Depot");
        })
        .AnswerMessageBox(IDYES)
        .Then([](user::ModalLoop& loop) {
            DDBTreeCtrl& tree = TreeCtrlOf(loop);
            EXPECT_EQ(FindItem(tree, "Shop/Orders"), nullptr);
            // Note was moved into Orders in the first step, so it now travels along with its
            // table.
            EXPECT_NE(FindItem(tree, "Depot/Orders/Note"), nullptr);
            // Sorted among the new siblings.
            EXPECT_EQ(std::string(tree.GetItemText(tree.GetChildItem(FindItem(tree, "Depot")))), "Orders");
        })
        .Click(IDOK);
    ASSERT_TRUE(Run());
    EXPECT_TRUE(script.Errors().empty());
    // Two questions, for No and for Yes; neither the refused drags nor the move of Note asked
    // anything.
    std::vector<std::string> captions;
    EXPECT_EQ(ShownMessages(&captions),
        (std::vector<std::string>(2, "Are you sure to transfer items participating in query?")));
    EXPECT_EQ(captions, (std::vector<std::string>(2, "Drag & Drop")));
    // The list is not sorted as the tree is: Orders follows Stock here, though it is the first
    // child of Depot in the tree.
    EXPECT_EQ(Describe(m_list),
        "0:Shop 1:Items<Shop 2:Name<Items 2:Price<Items 2:InStock<Items 0:Depot 1:Stock<Depot 2:Qty<Stock "
        "1:Orders<Depot 2:Note<Orders 2:Qty<Orders");
    // Looked up by name rather than through note, so the check holds whether the move keeps the
    // node or makes a new one.
    const DBObject* moved = m_list.FindByName("Note", DB_LEVEL_FIELD);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(std::string(moved->m_strLocation), "A note");
    EXPECT_EQ(moved->m_nDateFormat, 3);
    // The query's elements on the moved table went with the transfer.
    EXPECT_EQ(query->m_Select.GetCount(), 2);
    // Only the elements on Qty were stripped: three columns became two, and of the two conditions
    // price > 5 remains.
    EXPECT_EQ(query->m_Where.GetCount(), 1);
    query->m_pOwner = nullptr;
}

TEST_F(DatabaseWizardTest, KeysAndTheContextMenuReachTheCommands)
{
    BuildShop(m_list);
    testkit::ModalScript script;
    script
        .Then([](user::ModalLoop& loop) {
            Select(loop, "Shop/Orders/Qty");
            SetFocus(TreeOf(loop));
            // The Apps key opens the context menu for the selected item, and the next step chooses
            // Rename from it, which starts the label edit.
            SendMessage(TreeOf(loop), WM_KEYDOWN, VK_APPS, 0);
        })
        .ChooseMenuItem(ID_DBW_RENAME)
        .Then([](user::ModalLoop& loop) { EndEdit(loop, "Quantity"); })
        .Then([](user::ModalLoop& loop) { SendMessage(TreeOf(loop), WM_KEYDOWN, VK_INSERT, 0); })
        .Then([](user::ModalLoop& loop) { EndEdit(loop, "Total"); })
        .Then([](user::ModalLoop& loop) { SendMessage(TreeOf(loop), WM_KEYDOWN, VK_DELETE, 0); })
        .Click(IDOK);
    ASSERT_TRUE(Run());
    EXPECT_TRUE(script.Errors().empty());
    // Each menu entry in the log carries the chosen command. One entry shows that the Insert and
    // Delete keys work without a menu.
    std::vector<UINT> menus;
    for (const auto& e : testkit::UiLogOf(testkit::UiEventKind::Menu))
        menus.push_back(static_cast<UINT>(e.value));
    EXPECT_EQ(menus, (std::vector<UINT> { ID_DBW_RENAME }));
    // The new item becomes the selected one, so the Delete key removes Total and leaves Quantity.
    // There is no query in this test, hence no question to answer.
    EXPECT_NE(m_list.FindByName("Quantity", DB_LEVEL_FIELD), nullptr);
    EXPECT_EQ(m_list.FindByName("Total", DB_LEVEL_FIELD), nullptr) << "added by Insert, gone with Delete";
}

TEST_F(DatabaseWizardTest, OkDuringALabelEditEndsTheEditAndNotTheDialog)
{
    bool editing = false;
    testkit::ModalScript script;
    script.Click(IDC_DBW_ADD)
        .Then([](user::ModalLoop& loop) {
            HWND edit = reinterpret_cast<HWND>(SendMessage(TreeOf(loop), TVM_GETEDITCONTROL, 0, 0));
            // The text is typed but not confirmed, so the edit is still open when OK is clicked.
            // Enter in a dialog arrives as IDOK too.
            SetWindowTextA(edit, "Shop");
        })
        .Click(IDOK)
        .Then([&](user::ModalLoop& loop) {
            // This step can run only if the first OK left the dialog open; the edit must be over
            // and the focus back on the tree. The second OK then closes the wizard.
            editing = SendMessage(TreeOf(loop), TVM_GETEDITCONTROL, 0, 0) != 0;
            EXPECT_EQ(GetFocus(), TreeOf(loop));
        })
        .Click(IDOK);
    ASSERT_TRUE(Run());
    EXPECT_TRUE(script.Errors().empty());
    EXPECT_FALSE(editing);
    // Ending the edit through OK keeps the typed name rather than dropping it for the offered one.
    EXPECT_EQ(Describe(m_list), "0:Shop");
}

} // namespace
