// The picture and the note as a container uses them: made from the allow-list, stored and
// loaded through "CONTENTS", drawn under the container's mapping and edited in their window.
#include "EmbeddedTestKit.h"

namespace {

using namespace embedtest;
using oleclasses::kNoteClass;
using oleclasses::kPictureClass;

// One object to store and load; the name only labels a failure through SCOPED_TRACE.
struct StoredCase {
    const char* name;
    CLSID clsid;
    Bytes contents;
};

// What an object loads is what it stores again, byte for byte, under its own class.
TEST_F(EmbeddedClassTest, StoresWhatItLoaded)
{
    // The line break and the tab would show up any translation of the text on its way through the
    // note.
    const std::string text = "Line one\r\nline two\ttabbed";
    const StoredCase cases[] = {
        { "picture", kPictureClass, HalfFilledMetaFile(200, RGB(255, 0, 0)) },
        { "note", kNoteClass, Bytes(text.begin(), text.end()) },
        { "empty note", kNoteClass, {} },
    };
    for (const StoredCase& c : cases) {
        SCOPED_TRACE(c.name);
        ole::ComPtr<IStorage> from = StoredObject(u"From", c.clsid, c.contents);
        ole::ComPtr<IOleObject> object = Load(from.Get());
        ASSERT_TRUE(object);
        // Saving into a second storage means the bytes read back can only come from the object,
        // not from the stream it was loaded from.
        ole::ComPtr<IStorage> to = NewStorage(u"To");
        // FALSE says this is not the storage the object was loaded from, so it has to write
        // everything although nothing has changed.
        ASSERT_EQ(OleSave(object.As<IPersistStorage>().Get(), to.Get(), FALSE), S_OK);
        EXPECT_EQ(stgtest::ReadStream(to.Get(), u"CONTENTS"), c.contents);
        CLSID stored {};
        ASSERT_EQ(ReadClassStg(to.Get(), &stored), S_OK);
        EXPECT_EQ(stored, c.clsid);
        object.Reset();
        // The next case creates both names again under the same root.
        m_root->DestroyElement(u"From");
        m_root->DestroyElement(u"To");
    }
}

// Contents the class cannot take, or none, make nothing.
TEST_F(EmbeddedClassTest, RefusesBrokenContents)
{
    // Longer than the 18-byte metafile header, yet no metafile: the load has to fail with the code
    // for corrupt contents.
    ole::ComPtr<IStorage> garbage = StoredObject(u"Garbage", kPictureClass, Bytes(40, 0xEE));
    EXPECT_FALSE(Load(garbage.Get(), STG_E_DOCFILECORRUPT));
    // A class id with no CONTENTS stream at all. This differs from the empty note in
    // StoresWhatItLoaded, whose stream exists with no bytes and loads well.
    ole::ComPtr<IStorage> bare = NewStorage(u"Bare");
    ASSERT_EQ(WriteClassStg(bare.Get(), kNoteClass), S_OK);
    EXPECT_FALSE(Load(bare.Get(), STG_E_FILENOTFOUND));
}

// Covers the path through InitContents, where there is no stream to load. The blank picture's 100
// units come to MulDiv(100, 2540, 96) = 2646 HIMETRIC a side; the note has its fixed 6000 by 4000.
TEST_F(EmbeddedClassTest, NewObjectsAreBlankAndSized)
{
    for (const CLSID& clsid : { kPictureClass, kNoteClass }) {
        ole::ComPtr<IStorage> storage = NewStorage(u"New");
        ole::ComPtr<IOleObject> object;
        ASSERT_EQ(OleCreate(clsid, IID_IOleObject, OLERENDER_DRAW, nullptr, m_log.Get(), storage.Get(),
                      reinterpret_cast<void**>(&object)),
            S_OK);
        SIZEL extent {};
        EXPECT_EQ(object->GetExtent(DVASPECT_CONTENT, &extent), S_OK);
        EXPECT_GT(extent.cx, 0);
        EXPECT_GT(extent.cy, 0);
        // S_OK from IsDirty means there are changes to save: a new object has not been stored yet,
        // so its container must be told to store it.
        EXPECT_EQ(object.As<IPersistStorage>()->IsDirty(), S_OK);
        EXPECT_EQ(object.As<IViewObject>() ? S_OK : E_NOINTERFACE, S_OK);
        EXPECT_EQ(object.As<IPersist>() ? S_OK : E_NOINTERFACE, S_OK);
        object.Reset();
        m_root->DestroyElement(u"New");
    }
}

// Drawing lands in the bounds the caller gives under its own mapping, and leaves the caller's
// mapping as it was.
TEST_F(EmbeddedClassTest, DrawsIntoBoundsUnderTheCallersMapping)
{
    ole::ComPtr<IStorage> storage
        = StoredObject(u"Picture", kPictureClass, HalfFilledMetaFile(100, RGB(255, 0, 0)));
    ole::ComPtr<IOleObject> object = Load(storage.Get());
    ASSERT_TRUE(object);
    testkit::PixelCanvas canvas(200, 100);
    const HDC dc = canvas.dc();
    // The container's mapping: 10 logical units a pixel.
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, 2000, 1000, nullptr);
    SetViewportExtEx(dc, 200, 100, nullptr);
    const RECTL bounds = { 400, 200, 1200, 600 }; // pixels 40,20 to 120,60
    ASSERT_EQ(object.As<IViewObject2>()->Draw(
                  DVASPECT_CONTENT, -1, nullptr, nullptr, nullptr, dc, &bounds, nullptr, nullptr, 0),
        S_OK);
    const RECT ink = canvas.InkBox();
    // The metafile fills units 50 to 100 of 100. Its box is 80 pixels wide from pixel 40, so the
    // ink starts at 40 + 80 / 2 = 80.
    EXPECT_EQ(ink.left, 80); // the right half of the box
    EXPECT_EQ(ink.top, 20);
    EXPECT_EQ(ink.right, 120);
    EXPECT_EQ(ink.bottom, 60);
    // The canvas gives red in the high byte, while a COLORREF such as RGB(255, 0, 0) keeps it in
    // the low one.
    EXPECT_EQ(canvas.Pixel(100, 40), 0xFF0000u);
    EXPECT_EQ(GetMapMode(dc), MM_ANISOTROPIC);
    // Painting the picture sets a window extent of its own, 100 units here, so 2000 shows that the
    // caller's was put back.
    SIZE windowExtent {};
    GetWindowExtEx(dc, &windowExtent);
    EXPECT_EQ(windowExtent.cx, 2000);

