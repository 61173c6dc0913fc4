// The Database Library dialog and its descriptor files: the layout written by Add, the listing
// of the folder, the description edit, Delete and Get, names that cannot be file names, and
// descriptors whose counts claim more than they hold.
#include <jvcgi32/DBDescriptor.h>
#include <jvcgi32/DDBLibraryDlg.h>

#include "DBLibraryIds.h"
#include "QueryFixtures.h"

#include <testkit/ModalScript.h>
#include <testkit/TempFolderTest.h>
#include <testkit/UiLog.h>
#include <win32/ListView.h>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// The dialog with its small dialogs answered as the test says.
class ScriptedLibraryDlg : public DDBLibraryDlg {
public:
    // A null answer together with IDOK stands for closing the small dialog with nothing chosen;
    // AddSaysWhatStopsIt uses that pair to reach the message for a missing database.
    DBObject* addAnswer = nullptr;
    INT_PTR addResult = IDOK;
    CString descriptionAnswer;
    // Holds the text the dialog passed in, so a test can tell what the user would have seen before
    // the answer replaced it.
    CString descriptionShown;

    CListCtrl& List() { return m_List; }
    // Reads column 0 from the control itself, in display order, so a test sees what the list shows
    // and not what the folder holds.
    std::vector<std::string> Names()
    {
        std::vector<std::string> names;
        for (int i = 0; i < m_List.GetItemCount(); ++i)
            names.emplace_back(m_List.GetItemText(i, 0));
        return names;
    }
    // The control is looked up in the live window and used without a null check, so call this only
    // from a script step while the dialog is open, and with an id the dialog has.
    bool Enabled(int id) { return GetDlgItem(id)->IsWindowEnabled(); }
    // Sets the selected bit of one item and leaves the others as they are, so calls add up: with A
    // already selected, Select(2) leaves A and C selected.
    void Select(int item) { m_List.SetItemState(item, LVIS_SELECTED, LVIS_SELECTED); }

protected:
    // Takes the place of the modal Add dialog. The choice goes back through the reference and the
    // button through the return value, so no second window needs a script step.
    INT_PTR RunAddDatabase(DBObject*& chosen) override
    {
        chosen = addAnswer;
        return addResult;
    }
    // The text is both input and output, so it must be saved before the answer overwrites it.
    INT_PTR RunEditDescription(CString& text) override
    {
        descriptionShown = text;
        text = descriptionAnswer;
        return IDOK;
    }
};

// Gives each test its own folder, an empty message log, and a dialog pointed at the "lib" folder
// and at a list the test can fill. The dialog holds only a pointer to the list, so the list's
// nodes stay the fixture's to free.
class DBLibraryTest : public testkit::TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        // Messages left by an earlier test would otherwise be counted by MessagesShown.
        testkit::ClearUiLog();
        dialog.m_strFolder = Windows("lib").c_str();
        dialog.m_pDBList = &list;
    }
    void TearDown() override
    {
        // The nodes were allocated by the helpers and are freed here explicitly; this comes before
        // the base takes down its own part, the reverse of SetUp.
        DDB::ClearList(&list);
        TempFolderTest::TearDown();
    }

    // Returns the file as raw bytes, so that tests can check offsets without going through
    // ReadDescriptor.
    std::vector<uint8_t> Bytes(const std::string& name) const
    {
        const std::string text = ReadText("lib/" + name);
        return { text.begin(), text.end() };
    }
    // Written as it is spelled: the layer's paths would take "a.bak" for an existing "a.BAK".
    void PutDescriptor(const std::string& name, const DBDescriptor& descriptor)
    {
        const std::vector<uint8_t> bytes = WriteDescriptor(descriptor);
        WriteText("lib/" + name, std::string(bytes.begin(), bytes.end()));
    }
    // Reads the log without emptying it, so it can be called twice for one run. A test that runs
    // the dialog several times has to call ClearUiLog between the runs.
    std::vector<std::string> MessagesShown() const
    {
        std::vector<std::string> texts;
        for (const testkit::UiEvent& e : testkit::UiLogOf(testkit::UiEventKind::MessageBox))
            texts.push_back(e.text);
        return texts;
    }

    // Declared before the dialog and so destroyed after it, which keeps the dialog's pointer valid
    // for as long as the dialog exists.
    DDBList list;
    ScriptedLibraryDlg dialog;
};

