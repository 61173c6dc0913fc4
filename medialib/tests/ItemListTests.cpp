// The item list: files dropped on it, the context menu and its commands, renaming in place,
// the item clipboard with its cut state, and pastes that never lose an item.
#include "MediaTestSupport.h"

#include "ItemClipboard.h"
#include "ItemListIds.h"

#include <zqlib/LibItemList.h>

#include <classlib/WinApp.h>
#include <classlib/Wnd.h>
#include <testkit/FileDrop.h>
#include <testkit/Input.h>
#include <testkit/ModalScript.h>
#include <testkit/Pump.h>
#include <testkit/UiLog.h>

#include <win32/ListView.h>

#include <algorithm>
#include <filesystem>

namespace {

using medialibtest::MediaLibTest;
using Names = std::vector<std::string>;

constexpr int kRasterType = 2;
const std::string kRasterFolder = "program/Library/Raster Image library/";

// Opens the list's menu to the test.
class ItemListUnderTest : public DLibItemList {
public:
    using DLibItemList::DLibItemList;
    CMenu* Popup() { return m_menu.GetSubMenu(0); }
};

class ItemList : public MediaLibTest {
protected:
    void SetUp() override
    {
        MediaLibTest::SetUp();
        for (const char* library : { "Flowers", "Trees" })
            std::filesystem::create_directories(Posix(kRasterFolder + library));
        m_list = std::make_unique<ItemListUnderTest>(DLibItemList::Library {
            [this] {
                return m_library.empty() ? CString() : CString(Windows(kRasterFolder + m_library).c_str());
            },
            []() -> const DLibType* { return &DLibrary::GetLibType(kRasterType); } });
        ASSERT_TRUE(m_host.CreateEx(
            0, AfxRegisterWndClass(0), "Editor", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
        ASSERT_TRUE(m_list->Create(WS_CHILD | WS_VISIBLE | LVS_LIST | LVS_SORTASCENDING | LVS_AUTOARRANGE
                | LVS_EDITLABELS | LVS_ALIGNLEFT,
            CRect(0, 0, 300, 200), &m_host, 1026));
        m_list->ModifyStyleEx(0, WS_EX_CLIENTEDGE | WS_EX_ACCEPTFILES);
        m_list->SetCallbackMask(LVIS_CUT);
        Show("Flowers");
        testkit::ClearUiLog();
    }

    void TearDown() override
    {
        m_list->DestroyWindow();
        m_host.DestroyWindow();
        MediaLibTest::TearDown();
    }

    // Shows a library as the editor does: the list refilled from its folder.
    void Show(const std::string& library)
    {
        m_library = library;
        m_list->DeleteAllItems();
        for (const std::string& name : OnDisk(library))
            m_list->InsertItem(0, name.c_str(), 0);
    }

    void AddItem(const std::string& library, const std::string& name)
    {
        WriteText(kRasterFolder + library + "/" + name, "item " + name);
        if (library == m_library)
            m_list->InsertItem(0, name.c_str(), 0);
    }

    Names OnDisk(const std::string& library) const
    {
        Names names;
        for (const auto& entry : std::filesystem::directory_iterator(Posix(kRasterFolder + library)))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string Content(const std::string& library, const std::string& name) const
    {
        return ReadText(kRasterFolder + library + "/" + name);
    }

    Names Shown() const
    {
        Names names;
        for (int i = 0; i < m_list->GetItemCount(); ++i)
            names.push_back(static_cast<LPCSTR>(m_list->GetItemText(i, 0)));
        return names;
    }

    int IndexOf(const std::string& name) const
    {
        const Names names = Shown();
        const auto at = std::find(names.begin(), names.end(), name);
        return at == names.end() ? -1 : static_cast<int>(at - names.begin());
    }

    void Select(const Names& names)
    {
        m_list->SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
        for (const std::string& name : names)
            m_list->SetItemState(IndexOf(name), LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }

    bool ShownCut(const std::string& name) const
    {
        LVITEMA item {};
        item.iItem = IndexOf(name);
        item.mask = LVIF_STATE;
        item.stateMask = LVIS_CUT;
        return m_list->GetItem(&item) && item.state == LVIS_CUT;
    }

    // Opens the context menu from the keyboard and chooses the command (0: none).
    void Choose(UINT command)
    {
        testkit::ModalScript script;
        script.ChooseMenuItem(command);
        m_list->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_list->m_hWnd), MAKELPARAM(-1, -1));
        testkit::PumpMessages();
        EXPECT_TRUE(script.Errors().empty());
    }

    // The same with message boxes answered in turn.
    void Choose(UINT command, const std::vector<int>& answers)
    {
        testkit::ModalScript script;
        script.ChooseMenuItem(command);
        for (const int answer : answers)
            script.AnswerMessageBox(answer);
        m_list->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_list->m_hWnd), MAKELPARAM(-1, -1));
        testkit::PumpMessages();
        EXPECT_TRUE(script.Errors().empty());
        EXPECT_EQ(script.PendingSteps(), 0u);
    }