    // Null bounds are an error; the object does not fall back to its natural extent.
    const RECTL* noBounds = nullptr;
    EXPECT_EQ(object.As<IViewObject2>()->Draw(
                  DVASPECT_CONTENT, -1, nullptr, nullptr, nullptr, dc, noBounds, nullptr, nullptr, 0),
        E_INVALIDARG);
    EXPECT_EQ(object.As<IViewObject2>()->Draw(
                  DVASPECT_ICON, -1, nullptr, nullptr, nullptr, dc, &bounds, nullptr, nullptr, 0),
        DV_E_DVASPECT);
}

// The metafile picture the object hands over draws what the object draws.
TEST_F(EmbeddedClassTest, HandsOverAMetafilePicture)
{
    const std::string text = "Hello";
    const StoredCase cases[] = {
        { "picture", kPictureClass, HalfFilledMetaFile(100, RGB(0, 0, 255)) },
        { "note", kNoteClass, Bytes(text.begin(), text.end()) },
    };
    for (const StoredCase& c : cases) {
        SCOPED_TRACE(c.name);
        ole::ComPtr<IStorage> storage = StoredObject(u"Object", c.clsid, c.contents);
        ole::ComPtr<IOleObject> object = Load(storage.Get());
        ASSERT_TRUE(object);
        // An lindex of -1 asks for the whole object.
        FORMATETC format = { CF_METAFILEPICT, nullptr, DVASPECT_CONTENT, -1, TYMED_MFPICT };
        STGMEDIUM medium {};
        ASSERT_EQ(object.As<IDataObject>()->GetData(&format, &medium), S_OK);
        ASSERT_EQ(medium.tymed, static_cast<DWORD>(TYMED_MFPICT));
        const auto* picture = static_cast<METAFILEPICT*>(GlobalLock(medium.hMetaFilePict));
        SIZEL extent {};
        object->GetExtent(DVASPECT_CONTENT, &extent);
        // Under MM_ANISOTROPIC the xExt and yExt of a METAFILEPICT are a suggested size in
        // HIMETRIC, the unit GetExtent uses, so the two must agree.
        EXPECT_EQ(picture->mm, MM_ANISOTROPIC);
        EXPECT_EQ(picture->xExt, extent.cx);
        EXPECT_EQ(picture->yExt, extent.cy);

        testkit::PixelCanvas played(100, 100);
        testkit::PixelCanvas drawn(100, 100);
        SetMapMode(played.dc(), MM_ANISOTROPIC);
        // Only the viewport is set here, as a container would do; the window extent has to come
        // from the metafile itself.
        SetViewportExtEx(played.dc(), 100, 100, nullptr);
        PlayMetaFile(played.dc(), picture->hMF);
        const RECTL bounds = { 0, 0, 100, 100 };
        object.As<IViewObject2>()->Draw(
            DVASPECT_CONTENT, -1, nullptr, nullptr, nullptr, drawn.dc(), &bounds, nullptr, nullptr, 0);
        // Two blank canvases would agree on their left edge, so this first makes sure that
        // something was drawn.
        EXPECT_NE(played.InkBox().right, 0);
        EXPECT_EQ(played.InkBox().left, drawn.InkBox().left);
        // The caller owns both the metafile and the memory block that names it. The metafile goes
        // first, while the block is still locked and its handle can be read; freeing the block
        // alone would leave the metafile behind.
        DeleteMetaFile(picture->hMF);
        GlobalUnlock(medium.hMetaFilePict);
        GlobalFree(medium.hMetaFilePict);

        // Text is refused for both classes, even for the note, whose contents are text.
        format.cfFormat = CF_TEXT;
        EXPECT_EQ(object.As<IDataObject>()->GetData(&format, &medium), DV_E_FORMATETC);
        object.Reset();
        m_root->DestroyElement(u"Object");
    }
}

