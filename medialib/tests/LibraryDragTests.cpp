// Dragging an item out of the library window: the start past the system's drag distance, the
// drop on the window under the pointer, the cancel by Escape or WM_CANCELMODE, and drops on the
// standard and common controls, which never receive the item.
#include "LibraryWindowSupport.h"

#include <testkit/Keyboard.h>

#include <win32/CommCtrl.h>

namespace {

using medialibtest::Bytes;
using medialibtest::LibraryWindowTest;

// An item that tells when it is deleted.
class SpyItem : public DLibDib {
public:
    // The flag is held by reference, so it must outlive the item; the tests declare it before they
    // start the drag.
    explicit SpyItem(bool& deleted)
        : m_deleted(deleted)
    {
    }
    ~SpyItem() override { m_deleted = true; }

private:
    bool& m_deleted;
};

// Finds the drag through the mouse capture. The permanent handle map gives null for no capture or
// for a window without a lasting CWnd, and the class check rules out another window that holds the
// capture after a plain press.
DLibDragWnd* CurrentDrag()
{
    CWnd* capture = CWnd::FromHandlePermanent(::GetCapture());
    return capture && capture->IsKindOf(RUNTIME_CLASS(DLibDragWnd)) ? static_cast<DLibDragWnd*>(capture)
                                                                    : nullptr;
}

class LibraryDrag : public LibraryWindowTest {
protected:
    // A drag of a spy item started directly, its thumbnail 64 x 64 at (10, 10).
    DLibDragWnd* StartSpyDrag(bool& deleted)
    {
        DDib thumb;
        EXPECT_TRUE(thumb.CreateBlank(64, 64, 256, 0));
        auto* drag = new DLibDragWnd;
        // The test never frees the spy item: its destructor reports through `deleted` when the
        // drag has let it go.
        EXPECT_TRUE(drag->Start(CPoint(10, 10), CPoint(20, 25), thumb, new SpyItem(deleted)));
        testkit::PumpMessages();
        return drag;
    }
};

TEST_F(LibraryDrag, StartsOnlyPastTheSystemDragDistance)
{
    WriteItem("Lib", "one");
    Open(CSize(300, 200), nullptr, nullptr, 1);
    const POINT down = CellCentre(0);
    const int cx = GetSystemMetrics(SM_CXDRAG);
    const int cy = GetSystemMetrics(SM_CYDRAG);
    testkit::MouseDown(testkit::MouseButton::Left, down);
    // One pixel short on both axes: with a drag distance of 4 the pointer moves by 3 and 3, and no
    // drag may start.
    testkit::MouseMove(POINT { down.x + cx - 1, down.y + cy - 1 });
    testkit::PumpMessages();
    EXPECT_EQ(CurrentDrag(), nullptr);
    // Back to the pressed column and exactly the distance down: one axis is enough, and reaching
    // the distance counts.
    testkit::MouseMove(POINT { down.x, down.y + cy });
    testkit::PumpMessages();
    DLibDragWnd* drag = CurrentDrag();
    ASSERT_NE(drag, nullptr);
    ASSERT_NE(drag->m_pItem, nullptr);
    EXPECT_TRUE(drag->m_pItem->IsKindOf(RUNTIME_CLASS(DLibDib)));
    EXPECT_EQ(drag->m_dib.GetSize(), CSize(64, 64));
    testkit::PressKey(VK_ESCAPE);
    testkit::PumpMessages();
    EXPECT_EQ(CurrentDrag(), nullptr);
}

TEST_F(LibraryDrag, NoDragWhenNotAllowedOrWhenTheItemCannotBeRead)
{
    WriteItem("Lib", "one");
    Bytes noContent = PrototypeItem();
    // The lost ten bytes belong to the content, so the file is still listed by its thumbnail but
    // fails when read as an item.
    noContent.resize(noContent.size() - 10);
    WriteItem("Lib", "short", noContent);
    // `allow` is both the drag flag and the cell pressed: pass 0 drags the sound item with
    // dragging off, pass 1 the cut one with dragging on, so each pass has a single reason to
    // refuse.
    for (int allow : { 0, 1 }) {
        Open(CSize(300, 200), nullptr, nullptr, allow);
        const POINT down = CellCentre(allow); // entry 1 is the unreadable one
        testkit::MouseDown(testkit::MouseButton::Left, down);
        testkit::MouseMove(POINT { down.x + 20, down.y });
        testkit::PumpMessages();
        EXPECT_EQ(CurrentDrag(), nullptr) << allow;
        testkit::MouseUp(testkit::MouseButton::Left, POINT { down.x + 20, down.y });
        testkit::PumpMessages();
    }
}

TEST_F(LibraryDrag, TheDropReachesTheWindowUnderThePointWithItsScreenPoint)
{
    WriteItem("Lib", "one");
    DLibrary& library = Open(CSize(300, 200), nullptr, nullptr, 1);
    const POINT down = CellCentre(0);
    testkit::MouseDown(testkit::MouseButton::Left, down);
    // Kept for the offset check below. Ten pixels start a drag as long as the system's distance on
    // either axis is no more than 10.
    const POINT started { down.x + 10, down.y + 10 };
    testkit::MouseMove(started);
    testkit::PumpMessages();
    ASSERT_NE(CurrentDrag(), nullptr);
    const POINT drop { 450, 300 }; // the host, beside the library window
    testkit::MouseMove(drop);
    testkit::PumpMessages();
    CRect dragRect;
    CurrentDrag()->GetWindowRect(&dragRect);
    // With a 67 x 67 cell the press is 33 pixels in from its corner and the drag starts 43 in, so
    // a pointer at (450, 300) puts the thumbnail's corner at (407, 257).
    CRect cell;
    library.GetThumbList().GetItemRect(0, &cell);
    library.GetThumbList().ClientToScreen(&cell);
    // The thumbnail keeps the offset the pointer had from the cell when the drag started.
    EXPECT_EQ(dragRect.TopLeft(), CPoint(drop.x - (started.x - cell.left), drop.y - (started.y - cell.top)));
    testkit::MouseUp(testkit::MouseButton::Left, drop);
    testkit::PumpMessages();
    EXPECT_EQ(CurrentDrag(), nullptr);

    ASSERT_EQ(m_host->messages.size(), 2u); // the press's selection change, then the drop
    const medialibtest::HostMessage& message = m_host->messages[1];
    EXPECT_EQ(message.message, UINT(WM_LIBRARY_DROPITEM));
    // The point is packed as x in the low word and y in the high word: (450, 300) gives
    // 0x012C01C2.
    EXPECT_EQ(message.wParam, MAKEWPARAM(drop.x, drop.y));
    EXPECT_TRUE(message.itemIsDib);
    EXPECT_EQ(message.itemPath,
        std::string(DLibrary::GetLibraryBase()) + DLibrary::GetLibType(medialibtest::kRasterType).lpszFolder
            + "\\Lib\\one");
}

TEST_F(LibraryDrag, EscapeAndCancelModeDeleteTheItemAndSendNothing)
{
    struct Case {
        const char* name;
        void (*cancel)(DLibDragWnd&);
    };
    const Case kCases[] = {
        { "Escape", [](DLibDragWnd&) { testkit::PressKey(VK_ESCAPE); } },
        { "WM_CANCELMODE", [](DLibDragWnd& drag) { drag.SendMessage(WM_CANCELMODE); } },
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        bool deleted = false;
        DLibDragWnd* drag = StartSpyDrag(deleted);
        // Over the host, where a release would deliver the item, so the empty message list below
        // is due to the cancel.
        testkit::MouseMove(POINT { 450, 300 });
        testkit::PumpMessages();
        c.cancel(*drag);
        testkit::PumpMessages();
        EXPECT_TRUE(deleted);
        EXPECT_EQ(CurrentDrag(), nullptr);
        // CurrentDrag() would also be null if another window held the capture, so the capture
        // itself is checked.
        EXPECT_EQ(::GetCapture(), nullptr);
        // The button comes up after the cancel and must not bring a late drop.
        testkit::MouseUp(testkit::MouseButton::Left, POINT { 450, 300 });
        testkit::PumpMessages();
        EXPECT_TRUE(m_host->messages.empty());
    }
}

// A control that records every message it gets in the drop's number, then runs on as before.
class ControlSpy {
public:
    explicit ControlSpy(HWND control)
        : m_control(control)
    {
        // Set before the procedure is swapped, because Proc reaches the original procedure through
        // this pointer. A single pointer serves the class, so one spy can live at a time.
        Spied() = this;
        m_original = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ControlSpy::Proc)));
    }
    ~ControlSpy() { Spied() = nullptr; }
    ControlSpy(const ControlSpy&) = delete;
    ControlSpy& operator=(const ControlSpy&) = delete;

    int drops = 0;

