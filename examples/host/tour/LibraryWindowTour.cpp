// The library window pictured in a small window of the tour's own: sample libraries are imported
// from pictures drawn on the spot, the window is shown at three sizes, and an item is dragged out
// over the main window and let go with Escape.
#include "LibraryWindowTour.h"

#include "TourPart.h"

#include <zqlib/Library.h>

#include <classlib/Wnd.h>
#include <pravane/gdi/Rects.h>
#include <testkit/Input.h>
#include <testkit/ModalScript.h>
#include <testkit/Pictures.h>
#include <testkit/Pump.h>

#include <string>
#include <vector>

namespace host {

namespace {

// Builds two small sample libraries on disk, then drives a live library window through a set of
// sizes and saves its pictures. Each sample is drawn into a bitmap, written to a scratch file and
// read back as a library item, so the imports come before the window is created on them. Shot
// resizes the window and its frame together, and the menu and drag steps rely on it for the size
// they need. The checks add a problem to the tour result when a step fails, and the run goes on.
constexpr int kWindowTourType = 2;

struct Shape {
    const char* name;
    COLORREF back, fore;
    bool round;
};

// A 56 x 44 picture of a shape on a coloured ground, imported into `library` as `name`.
bool ImportSample(const std::filesystem::path& scratch, const std::string& library, const Shape& shape)
{
    DDib dib;
    if (!dib.CreateBlank(56, 44, 0, 0))
        return false;
    {
        DDibDC dc(dib.m_hImage);
        if (!dc.m_hDC)
            return false;
        dc.FillSolidRect(0, 0, 56, 44, shape.back);
        CBrush brush(shape.fore);
        CBrush* old = dc.SelectObject(&brush);
        if (shape.round)
            dc.Ellipse(10, 6, 46, 38);
        else
            dc.Rectangle(12, 8, 44, 36);
        // The brush is destroyed before dc, so it has to be selected out first; GDI does not
        // properly delete a brush that a device context still holds.
        dc.SelectObject(old);
    }
    const std::string picture = (scratch / "sample.bmp").string();
    CFile file;
    if (!file.Open(picture.c_str(), CFile::modeCreate | CFile::modeWrite) || !dib.WriteDib(file))
        return false;
    // Closed before GetData reads the same file by its path, so that it finds the picture
    // complete.
    file.Close();
    DLibDib item;
    // The trailing backslash lets shape.name be appended directly. CreateDirectoryA makes one
    // level at a time, hence the three calls from the base downwards; their results are ignored
    // because a folder that already exists also makes them fail.
    const CString folder = DLibrary::GetLibraryBase() + DLibrary::GetLibType(kWindowTourType).lpszFolder
        + "\\" + library.c_str() + "\\";
    ::CreateDirectoryA(DLibrary::GetLibraryBase(), nullptr);
    ::CreateDirectoryA(
        DLibrary::GetLibraryBase() + DLibrary::GetLibType(kWindowTourType).lpszFolder, nullptr);
    ::CreateDirectoryA(folder, nullptr);
    return item.GetData(picture.c_str()) && item.WriteItem(CSize(64, 64), folder + shape.name);
}

class LibraryWindowTour : TourPart {
public:
    LibraryWindowTour(const std::filesystem::path& folder, TourResult& result, HWND host)
        : TourPart(folder, result)
        , m_host(host)
    {
    }