// Checks the written file twice, as raw bytes and through ReadDescriptor, because a mistake made
// alike in writer and reader would cancel out in a plain round trip.
TEST_F(DBLibraryTest, AddWritesTheDatabaseWithoutItsPassword)
{
    const querytest::Shop shop = querytest::BuildShop(list);
    shop.db->m_strLocation = "C:\\data\\shop.mdb";
    shop.db->m_strUser = "admin";
    shop.db->m_strPassword = "secret";
    // The same member holds the file path in a database node, so path and caption must each land
    // in their own place in the descriptor.
    shop.price->m_strLocation = "Unit price"; // a field's caption
    shop.price->m_nDateFormat = 1;
    // A table without fields makes sure that a table record with nothing after it still gets
    // written and read.
    querytest::AddNode(list, DB_LEVEL_TABLE, "Empty", shop.db);
    dialog.addAnswer = shop.db;
    // The steps are only queued here; they run inside DoModal, which blocks until one of them
    // closes the dialog. The script therefore has to be built before DoModal is called.
    testkit::ModalScript script;
    script.Click(IDC_DBLIB_ADD)
        .Then([this](user::ModalLoop&) {
            EXPECT_EQ(dialog.Names(), std::vector<std::string> { "Shop" });
            EXPECT_TRUE(dialog.Enabled(IDC_DBLIB_GET));
        })
        .Click(IDOK);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_arrNames.GetSize(), 0); // Close chooses nothing
    EXPECT_EQ(dialog.m_pLastDB, shop.db);

    // The header takes 904 bytes, each table record 56 and each field record 112, with a table's
    // fields right behind it: 904 + 56 + 336 + 56 + 112 + 56 = 1520.
    const std::vector<uint8_t> bytes = Bytes("Shop");
    // Items with three fields, Orders with one, Empty with none.
    EXPECT_EQ(bytes.size(), 904u + 56 + 3 * 112 + 56 + 112 + 56);
    // The password field is the 256 bytes from 642 up to 897. The whole field is checked, not just
    // its first byte, so no remains of the text can hide behind a leading zero.
    EXPECT_TRUE(std::all_of(bytes.begin() + 642, bytes.begin() + 898, [](uint8_t b) { return b == 0; }));
    const DBDescriptor read = ReadDescriptor(bytes);
    EXPECT_EQ(std::string(read.name), "Shop");
    EXPECT_EQ(std::string(read.location), "C:\\data\\shop.mdb");
    EXPECT_EQ(std::string(read.userName), "admin");
    EXPECT_TRUE(read.password.IsEmpty());
    // A failed size check must end the test here, since the lines below index into the tables.
    ASSERT_EQ(read.tables.size(), 3u);
    EXPECT_EQ(std::string(read.tables[0].name), "Items");
    ASSERT_EQ(read.tables[0].fields.size(), 3u);
    EXPECT_EQ(std::string(read.tables[0].fields[1].name), "Price");
    EXPECT_EQ(read.tables[0].fields[1].dataType, DB_TYPE_INTEGER);
    EXPECT_EQ(read.tables[0].fields[1].dateFormat, 1);
    EXPECT_EQ(std::string(read.tables[0].fields[1].caption), "Unit price");
    EXPECT_EQ(read.tables[0].fields[0].dataType, DB_TYPE_VARCHAR);
    EXPECT_TRUE(read.tables[2].fields.empty());
}

// Pins the record sizes without the dialog: 904 + 56 + 336 + 56 = 1352 bytes. A change to any of
// them would make existing descriptor files unreadable.
TEST_F(DBLibraryTest, TwoTablesOfThreeAndNoFieldsTakeTheirRecords)
{
    DBDescriptor descriptor;
    descriptor.name = "Orders";
    // A table is given as name and fields, and a field as name, data type, date format and
    // caption.
    descriptor.tables.push_back({ "A", { { "x", 6, 0, "" }, { "y", 10, 0, "" }, { "z", 2, 2, "" } } });
    descriptor.tables.push_back({ "B", {} });
    EXPECT_EQ(WriteDescriptor(descriptor).size(), 904u + 56 + 3 * 112 + 56);
}