private:
    static ControlSpy*& Spied()
    {
        static ControlSpy* spy = nullptr;
        return spy;
    }
    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        ControlSpy* spy = Spied();
        if (message == WM_LIBRARY_DROPITEM)
            ++spy->drops;
        return CallWindowProcA(spy->m_original, hwnd, message, wParam, lParam);
    }

    HWND m_control;
    WNDPROC m_original = nullptr;
};

TEST_F(LibraryDrag, DropsOnTreeAndListViewsDeliverNothing)
{
    // Registers the tree and list view classes, without which the creation below would fail.
    InitCommonControls();
    for (const char* controlClass : { WC_TREEVIEWA, WC_LISTVIEWA }) {
        SCOPED_TRACE(controlClass);
        // The host's client area starts at the screen's origin, so the control covers 350 to 550
        // across and 50 to 250 down, with the drop point (450, 150) at its centre.
        HWND control = CreateWindowExA(0, controlClass, "", WS_CHILD | WS_VISIBLE | WS_BORDER, 350, 50, 200,
            200, m_host->Handle(), nullptr, nullptr, nullptr);
        ASSERT_NE(control, nullptr);
        ControlSpy spy(control);
        bool deleted = false;
        StartSpyDrag(deleted);
        const POINT drop { 450, 150 };
        testkit::MouseMove(drop);
        testkit::MouseUp(testkit::MouseButton::Left, drop);
        testkit::PumpMessages();
        // Shows that the control really was under the pointer; otherwise a count of zero would
        // prove nothing.
        EXPECT_EQ(::WindowFromPoint(drop), control);
        EXPECT_EQ(spy.drops, 0);
        EXPECT_TRUE(deleted);
        EXPECT_EQ(CurrentDrag(), nullptr);
        // The refused drop is not handed to the control's parent either.
        EXPECT_TRUE(m_host->messages.empty());
        // Must come before the spy goes out of scope: the control keeps Proc as its procedure, and
        // its last messages still need the spy.
        DestroyWindow(control);
    }
}

} // namespace
