// Starting OLE per thread, and objects made, saved and loaded through storages: only classes on
// the allow-list are made, whatever class a storage names.
#include "StorageTestFiles.h"

#include <pravane/ole/ClassRegistry.h>
#include <pravane/ole/ObjectIds.h>

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace {

using namespace stgtest;

// The fixture registers this class for each test. The one below it is never registered, which is
// all that sets the two apart for OleCreate and OleLoad.
constexpr CLSID kNoteClass = { 0x7E570020, 0, 0, { 0, 0, 0, 0, 0, 0, 0, 1 } };
constexpr CLSID kUnlistedClass = { 0x7E570021, 0, 0, { 0, 0, 0, 0, 0, 0, 0, 2 } };

// A note that keeps its text in "CONTENTS"; counts the notes alive and remembers what the last
// one loaded and which site it was given.
class Note final : public ole::ComObject<IPersistStorage, IOleObject> {
public:
    // The notes are made by the class factory, out of the tests' reach, so what they do is
    // recorded in statics. The count goes up in the constructor and down in the destructor, and is
    // not reset between tests.
    static inline int alive = 0;
    static inline std::string lastLoaded;
    // Held without a reference and only compared with the test's own site, never called through.
    static inline IOleClientSite* lastSite = nullptr;

    Note() { ++alive; }
    ~Note() override { --alive; }

    HRESULT GetClassID(CLSID* pClassID) override
    {
        *pClassID = kNoteClass;
        return S_OK;
    }
    HRESULT IsDirty() override { return S_FALSE; }
    HRESULT InitNew(IStorage*) override
    {
        // The only place that gives a note text without a storage. Reading this text back later
        // shows that InitNew ran before the save.
        m_text = "a new note";
        return S_OK;
    }
    HRESULT Load(IStorage* pStg) override
    {
        // A missing stream fails the load, while an empty one loads as an empty text.
        const std::optional<Bytes> text = ReadStream(pStg, u"CONTENTS");
        if (!text)
            return STG_E_FILENOTFOUND;
        // Set only once the stream has been read, so a failed load leaves the earlier text in both
        // places.
        lastLoaded = m_text = std::string(text->begin(), text->end());
        return S_OK;
    }
    HRESULT Save(IStorage* pStgSave, BOOL) override
    {
        ole::ComPtr<IStream> stream;
        if (const HRESULT hr = pStgSave->CreateStream(u"CONTENTS", kCreateMode, 0, 0, &stream); FAILED(hr))
            return hr;
        // The text is stored without a NUL, so Load takes its length from the stream. The result
        // of the write is the result of the save.
        return stream->Write(m_text.data(), static_cast<ULONG>(m_text.size()), nullptr);
    }
    HRESULT SaveCompleted(IStorage*) override { return S_OK; }
    HRESULT HandsOffStorage() override { return S_OK; }

    HRESULT SetClientSite(IOleClientSite* pClientSite) override
    {
        lastSite = pClientSite;
        return S_OK;
    }
    HRESULT GetClientSite(IOleClientSite**) override { return E_NOTIMPL; }
    HRESULT SetHostNames(LPCOLESTR, LPCOLESTR) override { return S_OK; }
    HRESULT Close(DWORD) override { return S_OK; }
    HRESULT DoVerb(LONG, MSG*, IOleClientSite*, LONG, HWND, LPCRECT) override { return S_OK; }
    // The class shown to users is the one that is stored, so both questions have one answer.
    HRESULT GetUserClassID(CLSID* pClsid) override { return GetClassID(pClsid); }
    HRESULT SetExtent(DWORD, SIZEL*) override { return E_NOTIMPL; }
    HRESULT GetExtent(DWORD, SIZEL*) override { return E_NOTIMPL; }

private:
    std::string m_text;
};

// A site that agrees to everything. The tests need only its address, to see that the object was
// given this one.
class Site final : public ole::ComObject<IOleClientSite> {
public:
    HRESULT SaveObject() override { return S_OK; }
    HRESULT ShowObject() override { return S_OK; }
    HRESULT OnShowWindow(BOOL) override { return S_OK; }
    HRESULT RequestNewObjectLayout() override { return S_OK; }
};

// The note class registered and OLE started for each test.
class OleObjects : public testing::Test {
protected:
    void SetUp() override
    {
        // The pointer to the factory is gone at the end of this statement, so the notes made later
        // depend on the registry keeping a reference of its own.
        ASSERT_EQ(
            ole::RegisterClassFactory(kNoteClass, ole::MakeObject<ole::ClassFactory<Note>>().Get()), S_OK);
        ASSERT_EQ(OleInitialize(nullptr), S_OK);
        // Statics outlive a test, so what the previous one left is cleared here.
        Note::lastLoaded.clear();
        Note::lastSite = nullptr;
    }
    void TearDown() override
    {
        OleUninitialize();
        ole::UnregisterClassFactory(kNoteClass);
        // The test body's own pointers are gone before TearDown runs, so a note still counted here
        // was leaked by some reference.
        EXPECT_EQ(Note::alive, 0);
    }
};

// Uses no fixture, since the fixture would have started OLE already and the first call here has to
// find it not started.
TEST(OleStartup, CountsPerThreadAndAnswersSFalseWhenStarted)
{
    // The major number is in the high word and the minor in the low one: 23 and 639 make
    // 0x0017027F.
    EXPECT_EQ(OleBuildVersion(), 23u << 16 | 639u);
    EXPECT_EQ(OleInitialize(nullptr), S_OK);
    EXPECT_EQ(OleInitialize(nullptr), S_FALSE); // a library after its host: a success
    // Joined at once, so the other thread has started and stopped before this one goes on. Its
    // S_OK shows that the two calls open here do not count there.
    std::thread([] {
        EXPECT_EQ(OleInitialize(nullptr), S_OK); // another thread starts on its own
        OleUninitialize();
    }).join();
    // Two calls were open, so one remains. The next start makes it two again, and the two stops
    // after it bring the count to 0.
    OleUninitialize();
    EXPECT_EQ(OleInitialize(nullptr), S_FALSE); // one call is still open
    OleUninitialize();
    OleUninitialize();
    EXPECT_EQ(OleInitialize(nullptr), S_OK);
    OleUninitialize();
    OleUninitialize(); // one too many changes nothing
    // S_OK means that this start was again the first: the extra stop left the count at 0.
    EXPECT_EQ(OleInitialize(nullptr), S_OK);
    OleUninitialize();
}

TEST_F(OleObjects, CreatedObjectsSaveAndLoadThroughTheirStorage)
{
    ole::ComPtr<ILockBytes> bytes = NewLockBytes();
    ole::ComPtr<Site> site = ole::MakeObject<Site>();
    {
        // Locals go in reverse order, so the object is released before its storage, and that
        // before the root. The bytes are read only after the block, when nothing writes to them
        // any more.
        ole::ComPtr<IStorage> root, sub;
        ASSERT_EQ(StgCreateDocfileOnILockBytes(bytes.Get(), kCreateMode, 0, &root), S_OK);
        ASSERT_EQ(root->CreateStorage(u"Pravane_01", kTransactedMode, 0, 0, &sub), S_OK);
        ole::ComPtr<IOleObject> object;
        ASSERT_EQ(OleCreate(kNoteClass, IID_IOleObject, OLERENDER_DRAW, nullptr, site.Get(), sub.Get(),
                      reinterpret_cast<void**>(&object)),
            S_OK);
        EXPECT_EQ(Note::lastSite, site.Get());
        ole::ComPtr<IPersistStorage> persist = object.As<IPersistStorage>();
        // TRUE says that this is the storage the object was created in. SaveCompleted with null
        // then tells the object to go on with that same storage.
        ASSERT_EQ(OleSave(persist.Get(), sub.Get(), TRUE), S_OK);
        ASSERT_EQ(persist->SaveCompleted(nullptr), S_OK);
        // The storage is transacted, so what was saved reaches the root only here.
        ASSERT_EQ(sub->Commit(STGC_DEFAULT), S_OK);
    }
    ole::ComPtr<IStorage> root = OpenFile(BytesOf(bytes.Get()));
    ASSERT_TRUE(root);
    ole::ComPtr<IStorage> sub;
    ASSERT_EQ(root->OpenStorage(u"Pravane_01", nullptr, kOpenMode, nullptr, 0, &sub), S_OK);
    CLSID stored {};
    EXPECT_EQ(ReadClassStg(sub.Get(), &stored), S_OK);
    // The test never writes the class itself: it got into the storage through OleCreate and
    // OleSave.
    EXPECT_EQ(stored, kNoteClass);
    ole::ComPtr<IOleObject> loaded;
    ASSERT_EQ(OleLoad(sub.Get(), IID_IOleObject, site.Get(), reinterpret_cast<void**>(&loaded)), S_OK);
    // SetUp cleared this text and only Load sets it, so it made the whole way from InitNew through
    // Save and the stream.
    EXPECT_EQ(Note::lastLoaded, "a new note");
    EXPECT_EQ(Note::lastSite, site.Get());
}

TEST_F(OleObjects, ClassesOffTheAllowListAreNeverMade)
{
    // The file has a CONTENTS stream that a note could load, so nothing but the class stands in
    // the way.
    const Bytes file = MakeFile([](IStorage* root) {
        EXPECT_EQ(WriteClassStg(root, kUnlistedClass), S_OK);
        WriteStream(root, u"CONTENTS", Pattern(10));
    });
    ole::ComPtr<IStorage> root = OpenFile(file);
    ASSERT_TRUE(root);
    // Starts as some pointer that is not null, so that the null found afterwards shows that the
    // failed call cleared it. It is set again before the second call for the same reason.
    void* object = &object;
    EXPECT_EQ(OleLoad(root.Get(), IID_IUnknown, nullptr, &object), REGDB_E_CLASSNOTREG);
    EXPECT_EQ(object, nullptr);
    object = &object;
    EXPECT_EQ(OleCreate(kUnlistedClass, IID_IUnknown, OLERENDER_DRAW, nullptr, nullptr, root.Get(), &object),
        REGDB_E_CLASSNOTREG);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(Note::alive, 0);
}

TEST_F(OleObjects, BadCallsFailWithoutMakingAnything)
{
    // A root with nothing in it, not even a class. It serves as a good storage wherever another
    // argument is the bad one.
    ole::ComPtr<IStorage> root = OpenFile(MakeFile([](IStorage*) {}));
    ASSERT_TRUE(root);
    void* object = nullptr;
    EXPECT_EQ(OleLoad(nullptr, IID_IUnknown, nullptr, &object), E_INVALIDARG);
    EXPECT_EQ(OleLoad(root.Get(), IID_IUnknown, nullptr, nullptr), E_INVALIDARG);
    EXPECT_EQ(OleCreate(kNoteClass, IID_IUnknown, OLERENDER_DRAW, nullptr, nullptr, nullptr, &object),
        E_INVALIDARG);
    // Differs from a call that works in the render option alone: it asks for a format, and the
    // format argument is null.
    EXPECT_EQ(OleCreate(kNoteClass, IID_IUnknown, OLERENDER_FORMAT, nullptr, nullptr, root.Get(), &object),
        E_INVALIDARG);
    EXPECT_EQ(OleSave(nullptr, root.Get(), TRUE), E_INVALIDARG);
    // A storage without a class names nothing on the list.
    EXPECT_EQ(OleLoad(root.Get(), IID_IUnknown, nullptr, &object), REGDB_E_CLASSNOTREG);
    // Not started on this thread.
    OleUninitialize();
    // The class is registered and the arguments are good, so only the missing start can make this
    // fail.
    EXPECT_EQ(OleCreate(kNoteClass, IID_IUnknown, OLERENDER_DRAW, nullptr, nullptr, root.Get(), &object),
        CO_E_NOTINITIALIZED);
    EXPECT_EQ(OleLoad(root.Get(), IID_IUnknown, nullptr, &object), CO_E_NOTINITIALIZED);
    // Started again so that the stop in TearDown has a start to match.
    EXPECT_EQ(OleInitialize(nullptr), S_OK);
    EXPECT_EQ(Note::alive, 0);
}

} // namespace