TEST_F(DBLibraryTest, ListsEveryFileButThoseEndingInLowerCaseBak)
{
    DBDescriptor described;
    described.description = "kept apart";
    // Two names that differ only in case have to exist side by side, which is why PutDescriptor
    // writes them exactly as spelled.
    PutDescriptor("Orders.BAK", described);
    PutDescriptor("Orders.bak", {});
    PutDescriptor("Shop", {});
    testkit::ModalScript script;
    script
        .Then([this](user::ModalLoop&) {
            EXPECT_EQ(dialog.Names(), (std::vector<std::string> { "Orders.BAK", "Shop" }));
            // Column 1 shows the description, which comes from inside the file, so listing the
            // folder also reads each descriptor's header.
            EXPECT_EQ(std::string(dialog.List().GetItemText(0, 1)), "kept apart");
            // The first item is selected on opening, which is why Description is enabled without a
            // click in the list.
            EXPECT_EQ(dialog.List().GetItemState(0, LVIS_SELECTED), UINT { LVIS_SELECTED });
            EXPECT_TRUE(dialog.Enabled(IDC_DBLIB_DESCRIPTION));
            EXPECT_FALSE(dialog.Enabled(IDC_DBLIB_ADD)); // the document has no databases
        })
        .Click(IDOK);
    dialog.DoModal();
}

// The description field is 80 bytes from offset 50 and the location starts at 130. An 80-character
// text must lose its last character to the closing zero and must not spill into the location.
TEST_F(DBLibraryTest, ADescriptionOfEightyCharactersKeepsSeventyNineAndTheLocation)
{
    DBDescriptor descriptor;
    descriptor.name = "Shop";
    descriptor.description = "old";
    descriptor.location = "C:\\shop.mdb";
    PutDescriptor("Shop", descriptor);
    // A snapshot of the file before the edit, against which every byte outside the description is
    // compared afterwards.
    const std::vector<uint8_t> before = Bytes("Shop");
    dialog.descriptionAnswer = CString(std::string(80, 'd').c_str());
    testkit::ModalScript script;
    script.Click(IDC_DBLIB_DESCRIPTION)
        .Then([this](user::ModalLoop&) {
            EXPECT_EQ(std::string(dialog.List().GetItemText(0, 1)), std::string(79, 'd'));
        })
        .Click(IDOK);
    dialog.DoModal();
    EXPECT_EQ(std::string(dialog.descriptionShown), "old");
    const std::vector<uint8_t> after = Bytes("Shop");
    ASSERT_EQ(after.size(), before.size());
    // The text fills bytes 50 to 128 and byte 129 holds the zero, so the field is used to its last
    // byte.
    EXPECT_EQ(std::string(after.begin() + 50, after.begin() + 129), std::string(79, 'd'));
    EXPECT_EQ(after[129], 0);
    // Together with the next check this covers everything but bytes 50 to 129: the edit replaces
    // one field in place and must leave the header's other fields alone.
    EXPECT_TRUE(std::equal(after.begin() + 130, after.end(), before.begin() + 130));
    EXPECT_TRUE(std::equal(after.begin(), after.begin() + 50, before.begin()));
}