    bool Greyed(UINT command)
    {
        return (m_list->Popup()->GetMenuState(command, MF_BYCOMMAND) & MF_GRAYED) != 0;
    }

    // Renames the focused item in place to `text`, as typed and confirmed with Enter.
    void Rename(const std::string& text)
    {
        Choose(ID_ITEM_RENAME);
        HWND edit = reinterpret_cast<HWND>(m_list->SendMessage(LVM_GETEDITCONTROL));
        ASSERT_NE(edit, nullptr);
        SetWindowTextA(edit, text.c_str());
        SetFocus(edit);
        testkit::PressKey(VK_RETURN);
        testkit::PumpMessages();
    }

    static Names MessageTexts()
    {
        Names texts;
        for (const auto& box : testkit::UiLogOf(testkit::UiEventKind::MessageBox))
            texts.push_back(box.text);
        return texts;
    }

    std::string PicturePath(const std::string& name, int cx = 20, int cy = 10)
    {
        const kernel::GlobalMemory dib(medialibtest::MakeFramedDib(cx, cy));
        return Windows(std::filesystem::path(WritePicture(name, dib.Get(), false)).filename().string());
    }

    std::string m_library;
    CWnd m_host;
    std::unique_ptr<ItemListUnderTest> m_list;
};

// Dropped files are imported in their order: what no reader takes is reported with its path,
// the rest become items listed under their base names.
TEST_F(ItemList, DroppedFilesAreImportedAndTheUnreadableReported)
{
    std::filesystem::create_directories(Posix("folder.bmp"));
    WriteText("empty.bmp", "");
    WriteText("notes.bmp", "not a picture at all");
    const std::string rose = PicturePath("Rose.bmp", 30, 12);
    const std::string tulip = PicturePath("Tulip.bmp");
    const Names dropped = { Windows("folder.bmp"), rose, Windows("empty.bmp"), Windows("vanished.bmp"),
        Windows("notes.bmp"), tulip };
    ASSERT_EQ(testkit::DropFiles(m_list->m_hWnd, { 10, 10 }, dropped), m_list->m_hWnd);
    testkit::PumpMessages();

    EXPECT_EQ(Shown(), Names({ "Rose", "Tulip" }));
    EXPECT_EQ(OnDisk("Flowers"), Names({ "Rose", "Tulip" }));
    Names expected;
    for (const char* bad : { "folder.bmp", "empty.bmp", "vanished.bmp", "notes.bmp" })
        expected.push_back(
            "File " + Windows(bad) + " is not a proper format for this library type or file is corrupted.");
    EXPECT_EQ(MessageTexts(), expected);
    CFile file;
    ASSERT_TRUE(file.Open(Posix(kRasterFolder + "Flowers/Rose").c_str(), CFile::modeRead));
    std::unique_ptr<DLibItem> item(DLibItem::ReadItem(file));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetSize(), CSize(30, 12));
}

// A dropped picture whose item exists asks first: No keeps the item, Yes replaces it, and
// neither lists the name twice.
TEST_F(ItemList, DroppedNamesakeReplacesOnlyOnYes)
{
    AddItem("Flowers", "Rose");
    const std::string rose = PicturePath("Rose.bmp");
    for (const int answer : { IDNO, IDYES }) {
        testkit::ModalScript script;
        script.AnswerMessageBox(answer);
        testkit::DropFiles(m_list->m_hWnd, { 10, 10 }, { rose });
        testkit::PumpMessages();
        EXPECT_EQ(Content("Flowers", "Rose") == "item Rose", answer == IDNO);
        EXPECT_EQ(Shown(), Names({ "Rose" }));
    }
    EXPECT_EQ(
        MessageTexts(), Names(2, "File Rose already exists in this library.\nDo you want to overwrite it ?"));
}

