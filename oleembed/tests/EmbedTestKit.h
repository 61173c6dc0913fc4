// The host side the embedding tests play: a host window, callbacks that log what they hear, and
// documents made from stored bytes, from a class or through the Insert Object dialog.
#pragma once

#include "EmbeddedTestKit.h"
#include "OleDocument.h"

#include <chunkio32/TestDocument.h>
#include <jvembed32/jvembed32.h>
#include <testkit/ModalScript.h>

#include <fstream>
#include <string>
#include <vector>

namespace embedtest {

// What the host's callbacks heard, in order: "change 7", "edit 7".
inline std::vector<std::string> g_heard;

inline void OnChange(DWORD userData)
{
    g_heard.push_back("change " + std::to_string(userData));
}

inline void OnEdit(UINT userData, LONG)
{
    g_heard.push_back("edit " + std::to_string(userData));
}

constexpr DWORD kUserData = 7;

// The name of the sub-storage a site works in.
inline std::string StorageNameOf(DSimpleSite* site)
{
    if (!site || !site->Storage())
        return "";
    STATSTG stat {};
    if (FAILED(site->Storage()->Stat(&stat, STATFLAG_DEFAULT)))
        return "";
    std::string name(stat.pwcsName, stat.pwcsName + std::char_traits<char16_t>::length(stat.pwcsName));
    CoTaskMemFree(stat.pwcsName);
    return name;
}

// The "CONTENTS" the current site's object stores now.
inline Bytes ContentsOf(void* doc)
{
    auto* document = static_cast<DOleDocument*>(doc);
    if (!document || !document->Site() || !document->Site()->Object())
        return {};
    ole::ComPtr<IStorage> scratch;
    ole::ComPtr<IStorage> root;
    EXPECT_EQ(
        StgCreateDocfileOnILockBytes(stgtest::NewLockBytes().Get(), stgtest::kCreateMode, 0, &root), S_OK);
    EXPECT_EQ(root->CreateStorage(u"Scratch", stgtest::kCreateMode, 0, 0, &scratch), S_OK);
    const auto persist = ole::ComPtr<IOleObject>(document->Site()->Object()).As<IPersistStorage>();
    EXPECT_EQ(OleSave(persist.Get(), scratch.Get(), FALSE), S_OK);
    persist->SaveCompleted(nullptr);
    return stgtest::ReadStream(scratch.Get(), u"CONTENTS").value_or(Bytes {});
}

// A compound file as a stored document keeps it: one sub-storage holding an object of `clsid`.
inline Bytes StoredFile(REFCLSID clsid, const Bytes& contents, const char16_t* storageName = u"Pravane_01")
{
    ole::ComPtr<ILockBytes> bytes = stgtest::NewLockBytes();
    {
        ole::ComPtr<IStorage> root;
        EXPECT_EQ(StgCreateDocfileOnILockBytes(bytes.Get(), stgtest::kCreateMode, 0, &root), S_OK);
        ole::ComPtr<IStorage> storage;
        EXPECT_EQ(root->CreateStorage(storageName, stgtest::kCreateMode, 0, 0, &storage), S_OK);
        EXPECT_EQ(WriteClassStg(storage.Get(), clsid), S_OK);
        stgtest::WriteStream(storage.Get(), u"CONTENTS", contents);
        storage.Reset();
        EXPECT_EQ(root->Commit(STGC_DEFAULT), S_OK);
    }
    return stgtest::BytesOf(bytes.Get());
}

inline Bytes TextBytes(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

class EmbedTest : public chunkio32::testing::BlockDocumentTest {
protected:
    void SetUp() override
    {
        BlockDocumentTest::SetUp();
        g_heard.clear();
        const HWND window = CreateWindowExA(0, "Static", "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300,
            200, nullptr, nullptr, nullptr, nullptr);
        ASSERT_TRUE(window);
        m_host.Attach(window);
    }
    void TearDown() override
    {
        for (void* doc : m_docs)
            UnInitOle2(doc);
        const HWND window = m_host.Detach();
        if (IsWindow(window))
            DestroyWindow(window);
        usertest::ResetWindows();
        BlockDocumentTest::TearDown();
    }

    // Keeps a document until the test ends.
    void* Keep(void* doc)
    {
        if (doc)
            m_docs.push_back(doc);
        return doc;
    }
    void Forget(void* doc) { std::erase(m_docs, doc); }

    static DOleDocument* Document(void* doc) { return static_cast<DOleDocument*>(doc); }

    // A document restored from block "OLED" holding `file`, without a host window.
    void* Restored(const Bytes& file, REFCLSID clsid = oleclasses::kNoteClass)
    {
        WriteDocument(
            [&](DRIFF& riff) { riff.MakeBlock("OLED", file.data(), static_cast<DWORD>(file.size())); });
        void* doc = nullptr;
        ReadDocument(
            [&](DRIFF& riff) { return OpenRIFF(riff, "Host", doc, clsid, OnChange, OnEdit, kUserData); });
        return Keep(doc);
    }

    void* RestoredNote(const std::string& text)
    {
        return Restored(StoredFile(oleclasses::kNoteClass, TextBytes(text)));
    }

    // A new document for the host window holding a new object of the class.
    void* FromClass(REFCLSID clsid)
    {
        void* doc = nullptr;
        EXPECT_TRUE(CreateOLEFromEmpty(&m_host, doc, OnChange, OnEdit, kUserData, "Host", clsid));
        return Keep(doc);
    }

    CWnd m_host;
    std::vector<void*> m_docs;
};

// The open object window's editor, and the window itself.
inline HWND ObjectWindow()
{
    return FindWindowA("PravaneEmbeddedObject", nullptr);
}

inline HWND ObjectEditor()
{
    const HWND window = ObjectWindow();
    return window ? GetWindow(window, GW_CHILD) : nullptr;
}

inline void CloseObjectWindow()
{
    if (const HWND window = ObjectWindow())
        SendMessageA(window, WM_CLOSE, 0, 0);
}

} // namespace embedtest