// Runs the same dialog object twice, so it also shows that a second DoModal lists the folder
// afresh and starts from a new selection.
TEST_F(DBLibraryTest, DeleteAndGetWorkOnTheSelection)
{
    PutDescriptor("A", {});
    PutDescriptor("B", {});
    PutDescriptor("C", {});
    testkit::ModalScript script;
    script
        .Then([this](user::ModalLoop&) { dialog.Select(2); }) // with A, selected on opening
        .Click(IDC_DBLIB_DELETE)
        .AnswerMessageBox(IDOK)
        .Then([this](user::ModalLoop&) {
            EXPECT_EQ(dialog.Names(), std::vector<std::string> { "B" });
            // Deleting removed both selected items and selected no other, so there is nothing for
            // Get to return until the test selects B.
            EXPECT_FALSE(dialog.Enabled(IDC_DBLIB_GET));
            dialog.Select(0);
            // The button follows the selection at once, within the call that changes it, with no
            // further step of the script.
            EXPECT_TRUE(dialog.Enabled(IDC_DBLIB_GET));
        })
        .Click(IDC_DBLIB_GET);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    // Get closes the dialog with IDOK and leaves the selected names here. Close also returns IDOK,
    // so callers have to look at this array to tell the two apart.
    ASSERT_EQ(dialog.m_arrNames.GetSize(), 1);
    EXPECT_EQ(std::string(dialog.m_arrNames[0]), "B");
    EXPECT_FALSE(std::filesystem::exists(Posix("lib/A")));
    EXPECT_FALSE(std::filesystem::exists(Posix("lib/C")));

    // B is now the only item and is selected on opening, so Delete works without a Select. With
    // the list empty, all three buttons that need a selection must go off.
    testkit::ModalScript last;
    last.Click(IDC_DBLIB_DELETE)
        .AnswerMessageBox(IDOK)
        .Then([this](user::ModalLoop&) {
            EXPECT_TRUE(dialog.Names().empty());
            for (int id : { IDC_DBLIB_DELETE, IDC_DBLIB_GET, IDC_DBLIB_DESCRIPTION })
                EXPECT_FALSE(dialog.Enabled(id)) << id;
        })
        .Click(IDOK);
    dialog.DoModal();
}

// Covers names with a separator, a drive colon, the two dot names and the empty name. The
// database's name becomes the file name, so each must be refused before anything is written.
TEST_F(DBLibraryTest, AddRefusesNamesThatAreNoFileNameInTheFolder)
{
    for (const char* name : { "..\\x", "a/b", "a:b", ".", "..", "" }) {
        SCOPED_TRACE(name);
        // Each name must give exactly one message, so the count has to start from zero in every
        // round.
        testkit::ClearUiLog();
        DBObject* db = querytest::AddNode(list, DB_LEVEL_DATABASE, name, nullptr);
        dialog.addAnswer = db;
        testkit::ModalScript script;
        script.Click(IDC_DBLIB_ADD).AnswerMessageBox(IDOK).Click(IDOK);
        dialog.DoModal();
        ASSERT_EQ(MessagesShown().size(), 1u);
        EXPECT_NE(MessagesShown()[0].find("cannot be a file name"), std::string::npos);
    }
    // Counts files in the whole temporary folder and not just in lib, since "..\\x" would land one
    // level above it. Paths containing "/registry" are left out of the count.
    size_t files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(Posix()))
        files += entry.is_regular_file() && entry.path().string().find("/registry") == std::string::npos;
    EXPECT_EQ(files, 0u);
}

TEST_F(DBLibraryTest, AddSaysWhatStopsIt)
{
    DBObject* db = querytest::AddNode(list, DB_LEVEL_DATABASE, "Shop", nullptr);
    // The file already in the folder has the name of the database that the second case adds, which
    // is what triggers the refusal.
    PutDescriptor("Shop", {});
    struct Case {
        DBObject* answer;
        const char* says;
    };
    // The first case returns IDOK without a database, the second a database whose file exists.
    // Both must leave the library dialog open, since the script still has to close it.
    for (const Case& c :
        { Case { nullptr, "No Data Base (Dbase) selected" }, Case { db, "Already exists" } }) {
        testkit::ClearUiLog();
        dialog.addAnswer = c.answer;
        testkit::ModalScript script;
        script.Click(IDC_DBLIB_ADD).AnswerMessageBox(IDOK).Click(IDOK);
        dialog.DoModal();
        EXPECT_EQ(MessagesShown(), std::vector<std::string> { c.says });
    }
}

