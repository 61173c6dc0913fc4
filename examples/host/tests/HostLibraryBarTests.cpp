// The host's library bar: docked on the right of the main window over the page's own area, and
// an item dragged from it onto the page copied there and drawn at the drop point.
#include "HostWindow.h"
#include "LibraryBarFrame.h"
#include "LibraryBarTour.h"

#include <zqlib/LibraryBar.h>

#include <classlib/Docking.h>
#include <pravane/kernel/Modules.h>
#include <testkit/Input.h>
#include <testkit/Pump.h>
#include <testkit/TempFolderTest.h>
#include <win32/Modules.h>

#include <gtest/gtest.h>

namespace {

class HostLibraryBar : public testkit::TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        m_program = kernel::ModulePath(GetModuleHandleA(nullptr));
        kernel::SetProgramPathForTests(Posix("zq"));
        host::WriteSampleLibrary();
    }
    void TearDown() override
    {
        if (IsWindow(m_host))
            DestroyWindow(m_host);
        testkit::PumpMessages();
        MSG quit;
        PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
        kernel::SetProgramPathForTests(m_program);
        TempFolderTest::TearDown();
    }

    std::string m_program;
    HWND m_host = nullptr;
};

TEST_F(HostLibraryBar, ADraggedItemIsCopiedOntoThePage)
{
    m_host = host::CreateHostWindow(GetModuleHandleA(nullptr));
    ASSERT_NE(m_host, nullptr);
    testkit::PumpMessages();
    DLibraryBar* bar = host::LibraryBarOf(m_host);
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->m_pDockBar, nullptr);
    EXPECT_EQ(bar->m_pDockBar->GetDlgCtrlID(), AFX_IDW_DOCKBAR_RIGHT);
    EXPECT_EQ(std::string(bar->m_library.GetCurrentLib()), "Samples");
    RECT client, page;
    GetClientRect(m_host, &client);
    page = host::PageArea(m_host);
    EXPECT_EQ(page.right, client.right - bar->m_sizeDocked.cy) << "the page ends where the bar starts";

    DLibThumbList& thumbs = bar->m_library.GetThumbList();
    ASSERT_EQ(thumbs.GetCount(), 2);
    CRect cell;
    thumbs.GetItemRect(0, &cell);
    thumbs.ClientToScreen(&cell);
    const CPoint start = cell.CenterPoint();
    const POINT drop = testkit::ClientPoint(m_host, 460, 300);
    testkit::MouseDown(testkit::MouseButton::Left, start);
    testkit::MouseMove(POINT { start.x - 12, start.y + 12 });
    testkit::MouseMove(drop);
    testkit::MouseUp(testkit::MouseButton::Left, drop);
    testkit::PumpMessages();
    ASSERT_EQ(host::DroppedItemCount(m_host), 1);

    // The landscape's sky at the centre of the dropped square, drawn after the page.
    UpdateWindow(m_host);
    HDC dc = GetDC(m_host);
    EXPECT_EQ(GetPixel(dc, 460, 300), RGB(0x66, 0xCC, 0xFF));
    ReleaseDC(m_host, dc);
}

} // namespace