// What the menu offers follows the focus, the selection and the clipboard.
TEST_F(ItemList, MenuGreysWhatCannotBeDone)
{
    AddItem("Flowers", "Rose");
    struct Case {
        const char* what;
        bool focused, selected, clipboard;
    };
    for (const Case& c : { Case { "nothing", false, false, false }, Case { "focus only", true, false, false },
             Case { "selection", true, true, false }, Case { "clipboard", false, false, true } }) {
        SCOPED_TRACE(c.what);
        m_list->SetItemState(0, (c.focused ? LVIS_FOCUSED : 0u) | (c.selected ? LVIS_SELECTED : 0u),
            LVIS_FOCUSED | LVIS_SELECTED);
        if (c.clipboard) {
            Select({ "Rose" });
            Choose(ID_ITEM_COPY);
            m_list->SetItemState(0, 0, LVIS_FOCUSED | LVIS_SELECTED);
        }
        Choose(0);
        EXPECT_EQ(Greyed(ID_ITEM_RENAME), !c.focused);
        for (const UINT command : { ID_ITEM_DELETE, ID_ITEM_CUT, ID_ITEM_COPY })
            EXPECT_EQ(Greyed(command), !c.selected);
        EXPECT_EQ(Greyed(ID_ITEM_PASTE), !c.clipboard);
    }
}

// From the keyboard the menu opens just inside the first selected item, or at the list's corner
// without a selection.
TEST_F(ItemList, KeyboardMenuOpensAtTheFirstSelectedItem)
{
    AddItem("Flowers", "Iris");
    AddItem("Flowers", "Lily");
    AddItem("Flowers", "Rose");
    for (const Names& selection : { Names { "Lily", "Rose" }, Names {} }) {
        SCOPED_TRACE(selection.size());
        Select(selection);
        CPoint expected(0, 0);
        CRect item;
        if (!selection.empty() && m_list->GetItemRect(IndexOf(selection.front()), &item, LVIR_BOUNDS))
            expected = item.TopLeft() + CSize(4, 4);
        m_list->ClientToScreen(&expected);
        RECT menu {};
        testkit::ModalScript script;
        script
            .Then([&](user::ModalLoop&) {
                for (HWND top = GetWindow(GetDesktopWindow(), GW_CHILD); top;
                     top = GetWindow(top, GW_HWNDNEXT)) {
                    char name[16] = {};
                    GetClassNameA(top, name, sizeof name);
                    if (IsWindowVisible(top) && std::string_view(name) == "#32768") // the popup menu class
                        GetWindowRect(top, &menu);
                }
            })
            .ChooseMenuItem(0);
        m_list->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_list->m_hWnd), MAKELPARAM(-1, -1));
        EXPECT_EQ(CPoint(menu.left, menu.top), expected);
    }
}

// Pasting a copy into its own library finds free names; the clipboard stays for more pastes.
TEST_F(ItemList, CopiesPastedBesideTheirSourceAreNumbered)
{
    AddItem("Flowers", "Rose");
    Select({ "Rose" });
    Choose(ID_ITEM_COPY);
    Choose(ID_ITEM_PASTE);
    Choose(ID_ITEM_PASTE);
    EXPECT_EQ(OnDisk("Flowers"), Names({ "Copy (2) of Rose", "Copy of Rose", "Rose" }));
    EXPECT_EQ(Shown(), OnDisk("Flowers"));
    EXPECT_EQ(Content("Flowers", "Copy (2) of Rose"), "item Rose");
    EXPECT_FALSE(m_list->GetClipboard().IsEmpty());
}

// Cut items show as cut until pasted or replaced; pasted where they are they stay untouched,
// pasted elsewhere they move; either way the clipboard empties.
TEST_F(ItemList, CutItemsMoveOnceAndShowTheCutState)
{
    AddItem("Flowers", "Rose");
    AddItem("Flowers", "Lily");
    Select({ "Rose" });
    Choose(ID_ITEM_CUT);
    EXPECT_TRUE(ShownCut("Rose"));
    EXPECT_FALSE(ShownCut("Lily"));
    Select({ "Lily" });
    Choose(ID_ITEM_COPY); // replaces the cut
    EXPECT_FALSE(ShownCut("Rose"));

    Select({ "Rose", "Lily" });
    Choose(ID_ITEM_CUT);
    Choose(ID_ITEM_PASTE);
    EXPECT_EQ(OnDisk("Flowers"), Names({ "Lily", "Rose" }));
    EXPECT_EQ(Shown(), Names({ "Lily", "Rose" }));
    EXPECT_TRUE(m_list->GetClipboard().IsEmpty());
    EXPECT_FALSE(ShownCut("Rose"));

    Select({ "Rose" });
    Choose(ID_ITEM_CUT);
    AddItem("Trees", "Rose");
    Show("Trees");
    Choose(ID_ITEM_PASTE);
    EXPECT_EQ(OnDisk("Flowers"), Names({ "Lily" }));
    EXPECT_EQ(OnDisk("Trees"), Names({ "Copy of Rose", "Rose" }));
    EXPECT_EQ(Content("Trees", "Copy of Rose"), "item Rose");
    EXPECT_TRUE(m_list->GetClipboard().IsEmpty());
}