// The library's own small dialogs behind Add and Description, and the wizard's way back in.
TEST_F(DBLibraryTest, AddAndDescriptionGoThroughTheSmallDialogs)
{
    const querytest::Shop shop = querytest::BuildShop(list);
    // The plain class rather than the scripted one, so that Add and Description open their real
    // dialogs and the script's steps go to whichever window is open at that point.
    DDBLibraryDlg real;
    real.m_strFolder = Windows("lib").c_str();
    real.m_pDBList = &list;
    testkit::ModalScript script;
    // CB_SETCURSEL sends the parent no selection notice, so the small dialog has to read the combo
    // box itself when OK is clicked.
    script.Click(IDC_DBLIB_ADD)
        .Then([](user::ModalLoop& loop) { SendDlgItemMessageA(loop.Window(), 1210, CB_SETCURSEL, 0, 0); })
        .Click(IDOK)
        .Then([&](user::ModalLoop& loop) {
            SendDlgItemMessageA(loop.Window(), IDC_DBLIB_LIST, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), 0);
            LVITEMA state {};
            state.stateMask = state.state = LVIS_SELECTED;
            SendDlgItemMessageA(
                loop.Window(), IDC_DBLIB_LIST, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&state));
        })
        .Click(IDC_DBLIB_DESCRIPTION)
        .SetControlText(1207, "Shop's parts")
        .Click(IDOK)
        .Click(IDC_DBLIB_GET);
    ASSERT_EQ(real.DoModal(), IDOK);
    ASSERT_EQ(real.m_arrNames.GetSize(), 1);
    EXPECT_EQ(std::string(real.m_arrNames[0]), "Shop");
    const std::optional<DBDescriptor> written = LoadDescriptor(Windows("lib/Shop").c_str());
    ASSERT_TRUE(written);
    EXPECT_EQ(std::string(written->description), "Shop's parts");

    // Reads the same file a second way, as a flat list of nodes with their parents linked, and not
    // as a DBDescriptor.
    DDBList read;
    ASSERT_TRUE(ReadDescriptorNodes(Windows("lib/Shop").c_str(), read));
    std::vector<std::string> nodes;
    for (POSITION pos = read.GetHeadPosition(); pos;) {
        const auto* node = dynamic_cast<DBObject*>(read.GetNext(pos));
        nodes.push_back(std::to_string(node->m_nLevel) + " " + std::string(node->GetParentPath()) + "/"
            + std::string(node->m_strName) + " " + std::to_string(node->m_nDataType));
    }
    // Each line is level, parent path, name and data type. The path joins names with dots, so a
    // field of Items has the parent path "Shop.Items". Database and table nodes show 6, the same
    // value as an integer field.
    EXPECT_EQ(nodes,
        (std::vector<std::string> { "0 /Shop 6", "1 Shop/Items 6", "2 Shop.Items/Name 10",
            "2 Shop.Items/Price 6", "2 Shop.Items/InStock 0", "1 Shop/Orders 6", "2 Shop.Orders/Qty 6" }));
    DDB::ClearList(&read);
    (void)shop;
}

// The file is called "renamed" while its header says "Sales", so the check on the node's name
// shows which of the two is used.
TEST_F(DBLibraryTest, ADescriptorsNodesTakeItsHeadersNameAndKeepAnOldPassword)
{
    DBDescriptor descriptor;
    descriptor.name = "Sales";
    descriptor.description = "not read into the node";
    descriptor.location = "C:\\sales.mdb";
    descriptor.tables.push_back({ "Orders", { { "Placed", DB_TYPE_DATE, 2, "When" } } });
    std::vector<uint8_t> bytes = WriteDescriptor(descriptor);
    const std::string password = "old";
    // Puts the password straight into the bytes at 642, where its field starts. The rest of the
    // field is zero, which ends the text after "old".
    std::copy(password.begin(), password.end(), bytes.begin() + 642);
    WriteText("lib/renamed", std::string(bytes.begin(), bytes.end()));
    DDBList read;
    ASSERT_TRUE(ReadDescriptorNodes(Windows("lib/renamed").c_str(), read));
    // One database, one table and one field, in that order, so the head is the database and the
    // tail is the field.
    ASSERT_EQ(read.GetCount(), 3);
    const auto* db = dynamic_cast<DBObject*>(read.GetHead());
    EXPECT_EQ(std::string(db->m_strName), "Sales");
    EXPECT_EQ(std::string(db->m_strLocation), "C:\\sales.mdb");
    EXPECT_EQ(std::string(db->m_strPassword), "old"); // in memory only
    const auto* field = dynamic_cast<DBObject*>(read.GetTail());
    EXPECT_EQ(field->m_nDateFormat, 2);
    // A field node keeps its caption in m_strLocation, the member that holds the path in the
    // database node.
    EXPECT_EQ(std::string(field->m_strLocation), "When");
    DDB::ClearList(&read);
    // A file that cannot be opened is reported through the return value.
    EXPECT_FALSE(ReadDescriptorNodes(Windows("lib/missing").c_str(), read));
}

