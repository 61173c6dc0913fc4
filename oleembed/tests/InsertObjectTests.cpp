// Inserting through the Insert Object dialog, and the object's verbs in the host's menu.
#include "EmbedTestKit.h"
#include "OleClassesIds.h"

#include <testkit/FileBytes.h>
#include <win32/Menus.h>

namespace {

using namespace embedtest;
using oleclasses::kNoteClass;
using oleclasses::kPictureClass;

void WriteFile(const char* name, const Bytes& bytes)
{
    std::ofstream(name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

struct InsertCase {
    const char* name;
    int listIndex; // Create New: the class's row; -1 for Create from File
    const char* file;
    Bytes fileBytes;
    bool refused; // the file is refused with a message, then the dialog cancelled
    bool inserted;
    CLSID clsid;
    std::vector<std::string> heard;
    bool shown;
    Bytes stored = {}; // the contents kept, when not the file's bytes
    LONG pixels = 0; // the picture's width and height on the screen, when checked
};

// The metafile as Inkscape writes its files: a placeable header first, counted in the size the
// metafile's header states. Its box, 80 units at 48 an inch, is 160 pixels on the screen.
Bytes BehindPlaceableHeader(const Bytes& metafile)
{
    Bytes file { 0xD7, 0xCD, 0xC6, 0x9A, 0, 0, 0, 0, 0, 0, 80, 0, 80, 0, 48, 0, 0, 0, 0, 0, 0, 0 };
    file.insert(file.end(), metafile.begin(), metafile.end());
    testkit::PatchLE(file, 22 + 6, static_cast<uint32_t>(file.size() / 2));
    return file;
}

// Create New makes the chosen class and shows it; Create from File takes a metafile as a picture
// (a placeable header kept for its size, the metafile stating its own) and a text file as a note
// and reports the change at once; anything else is refused and, like a cancel, leaves no object
// and no sub-storage behind.
TEST_F(EmbedTest, InsertObjectDialog)
{
    const Bytes metafile = HalfFilledMetaFile(80, RGB(0, 128, 0));
    const Bytes placed = BehindPlaceableHeader(metafile);
    Bytes placedKept(placed.begin(), placed.begin() + 22);
    placedKept.insert(placedKept.end(), metafile.begin(), metafile.end());
    const InsertCase cases[] = {
        { "new picture", 0, nullptr, {}, false, true, kPictureClass, {}, true },
        { "new note", 1, nullptr, {}, false, true, kNoteClass, {}, true },
        { "metafile", -1, "figure.wmf", metafile, false, true, kPictureClass, { "change 7" }, false, {}, 80 },
        { "placeable metafile", -1, "placed.wmf", placed, false, true, kPictureClass, { "change 7" }, false,
            placedKept, 160 },
        { "text file", -1, "note.txt", TextBytes("a note\r\nof two lines"), false, true, kNoteClass,
            { "change 7" }, false },
        { "binary file", -1, "data.bin", Bytes { 0x00, 0x01, 0xFF, 0x7F }, true, false, {}, {}, false },
        { "cancelled", -2, nullptr, {}, false, false, {}, {}, false },
    };
    for (const InsertCase& c : cases) {
        SCOPED_TRACE(c.name);
        void* doc = Keep(InitOle2(&m_host, OnChange, OnEdit, kUserData, "Host"));
        ASSERT_TRUE(doc);
        g_heard.clear();
        if (c.file)
            WriteFile(c.file, c.fileBytes);
        std::string caption;
        testkit::ModalScript script;
        script.Then([&](user::ModalLoop& loop) {
            char text[64] = {};
            GetWindowTextA(loop.Window(), text, sizeof text);
            caption = text;
        });
        if (c.listIndex == -2) {
            script.Click(IDCANCEL);
        } else if (c.listIndex >= 0) {
            script.Then([&](user::ModalLoop& loop) {
                SendDlgItemMessageA(loop.Window(), IDC_IO_OBJECTTYPELIST, LB_SETCURSEL, c.listIndex, 0);
            });
            script.Click(IDOK);
        } else {
            script.Click(IDC_IO_CREATEFROMFILE).SetControlText(IDC_IO_FILE, c.file).Click(IDOK);
            if (c.refused)
                script.AnswerMessageBox(IDOK).Click(IDCANCEL);
        }
        EXPECT_EQ(CreateOLEObject(doc, &m_host, 0), c.inserted);
        EXPECT_TRUE(script.Errors().empty());
        EXPECT_EQ(script.PendingSteps(), 0u);
        EXPECT_EQ(caption, "Insert Object");
        EXPECT_EQ(g_heard, c.heard);
        EXPECT_EQ(GetObjectStatus(doc), c.shown ? 1u : 0u);
        if (c.inserted) {
            EXPECT_EQ(Document(doc)->ClassId(), c.clsid);
            EXPECT_EQ(StorageNameOf(Document(doc)->Site()), "Pravane_01");
            if (c.file) {
                EXPECT_EQ(ContentsOf(doc), c.stored.empty() ? c.fileBytes : c.stored);
            }
            if (c.pixels) {
                RECT rc {};
                ASSERT_TRUE(GetObjectRect(doc, &rc));
                EXPECT_NEAR(rc.right, c.pixels, 1);
                EXPECT_NEAR(rc.bottom, c.pixels, 1);
            }
        } else {
            EXPECT_FALSE(Document(doc)->Site());
            EXPECT_EQ(Document(doc)->StorageCount(), 0);
        }
        CloseObjectWindow();
    }
}

// The object's verb joins the host's menu after its items; a document without an object adds a
// disabled item.
TEST_F(EmbedTest, VerbMenuListsTheObjectsVerb)
{
    struct MenuCase {
        const char* name;
        void* doc;
        std::string item;
        UINT state;
    };
    const MenuCase cases[] = {
        { "note", RestoredNote("text"), "Edit Note &Object", MF_ENABLED },
        { "picture", Restored(StoredFile(kPictureClass, HalfFilledMetaFile(10, 0)), kPictureClass),
            "Show Picture &Object", MF_ENABLED },
        { "no object", Keep(InitOle2(&m_host, OnChange, OnEdit, kUserData, "Host")), "&Object", MF_GRAYED },
    };
    for (const MenuCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.doc);
        const HMENU menu = CreatePopupMenu();
        AppendMenuA(menu, MF_STRING, 1, "Cut");
        AppendMenuA(menu, MF_STRING, 2, "Copy");
        CreatePpMen(c.doc, menu);
        ASSERT_EQ(GetMenuItemCount(menu), 3);
        char text[64] = {};
        GetMenuStringA(menu, ID_OLE_VERB_FIRST, text, sizeof text, MF_BYCOMMAND);
        EXPECT_EQ(text, c.item);
        EXPECT_EQ(GetMenuState(menu, ID_OLE_VERB_FIRST, MF_BYCOMMAND) & MF_GRAYED, c.state);
        EXPECT_EQ(Document(c.doc)->VerbMenu(), nullptr);
        DestroyMenu(menu);
    }
}

} // namespace