// A cut whose copy fails keeps its source, says so, and lists nothing new.
TEST_F(ItemList, FailedPasteKeepsTheSource)
{
    AddItem("Flowers", "Rose");
    Select({ "Rose" });
    Choose(ID_ITEM_CUT);
    Show("Trees");
    kernel::InjectFault(kernel::Fault::FileWrite, 1);
    Choose(ID_ITEM_PASTE);
    kernel::ClearFaults();
    EXPECT_EQ(MessageTexts(), Names({ "Cannot paste item \"Rose\"" }));
    EXPECT_EQ(OnDisk("Flowers"), Names({ "Rose" }));
    EXPECT_EQ(Content("Flowers", "Rose"), "item Rose");
    EXPECT_TRUE(OnDisk("Trees").empty());
    EXPECT_TRUE(Shown().empty());
}

// A rename moves the file and the clipboard entry with it, keeping its cut mark.
TEST_F(ItemList, RenameMovesTheFileAndItsClipboardEntry)
{
    AddItem("Flowers", "Rose");
    Select({ "Rose" });
    Choose(ID_ITEM_CUT);
    Rename("Tulip");
    EXPECT_EQ(OnDisk("Flowers"), Names({ "Tulip" }));
    EXPECT_EQ(Shown(), Names({ "Tulip" }));
    EXPECT_TRUE(ShownCut("Tulip"));
    Show("Trees");
    Choose(ID_ITEM_PASTE);
    EXPECT_EQ(OnDisk("Trees"), Names({ "Tulip" }));
    EXPECT_TRUE(MessageTexts().empty());
}

// Names that would leave the library folder, name the folder itself or another item are
// refused, and nothing on disk changes.
TEST_F(ItemList, RenameRefusesNamesThatAreNoPlainItemName)
{
    AddItem("Flowers", "Rose");
    AddItem("Flowers", "Lily");
    WriteText(kRasterFolder + "outside", "kept");
    struct Case {
        const char* text;
        const char* message;
    };
    constexpr Case kCases[] = {
        { "..\\outside", "Invalid Library Name" },
        { "../outside", "Invalid Library Name" },
        { "C:x", "Invalid Library Name" },
        { ".", "Invalid Library Name" },
        { "..", "Invalid Library Name" },
        { "", "Invalid Library Name" },
        { "a*b", "Invalid Library Name" },
        { "Lily", "Cannot rename item. New name is already existing or corrupted" },
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        testkit::ClearUiLog();
        Select({ "Rose" });
        Rename(c.text);
        EXPECT_EQ(MessageTexts(), Names({ c.message }));
        EXPECT_EQ(OnDisk("Flowers"), Names({ "Lily", "Rose" }));
        EXPECT_EQ(Content("Flowers", "Lily"), "item Lily");
        EXPECT_EQ(Shown(), Names({ "Lily", "Rose" }));
    }
    EXPECT_EQ(ReadText(kRasterFolder + "outside"), "kept");
}

// Deleting asks once for all; an item copied and then deleted leaves the clipboard, and an
// item that cannot be deleted stays with a message.
TEST_F(ItemList, DeleteAsksAndForgetsDeletedItems)
{
    AddItem("Flowers", "Rose");
    AddItem("Flowers", "Lily");
    AddItem("Flowers", "Iris");
    Select({ "Rose", "Lily", "Iris" });
    Choose(ID_ITEM_DELETE, { IDNO });
    EXPECT_EQ(OnDisk("Flowers").size(), 3u);

    Select({ "Rose" });
    Choose(ID_ITEM_COPY);
    std::filesystem::permissions(Posix(kRasterFolder + "Flowers/Lily"), std::filesystem::perms::owner_write,
        std::filesystem::perm_options::remove);
    Select({ "Rose", "Lily", "Iris" });
    Choose(ID_ITEM_DELETE, { IDYES, IDOK });
    EXPECT_EQ(MessageTexts(),
        Names({ "Are you sure you want to delete 3 selected item(s) ? ",
            "Are you sure you want to delete 3 selected item(s) ? ", "Cannot delete item \"Lily\"" }));
    EXPECT_EQ(OnDisk("Flowers"), Names({ "Lily" }));
    EXPECT_EQ(Shown(), Names({ "Lily" }));
    EXPECT_TRUE(m_list->GetClipboard().IsEmpty());
    Choose(0);
    EXPECT_TRUE(Greyed(ID_ITEM_PASTE));
}

} // namespace