// A descriptor whose counts claim more than it holds reads as far as its data goes.
TEST(DBDescriptorReading, DamagedDescriptorsReadAsFarAsTheDataGoes)
{
    DBDescriptor descriptor;
    descriptor.name = "Shop";
    descriptor.tables.push_back({ "Items", { { "Name", 10, 0, "Caption" }, { "Price", 6, 0, "" } } });
    // An undamaged descriptor of 904 + 56 + 2 * 112 = 1184 bytes, from which every case starts.
    const std::vector<uint8_t> whole = WriteDescriptor(descriptor);
    // Writes the value low byte first, as the format stores its counts: 0x7FFFFFFF becomes FF FF
    // FF 7F.
    const auto putInt = [](std::vector<uint8_t>& b, size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    struct Case {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> damage;
        size_t tables;
        size_t fields; // of the first table
    };
    // The table count is the last four bytes of the header, at 900, and a field count sits at 52
    // in its table's record, so at 956 for the first table. Negative counts give nothing, and huge
    // ones stop where the data ends. A record cut by a single byte is dropped whole, so 1183 bytes
    // still give one field and 903 bytes give no header.
    const Case cases[] = {
        { "sound", [](auto&) {}, 1, 2 },
        { "empty", [](auto& b) { b.clear(); }, 0, 0 },
        { "header cut", [](auto& b) { b.resize(903); }, 0, 0 },
        { "table count -1", [&](auto& b) { putInt(b, 900, 0xFFFFFFFF); }, 0, 0 },
        { "table count -2^31", [&](auto& b) { putInt(b, 900, 0x80000000); }, 0, 0 },
        { "table count 2^31 - 1", [&](auto& b) { putInt(b, 900, 0x7FFFFFFF); }, 1, 2 },
        { "field count -1", [&](auto& b) { putInt(b, 904 + 52, 0xFFFFFFFF); }, 1, 0 },
        { "field count 2^31 - 1", [&](auto& b) { putInt(b, 904 + 52, 0x7FFFFFFF); }, 1, 2 },
        { "last field cut", [](auto& b) { b.resize(b.size() - 1); }, 1, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case, so that one case's damage does not carry over into the next.
        std::vector<uint8_t> bytes = whole;
        c.damage(bytes);
        const DBDescriptor read = ReadDescriptor(bytes);
        ASSERT_EQ(read.tables.size(), c.tables);
        // Without a table there is no first element to look at.
        if (c.tables) {
            EXPECT_EQ(read.tables[0].fields.size(), c.fields);
        }
    }
}

// The name, description and password fields take 50, 80 and 256 bytes. With no zero in them the
// reader must stop one short of the field, at 49, 79 and 255 characters, and not run on into the
// next field.
TEST(DBDescriptorReading, TextsWithoutTheirZeroKeepTheFieldLessOne)
{
    std::vector<uint8_t> bytes = WriteDescriptor({});
    std::fill(bytes.begin(), bytes.begin() + 900, 'x');
    const DBDescriptor read = ReadDescriptor(bytes);
    EXPECT_EQ(std::string(read.name), std::string(49, 'x'));
    EXPECT_EQ(std::string(read.description), std::string(79, 'x'));
    EXPECT_EQ(std::string(read.password), std::string(255, 'x')); // read, kept in memory only
    EXPECT_EQ(read.tables.size(), 0u) << "0x78787878 tables, none there";
}

// The database name is cut to 49 characters, while table and field names are cut to 51, since
// their fields are 52 bytes. In a table's record those 52 bytes and the four-byte field count make
// up the 56.
TEST(DBDescriptorWriting, LongTextsAreCutToTheirField)
{
    DBDescriptor descriptor;
    descriptor.name = CString(std::string(60, 'n').c_str());
    descriptor.tables.push_back(
        { CString(std::string(60, 't').c_str()), { { CString(std::string(99, 'f').c_str()), 3, 0, "" } } });
    const DBDescriptor read = ReadDescriptor(WriteDescriptor(descriptor));
    EXPECT_EQ(std::string(read.name), std::string(49, 'n'));
    EXPECT_EQ(std::string(read.tables[0].name), std::string(51, 't'));
    EXPECT_EQ(std::string(read.tables[0].fields[0].name), std::string(51, 'f'));
}

} // namespace