// A container recording the object draws it in its own units.
TEST_F(EmbeddedClassTest, DrawsIntoARecording)
{
    ole::ComPtr<IStorage> storage
        = StoredObject(u"Picture", kPictureClass, HalfFilledMetaFile(100, RGB(0, 128, 0)));
    ole::ComPtr<IOleObject> object = Load(storage.Get());
    ASSERT_TRUE(object);
    // With no file name the metafile is recorded in memory.
    const HDC recorder = CreateMetaFileA(nullptr);
    const RECTL bounds = { 0, 0, 50, 50 };
    ASSERT_EQ(object.As<IViewObject2>()->Draw(
                  DVASPECT_CONTENT, -1, nullptr, nullptr, nullptr, recorder, &bounds, nullptr, nullptr, 0),
        S_OK);
    const HMETAFILE recorded = CloseMetaFile(recorder);
    // The canvas keeps its default mapping of one unit a pixel and is larger than the recorded
    // box, so drawing at the wrong scale or outside the box would show.
    testkit::PixelCanvas canvas(100, 100);
    PlayMetaFile(canvas.dc(), recorded);
    DeleteMetaFile(recorded);
    const RECT ink = canvas.InkBox();
    // The box is 50 wide and its right half is filled, so the ink runs from 25 to 50.
    EXPECT_EQ(ink.left, 25);
    EXPECT_EQ(ink.right, 50);
    EXPECT_EQ(ink.bottom, 50);
}

// ADVF_PRIMEFIRST asks for a first notice on connecting, without waiting for a change. The log is
// also the object's client site, so the exact match shows that loading logged nothing either.
TEST_F(EmbeddedClassTest, PrimedSinkHearsAtOnce)
{
    ole::ComPtr<IStorage> storage = StoredObject(u"Note", kNoteClass, {});
    ole::ComPtr<IOleObject> object = Load(storage.Get());
    ASSERT_TRUE(object);
    ASSERT_EQ(object.As<IViewObject2>()->SetAdvise(DVASPECT_CONTENT, ADVF_PRIMEFIRST, m_log.Get()), S_OK);
    EXPECT_EQ(m_log->events, std::vector<std::string> { "view" });
    // A null sink ends the connection made above.
    ASSERT_EQ(object.As<IViewObject2>()->SetAdvise(DVASPECT_CONTENT, 0, nullptr), S_OK);
    // Connecting and disconnecting a sink must not write to the stored note, which is still empty.
    EXPECT_EQ(stgtest::ReadStream(storage.Get(), u"CONTENTS"), Bytes {});
}

} // namespace
