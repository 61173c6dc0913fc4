// The container side the embedded-class tests play: OLE started with the classes on the
// allow-list, a site and a sink that log what the object tells them, and metafiles to embed.
#pragma once

#include "StorageTestFiles.h"

#include <pravane/ole/ComObject.h>
#include <pravane/ole/ObjectIds.h>
#include <pravane/oleclasses/EmbeddedClasses.h>

#include <testkit/PixelCanvas.h>
#include <testkit/Recorder.h>

#include <win32/Gdi.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace embedtest {

using stgtest::Bytes;

// What a site and a sink heard, in order: "save", "show", "hide", "view", "saved", "closed".
class EventLog final : public ole::ComObject<IOleClientSite, IAdviseSink> {
public:
    std::vector<std::string> events;

    HRESULT SaveObject() override { return Log("save"); }
    HRESULT ShowObject() override { return S_OK; }
    HRESULT OnShowWindow(BOOL fShow) override { return Log(fShow ? "show" : "hide"); }
    HRESULT RequestNewObjectLayout() override { return E_NOTIMPL; }

    void OnDataChange(FORMATETC*, STGMEDIUM*) override { }
    void OnViewChange(DWORD, LONG) override { Log("view"); }
    void OnRename(IMoniker*) override { }
    void OnSave() override { Log("saved"); }
    void OnClose() override { Log("closed"); }

private:
    HRESULT Log(const char* event)
    {
        events.emplace_back(event);
        return S_OK;
    }
};

// The bytes of a metafile of `units` square filling a box of `fill` over its right half.
inline Bytes HalfFilledMetaFile(int units, COLORREF fill)
{
    const HDC recorder = CreateMetaFileA(nullptr);
    SetWindowOrgEx(recorder, 0, 0, nullptr);
    SetWindowExtEx(recorder, units, units, nullptr);
    const HBRUSH brush = CreateSolidBrush(fill);
    const RECT right = { units / 2, 0, units, units };
    FillRect(recorder, &right, brush);
    const HMETAFILE metafile = CloseMetaFile(recorder);
    DeleteObject(brush);
    Bytes bytes(GetMetaFileBitsEx(metafile, 0, nullptr));
    GetMetaFileBitsEx(metafile, static_cast<UINT>(bytes.size()), bytes.data());
    DeleteMetaFile(metafile);
    return bytes;
}

class EmbeddedClassTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
        ASSERT_EQ(oleclasses::RegisterEmbeddedClasses(), S_OK);
        ASSERT_EQ(
            StgCreateDocfileOnILockBytes(stgtest::NewLockBytes().Get(), stgtest::kCreateMode, 0, &m_root),
            S_OK);
        m_log = ole::MakeObject<EventLog>();
    }
    void TearDown() override
    {
        usertest::ResetWindows();
        m_root.Reset();
        oleclasses::UnregisterEmbeddedClasses();
        OleUninitialize();
    }

    // A new sub-storage of the document.
    ole::ComPtr<IStorage> NewStorage(const char16_t* name)
    {
        ole::ComPtr<IStorage> storage;
        EXPECT_EQ(m_root->CreateStorage(name, stgtest::kCreateMode, 0, 0, &storage), S_OK);
        return storage;
    }

    // A storage holding an object of `clsid` with these contents, as a document keeps it.
    ole::ComPtr<IStorage> StoredObject(const char16_t* name, REFCLSID clsid, const Bytes& contents)
    {
        ole::ComPtr<IStorage> storage = NewStorage(name);
        EXPECT_EQ(WriteClassStg(storage.Get(), clsid), S_OK);
        stgtest::WriteStream(storage.Get(), u"CONTENTS", contents);
        return storage;
    }

    ole::ComPtr<IOleObject> Load(IStorage* storage, HRESULT expected = S_OK)
    {
        ole::ComPtr<IOleObject> object;
        EXPECT_EQ(OleLoad(storage, IID_IOleObject, m_log.Get(), reinterpret_cast<void**>(&object)), expected);
        return object;
    }

    ole::ComPtr<IStorage> m_root;
    ole::ComPtr<EventLog> m_log;
};

} // namespace embedtest
