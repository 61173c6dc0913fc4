// Documents and sites as the host drives them: sub-storages by number, edits on copies, the
// object's window telling the document it saved or closed, and the library's start-up.
#include "EmbedTestKit.h"
#include "LibraryModule.h"

namespace {

using namespace embedtest;
using oleclasses::kNoteClass;
using oleclasses::kPictureClass;

// The first object of a document works in Pravane_01, an edit's copy in the next one; a
// restored document opens Pravane_01 again.
TEST_F(EmbedTest, SubStoragesAreNumberedFromOne)
{
    void* made = FromClass(kNoteClass);
    ASSERT_TRUE(made);
    EXPECT_EQ(StorageNameOf(Document(made)->Site()), "Pravane_01");
    CloseObjectWindow();
    ASSERT_TRUE(EditOLEObject(made, &m_host, OLEIVERB_PRIMARY));
    EXPECT_EQ(StorageNameOf(Document(made)->Site()), "Pravane_02");
    CloseObjectWindow();

    void* restored = RestoredNote("stored text");
    ASSERT_TRUE(restored);
    EXPECT_EQ(StorageNameOf(Document(restored)->Site()), "Pravane_01");
    EXPECT_EQ(ContentsOf(restored), TextBytes("stored text"));
}

// An edit that the object's window saves keeps the edited copy and tells the host; one whose
// window closes without saving leaves a swap, so the next edit starts from before it.
TEST_F(EmbedTest, EditsWorkOnCopies)
{
    struct EditCase {
        const char* name;
        const char* typed; // null: nothing typed
        bool closeWithoutSaving; // DeleteOLEObject rather than the window's close box
        std::string afterEdit;
        std::vector<std::string> heard;
        std::string nextEditStarts;
    };
    const EditCase cases[] = {
        { "saved", "new text", false, "new text", { "change 7", "edit 7" }, "new text" },
        { "closed unchanged", nullptr, false, "old text", {}, "old text" },
        { "closed without saving", "lost text", true, "old text", {}, "old text" },
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        void* doc = RestoredNote("old text");
        ASSERT_TRUE(doc);
        g_heard.clear();
        ASSERT_TRUE(EditOLEObject(doc, &m_host, OLEIVERB_PRIMARY));
        EXPECT_EQ(GetObjectStatus(doc), 1u);
        ASSERT_TRUE(ObjectEditor());
        if (c.typed)
            SetWindowTextA(ObjectEditor(), c.typed);
        if (c.closeWithoutSaving)
            EXPECT_TRUE(DeleteOLEObject(doc));
        else
            CloseObjectWindow();
        EXPECT_EQ(GetObjectStatus(doc), 0u);
        EXPECT_EQ(g_heard, c.heard);
        if (!c.closeWithoutSaving) {
            EXPECT_EQ(ContentsOf(doc), TextBytes(c.afterEdit));
        }
        ASSERT_TRUE(EditOLEObject(doc, &m_host, OLEIVERB_PRIMARY));
        EXPECT_EQ(ContentsOf(doc), TextBytes(c.nextEditStarts));
        EXPECT_TRUE(DeleteOLEObject(doc));
    }
}

// SwapDoc returns to the object as it was before the edit, even after the edit was saved.
TEST_F(EmbedTest, SwapDocReturnsToTheSavedSite)
{
    void* doc = RestoredNote("before");
    ASSERT_TRUE(EditOLEObject(doc, &m_host, OLEIVERB_PRIMARY));
    SetWindowTextA(ObjectEditor(), "after");
    CloseObjectWindow();
    EXPECT_EQ(ContentsOf(doc), TextBytes("after"));
    SwapDoc(doc);
    EXPECT_EQ(ContentsOf(doc), TextBytes("before"));
    EXPECT_EQ(StorageNameOf(Document(doc)->Site()), "Pravane_01");
}

// Without a host window that still exists, a save from the object fails and calls nothing.
TEST_F(EmbedTest, SaveObjectWithoutHostWindowFails)
{
    void* doc = RestoredNote("text");
    ASSERT_TRUE(EditOLEObject(doc, &m_host, OLEIVERB_PRIMARY));
    DestroyWindow(m_host.Detach());
    g_heard.clear();
    EXPECT_EQ(Document(doc)->Site()->SaveObject(), E_FAIL);
    EXPECT_TRUE(g_heard.empty());
}

// GetObjectStatus follows the object's window, between OnShowWindow(TRUE) and (FALSE).
TEST_F(EmbedTest, StatusFollowsTheObjectWindow)
{
    void* doc = RestoredNote("text");
    DSimpleSite* site = Document(doc)->Site();
    EXPECT_EQ(GetObjectStatus(doc), 0u);
    site->OnShowWindow(TRUE);
    EXPECT_EQ(GetObjectStatus(doc), 1u);
    site->OnShowWindow(FALSE);
    EXPECT_EQ(GetObjectStatus(doc), 0u);
}

// A new object of each class is shown at once, and the copy a duplicate holds is its own.
TEST_F(EmbedTest, NewObjectsAndDuplicates)
{
    for (const CLSID& clsid : { kPictureClass, kNoteClass }) {
        SCOPED_TRACE(oleclasses::EmbeddedClassName(clsid));
        void* doc = FromClass(clsid);
        ASSERT_TRUE(doc);
        EXPECT_EQ(GetObjectStatus(doc), 1u);
        EXPECT_TRUE(ObjectWindow());
        EXPECT_TRUE(DeleteOLEObject(doc));
        void* copy = Keep(DuplicateOLEObject(doc, OnChange, OnEdit, kUserData));
        ASSERT_TRUE(copy);
        EXPECT_EQ(Document(copy)->ClassId(), clsid);
        EXPECT_EQ(Document(copy)->HostWindow(), nullptr);
        EXPECT_NE(Document(copy)->Site()->Object(), Document(doc)->Site()->Object());
    }
    void* none = nullptr;
    EXPECT_FALSE(CreateOLEFromEmpty(&m_host, none, OnChange, OnEdit, kUserData, "Host", IID_IStorage));
    EXPECT_EQ(none, nullptr);
}

// The object's size in pixels comes from its HIMETRIC extent at the screen's resolution.
TEST_F(EmbedTest, ObjectRectIsTheExtentInPixels)
{
    void* doc = Restored(StoredFile(kPictureClass, HalfFilledMetaFile(96, RGB(255, 0, 0))), kPictureClass);
    ASSERT_TRUE(doc);
    RECT rc {};
    ASSERT_TRUE(GetObjectRect(doc, &rc));
    EXPECT_EQ(rc.left, 0);
    EXPECT_EQ(rc.top, 0);
    EXPECT_NEAR(rc.right, 96, 1);
    EXPECT_NEAR(rc.bottom, 96, 1);
}

// Drawing fills the caller's viewport with the object and leaves the caller's mapping as it was.
TEST_F(EmbedTest, DrawingKeepsTheCallersMapping)
{
    void* doc = Restored(StoredFile(kPictureClass, HalfFilledMetaFile(100, RGB(255, 0, 0))), kPictureClass);
    ASSERT_TRUE(doc);
    testkit::PixelCanvas canvas(32, 32);
    SetMapMode(canvas.dc(), MM_ANISOTROPIC);
    SetWindowExtEx(canvas.dc(), 7, 9, nullptr);
    SetViewportExtEx(canvas.dc(), 32, 32, nullptr);
    GetObjectMetaFile(doc, canvas.dc(), nullptr);
    SIZE window {};
    GetWindowExtEx(canvas.dc(), &window);
    EXPECT_EQ(GetMapMode(canvas.dc()), MM_ANISOTROPIC);
    EXPECT_EQ(window.cx, 7);
    EXPECT_EQ(window.cy, 9);
    EXPECT_EQ(canvas.Pixel(24, 16), 0xFF0000u);
    EXPECT_EQ(canvas.Pixel(8, 16), 0xFFFFFFu);
}

// Every export answers its failure value for a null document, and a document without an object
// is measured as nothing.
TEST_F(EmbedTest, NullArgumentsFailQuietly)
{
    EXPECT_EQ(InitOle2(nullptr, OnChange, OnEdit, kUserData, "Host"), nullptr);
    EXPECT_FALSE(CreateOLEObject(nullptr, &m_host, 1));
    void* doc = reinterpret_cast<void*>(1);
    EXPECT_FALSE(CreateOLEFromEmpty(nullptr, doc, OnChange, OnEdit, kUserData, "Host", kNoteClass));
    EXPECT_EQ(doc, nullptr);
    InitObject(1, "Host", nullptr);
    EXPECT_FALSE(EditOLEObject(nullptr, &m_host, 0));
    CreatePpMen(nullptr, nullptr);
    RECT rc {};
    EXPECT_FALSE(GetObjectRect(nullptr, &rc));
    GetObjectMetaFile(nullptr, nullptr, nullptr);
    EXPECT_EQ(GetObjectStatus(nullptr), 0u);
    SwapDoc(nullptr);
    EXPECT_EQ(DuplicateOLEObject(nullptr, OnChange, OnEdit, kUserData), nullptr);
    EXPECT_FALSE(DeleteOLEObject(nullptr));
    EXPECT_FALSE(UnInitOle2(nullptr));

    void* empty = Keep(InitOle2(&m_host, OnChange, OnEdit, kUserData, nullptr));
    ASSERT_TRUE(empty);
    EXPECT_FALSE(GetObjectRect(empty, &rc));
    EXPECT_FALSE(GetObjectRect(empty, nullptr));
    EXPECT_EQ(GetObjectStatus(empty), 0u);
    EXPECT_FALSE(EditOLEObject(empty, &m_host, 0));
    EXPECT_FALSE(DeleteOLEObject(empty));
    EXPECT_EQ(DuplicateOLEObject(empty, OnChange, OnEdit, kUserData), nullptr);
    EXPECT_FALSE(CreateOLEObject(empty, &m_host, 1)); // nothing stored to attach to
    GetObjectMetaFile(empty, nullptr, nullptr);
}

// The library works with OLE 23.639 and later, and attaches on a thread where OLE is already
// started (S_FALSE), balancing its own start with its own end.
TEST(EmbedStartup, VersionsAndAlreadyStartedOle)
{
    struct VersionCase {
        WORD major, minor;
        bool accepted;
    };
    constexpr VersionCase kVersions[] = {
        { 23, 639, true },
        { 23, 640, true },
        { 24, 0, true },
        { 23, 638, false },
        { 22, 999, false },
        { 0, 0, false },
    };
    for (const VersionCase& v : kVersions) {
        SCOPED_TRACE(testing::Message() << v.major << '.' << v.minor);
        EXPECT_EQ(jvembed::OleVersionAccepted(MAKELONG(v.minor, v.major)), v.accepted);
    }

    jvembed::Detach();
    ASSERT_EQ(OleInitialize(nullptr), S_OK); // the host starts OLE first
    EXPECT_TRUE(jvembed::Attach());
    EXPECT_TRUE(jvembed::IsAttached());
    jvembed::Detach();
    EXPECT_FALSE(jvembed::IsAttached());
    EXPECT_EQ(OleInitialize(nullptr), S_FALSE); // the host's own start is still there
    OleUninitialize();
    OleUninitialize();
    EXPECT_TRUE(jvembed::Attach());
}

} // namespace
