// What the library window's tests share: a host window that records the window's messages, item
// files copied from one sound prototype, and a library window opened over the scratch library
// base.
#pragma once

#include "MediaTestSupport.h"
#include "ThumbCache.h"

#include <zqlib/Library.h>

#include <testkit/Input.h>
#include <testkit/Pump.h>

#include <memory>
#include <string>
#include <vector>

namespace medialibtest {

constexpr int kRasterType = 2; // 64 x 64 thumbnails

// A message the host received from the library window or a drop.
struct HostMessage {
    UINT message;
    WPARAM wParam;
    std::string itemPath; // the dropped item's path, read during the send
    bool itemIsDib = false;
};

// A top-level window at the screen's origin that records WM_LIBRARY_* messages.
class LibraryHost {
public:
    LibraryHost(int cx, int cy)
    {
        static const bool registered = [] {
            WNDCLASSA wc {};
            wc.lpfnWndProc = Proc;
            wc.lpszClassName = "LibraryTestHost";
            wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
            return RegisterClassA(&wc) != 0;
        }();
        EXPECT_TRUE(registered);
        m_hwnd = CreateWindowExA(0, "LibraryTestHost", "", WS_POPUP | WS_VISIBLE, 0, 0, cx, cy, nullptr,
            nullptr, nullptr, nullptr);
        Current() = this;
    }
    ~LibraryHost()
    {
        Current() = nullptr;
        DestroyWindow(m_hwnd);
    }
    LibraryHost(const LibraryHost&) = delete;
    LibraryHost& operator=(const LibraryHost&) = delete;

    HWND Handle() const { return m_hwnd; }
    CWnd* Wnd() const { return CWnd::FromHandle(m_hwnd); }
    std::vector<HostMessage> messages;

    // Records a drop as the host's own procedure does; for controls subclassed by a test.
    static void RecordDrop(WPARAM wParam, LPARAM lParam)
    {
        if (!Current())
            return;
        const auto* item = reinterpret_cast<DLibItem*>(lParam);
        Current()->messages.push_back(
            HostMessage { WM_LIBRARY_DROPITEM, wParam, item ? std::string(item->m_strPath) : std::string(),
                item && const_cast<DLibItem*>(item)->IsKindOf(RUNTIME_CLASS(DLibDib)) });
    }

private:
    static LibraryHost*& Current()
    {
        static LibraryHost* host = nullptr;
        return host;
    }
    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_LIBRARY_DROPITEM)
            RecordDrop(wParam, lParam);
        else if ((message == WM_LIBRARY_SELCHANGE || message == WM_LIBRARY_DBLCLK) && Current())
            Current()->messages.push_back(HostMessage { message, wParam, {}, false });
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }

    HWND m_hwnd = nullptr;
};

class LibraryWindowTest : public MediaLibTest {
protected:
    void SetUp() override
    {
        MediaLibTest::SetUp();
        zqlib::ThumbCache::Instance().Clear();
        m_host = std::make_unique<LibraryHost>(600, 400);
    }

    void TearDown() override
    {
        m_library.reset();
        m_host.reset();
        testkit::PumpMessages();
        zqlib::ThumbCache::Instance().Clear();
        MediaLibTest::TearDown();
    }

    // The folder of a library of the type, relative to the scratch folder.
    static std::string LibraryFolder(const std::string& lib, int type = kRasterType)
    {
        return std::string("program/Library/") + DLibrary::GetLibType(type).lpszFolder + "/" + lib;
    }

    // A sound raster item file (made once per test from a small framed picture).
    const Bytes& PrototypeItem()
    {
        if (m_prototype.empty()) {
            const kernel::GlobalMemory dib(MakeFramedDib(20, 12));
            DLibDib item;
            EXPECT_TRUE(item.GetData(WritePicture("proto.bmp", dib.Get(), false).c_str()));
            EXPECT_TRUE(item.WriteItem(CSize(64, 64), Windows("proto.zqi").c_str()));
            m_prototype = testkit::ReadWhole<Bytes>(Posix("proto.zqi"));
        }
        return m_prototype;
    }

    void WriteItem(const std::string& lib, const std::string& name, const Bytes& bytes)
    {
        WriteBytes(Posix(LibraryFolder(lib) + "/" + name), bytes);
    }
    void WriteItem(const std::string& lib, const std::string& name) { WriteItem(lib, name, PrototypeItem()); }

    // Pumps the queue afterwards unless `pump` is false (nothing drawn yet then).
    DLibrary& Open(CSize size, DLibItem* selItem = nullptr, const char* libName = nullptr, int allowDrag = 0,
        int type = kRasterType, bool pump = true)
    {
        m_library = std::make_unique<DLibrary>(allowDrag);
        EXPECT_EQ(m_library->Create(DLibrary::GetLibType(type), CRect(CPoint(0, 0), size), m_host->Wnd(), 7,
                      selItem, 0, libName),
            1);
        if (pump)
            testkit::PumpMessages();
        return *m_library;
    }

    std::vector<std::string> Thumbs()
    {
        std::vector<std::string> names;
        DLibThumbList& list = m_library->GetThumbList();
        for (int i = 0; i < list.GetCount(); ++i) {
            CString text;
            list.GetText(i, text);
            names.emplace_back(text);
        }
        return names;
    }

    std::string SelectedThumb()
    {
        DLibThumbList& list = m_library->GetThumbList();
        const int selected = list.GetCurSel();
        if (selected < 0)
            return {};
        CString text;
        list.GetText(selected, text);
        return std::string(text);
    }

    // The centre of thumbnail `index` on the screen.
    POINT CellCentre(int index)
    {
        DLibThumbList& list = m_library->GetThumbList();
        CRect cell;
        list.GetItemRect(index, &cell);
        list.ClientToScreen(&cell);
        return cell.CenterPoint();
    }

    std::unique_ptr<LibraryHost> m_host;
    std::unique_ptr<DLibrary> m_library;
    Bytes m_prototype;
};

} // namespace medialibtest
