// The tour's library bar: the sample library, the bar docked and floating, and an item dragged
// onto the page as a user drags it.
#include "LibraryBarTour.h"

#include "LibraryBarFrame.h"
#include "SampleLibraryItems.h"

#include <zqlib/LibraryBar.h>

#include <classlib/Docking.h>
#include <classlib/FrameWnd.h>
#include <pravane/kernel/Paths.h>
#include <testkit/Input.h>
#include <testkit/Pictures.h>
#include <testkit/Pump.h>

namespace host {

namespace {

// Index handed to GetLibType; the entry it returns gives the folder name and icon size that
// WriteSampleLibrary uses.
constexpr int kSampleLibraryType = 2;

// A failed save becomes a problem and the tour goes on, so `pictures` lists only files that were
// written.
void SaveBarPicture(HWND hwnd, const std::filesystem::path& folder, const char* name, TourResult& result)
{
    const std::filesystem::path path = folder / name;
    if (testkit::SaveScreenshot(hwnd, path.string()))
        result.pictures.push_back(path);
    else
        result.problems.push_back("cannot write " + path.string());
}

// Drags the bar's first thumbnail onto the page at `pagePoint` (client coordinates of the host).
bool DragFirstItem(HWND host, DLibraryBar& bar, POINT pagePoint)
{
    DLibThumbList& thumbs = bar.m_library.GetThumbList();
    if (thumbs.GetCount() == 0)
        return false;
    CRect cell;
    thumbs.GetItemRect(0, &cell);
    // The item's rectangle is in the list's client coordinates, but the mouse calls take screen
    // points, as with `drop` below.
    thumbs.ClientToScreen(&cell);
    const CPoint start = cell.CenterPoint();
    POINT drop = pagePoint;
    ClientToScreen(host, &drop);
    const int before = DroppedItemCount(host);
    testkit::MouseDown(testkit::MouseButton::Left, start);
    testkit::PumpMessages();
    // A short first move with the button down, 12 pixels each way, goes past the usual Windows
    // drag threshold of 4, so the drag can begin before the jump to the page. Pumping after each
    // input lets the windows handle it before the next.
    testkit::MouseMove(POINT { start.x - 12, start.y + 12 });
    testkit::PumpMessages();
    testkit::MouseMove(drop);
    testkit::PumpMessages();
    testkit::MouseUp(testkit::MouseButton::Left, drop);
    testkit::PumpMessages();
    // Exactly one new item counts as success: with 2 before, 3 must follow.
    return DroppedItemCount(host) == before + 1;
}

} // namespace

void WriteSampleLibrary()
{
    const DLibType& type = DLibrary::GetLibType(kSampleLibraryType);
    const std::filesystem::path base
        = std::filesystem::path(kernel::ResolvePath(std::string(DLibrary::GetLibraryBase())))
        / type.lpszFolder;
    // With an error code, a failed lookup reads as "not there" instead of throwing. The test is on
    // the type's folder, not on "Samples", so a library of any other name also stops the writing.
    std::error_code error;
    if (std::filesystem::exists(base, error))
        return;
    const std::filesystem::path folder = base / "Samples";
    std::filesystem::create_directories(folder, error);
    const struct {
        const char* name;
        HGLOBAL (*make)();
    } kPictures[] = { { "Landscape.zqi", MakeLandscapePicture }, { "Sun.zqi", MakeSunPicture } };
    for (const auto& picture : kPictures) {
        DLibDib item;
        item.GetDIB().m_hImage = picture.make();
        item.WriteItem(
            CSize(type.cxIcon, type.cyIcon), kernel::ToWindowsPath((folder / picture.name).string()).c_str());
    }
}

void TakeLibraryBarPictures(HWND host, const std::filesystem::path& folder, TourResult& result)
{
    DLibraryBar* bar = LibraryBarOf(host);
    auto* frame = bar ? bar->GetDockingFrame() : nullptr;
    if (!bar || !frame) {
        result.problems.push_back("the main window has no library bar");
        return;
    }
    testkit::PumpMessages();
    SaveBarPicture(host, folder, "library-bar-docked.png", result);

    if (!DragFirstItem(host, *bar, POINT { 460, 300 }))
        result.problems.push_back("an item dragged from the library bar did not reach the page");
    testkit::PumpMessages();
    SaveBarPicture(host, folder, "library-item-dropped.png", result);

    RECT hostRect;
    GetWindowRect(host, &hostRect);
    // The offset is from the window's screen corner: a host at (100, 50) floats the bar at (520,
    // 200).
    frame->FloatControlBar(bar, CPoint(hostRect.left + 420, hostRect.top + 150), CBRS_ALIGN_TOP);
    testkit::PumpMessages();
    if (!bar->IsFloating() || !bar->m_pDockBar) {
        result.problems.push_back("the library bar does not float");
        return;
    }
    // A floating bar sits in a dock bar whose parent is the small floating frame, so the picture
    // is taken of that frame.
    SaveBarPicture(bar->m_pDockBar->GetParent()->m_hWnd, folder, "library-bar-floating.png", result);
    frame->DockControlBar(bar, AFX_IDW_DOCKBAR_RIGHT, nullptr);
    testkit::PumpMessages();
}

} // namespace host