    void Take()
    {
        const Shape kShapes[] = {
            { "Sun", RGB(120, 180, 240), RGB(250, 200, 40), true },
            { "Leaf", RGB(230, 240, 220), RGB(60, 150, 60), true },
            { "Brick", RGB(240, 230, 210), RGB(180, 70, 40), false },
            { "Sea", RGB(20, 60, 140), RGB(90, 170, 230), false },
            { "Rose", RGB(250, 230, 235), RGB(200, 30, 80), true },
        };
        bool imported = true;
        // ImportSample stands left of the &&, so the remaining shapes are still imported after one
        // has failed, while the failure stays recorded.
        for (const Shape& shape : kShapes)
            imported = ImportSample(m_folder, "Nature", shape) && imported;
        imported = ImportSample(m_folder, "Signs", kShapes[2]) && imported;
        Check(imported, "the sample library items could not be imported");
        // The six imports all went through this one scratch file, each overwriting the last.
        std::filesystem::remove(m_folder / "sample.bmp");

        // A frame of the tour's own, beside the main window's page.
        RECT main {};
        GetWindowRect(m_host, &main);
        // A popup, so m_host is its owner and the position is in screen coordinates: 310 wide from
        // main.right - 330 leaves 20 pixels to the main window's right edge.
        HWND frame = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE | WS_BORDER, main.right - 330,
            main.top + 80, 310, 230, m_host, nullptr, nullptr, nullptr);
        {
            // The block ends the library object's life before its parent frame is destroyed below.
            DLibrary library(1);
            library.Create(DLibrary::GetLibType(kWindowTourType), CRect(0, 0, 300, 200),
                CWnd::FromHandle(frame), 1, nullptr, 0, "Nature");
            library.GetThumbList().SetCurSel(1);
            Shot(frame, library, CSize(300, 200), "library-window.png");
            Shot(frame, library, CSize(80, 260), "library-window-vertical-strip.png");
            Shot(frame, library, CSize(300, 80), nullptr);
            // The library button's menu, pictured while it is open.
            testkit::ModalScript script;
            script
                .Then([&](user::ModalLoop&) {
                    Picture(frame, "library-window-horizontal-strip-menu.png", true);
                })
                .ChooseMenuItem(0);
            library.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_LIBRARY_BUTTON, BN_CLICKED),
                reinterpret_cast<LPARAM>(::GetDlgItem(library.m_hWnd, IDC_LIBRARY_BUTTON)));
            testkit::PumpMessages();
            Check(script.PendingSteps() == 0, "the library menu did not open");

            // Back from the strip to the normal size, without a picture, before the drag looks up
            // its thumbnail.
            Shot(frame, library, CSize(300, 200), nullptr);
            DragOverPage(library);
        }
        DestroyWindow(frame);
        testkit::PumpMessages();
    }

private:
    void Shot(HWND frame, DLibrary& library, CSize size, const char* name)
    {
        library.MoveWindow(0, 0, size.cx, size.cy);
        CRect taken;
        // The size is read back rather than assumed, so the frame fits what the library window
        // really took. The extra 2 pixels are the frame's one-pixel border on both sides: 300 x
        // 200 needs 302 x 202.
        library.GetWindowRect(&taken);
        SetWindowPos(frame, nullptr, 0, 0, taken.Width() + 2, taken.Height() + 2, SWP_NOMOVE | SWP_NOZORDER);
        testkit::PumpMessages();
        if (name)
            Picture(frame, name);
    }

    // The second thumbnail pressed, dragged onto the page's middle, pictured, and let go with
    // Escape, so that the page stays as it was.
    void DragOverPage(DLibrary& library)
    {
        DLibThumbList& list = library.GetThumbList();
        CRect cell;
        list.GetItemRect(1, &cell);
        list.ClientToScreen(&cell);
        const CPoint down = cell.CenterPoint();
        RECT main {};
        GetWindowRect(m_host, &main);
        // A third of the way across, clear of the tour's frame near the right edge. A main window
        // at (100, 50) sized 900 x 600 gives (400, 350).
        const POINT over { main.left + gdi::Width(main) / 3, main.top + gdi::Height(main) / 2 };
        testkit::MouseDown(testkit::MouseButton::Left, down);
        testkit::MouseMove(POINT { down.x + 8, down.y + 8 });
        testkit::MouseMove(over);
        testkit::PumpMessages();
        // The permanent lookup yields null for a window that has no lasting object of its own, so
        // null is tested before IsKindOf.
        CWnd* capture = CWnd::FromHandlePermanent(::GetCapture());
        Check(capture && capture->IsKindOf(RUNTIME_CLASS(DLibDragWnd)), "the item drag did not start");
        Picture(m_host, "library-drag-over-page.png");
        // Escape has to come before the button is released, or the release would count as a drop
        // on the page.
        testkit::PressKey(VK_ESCAPE);
        testkit::MouseUp(testkit::MouseButton::Left, over);
        testkit::PumpMessages();
    }

    HWND m_host;
};

} // namespace

void TakeLibraryWindowPictures(const std::filesystem::path& folder, TourResult& result, HWND host)
{
    LibraryWindowTour(folder, result, host).Take();
}

} // namespace host
