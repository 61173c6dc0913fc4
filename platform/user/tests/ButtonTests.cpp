// Buttons: check states through clicks, keys and messages for every kind, BN_CLICKED, radio
// groups, bitmaps, and owner-drawn buttons asking their parent to draw.
#include <testkit/DialogTestKit.h>

#include <testkit/Input.h>

#include <pravane/user/Guards.h>

namespace {

using dialogtest::ControlTest;
using dialogtest::Note;

void ClickOn(HWND hwnd)
{
    testkit::Click(testkit::MouseButton::Left, testkit::ClientPoint(hwnd, 3, 3));
    testkit::PumpMessages();
}

class Button : public ControlTest { };

TEST_F(Button, ClicksChangeAutomaticKindsAndNotify)
{
    struct Case {
        DWORD style;
        std::vector<UINT> checksAfterClicks; // BM_GETCHECK after each of three quick clicks
        std::vector<int> codes; // the notifications they bring
    };
    const std::vector<int> clicks(3, BN_CLICKED);
    const Case cases[] = {
        { BS_PUSHBUTTON, { 0, 0, 0 }, clicks },
        { BS_CHECKBOX, { 0, 0, 0 }, clicks }, // not automatic: the parent decides
        { BS_AUTOCHECKBOX, { BST_CHECKED, BST_UNCHECKED, BST_CHECKED }, clicks },
        { BS_AUTO3STATE, { BST_CHECKED, BST_INDETERMINATE, BST_UNCHECKED }, clicks },
        // The second quick click on a radio button is a double click.
        { BS_AUTORADIOBUTTON, { BST_CHECKED, BST_CHECKED, BST_CHECKED },
            { BN_CLICKED, BN_DOUBLECLICKED, BN_CLICKED } },
    };
    int id = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        dialogtest::Parent().notes.clear();
        const HWND button
            = dialogtest::CreateControl(m_parent, WC_BUTTONA, c.style, { 5, 5, 100, 25 }, ++id, "B");
        for (UINT want : c.checksAfterClicks) {
            ClickOn(button);
            EXPECT_EQ(SendMessageA(button, BM_GETCHECK, 0, 0), static_cast<LRESULT>(want));
        }
        std::vector<Note> want;
        for (int code : c.codes)
            want.push_back({ WM_COMMAND, id, code, 0 });
        EXPECT_EQ(dialogtest::NotesOf(WM_COMMAND), want);
        EXPECT_EQ(GetFocus(), button);
        DestroyWindow(button);
    }
}

TEST_F(Button, ReleasingOutsideIsNoClickAndSpaceClicks)
{
    const HWND button
        = dialogtest::CreateControl(m_parent, WC_BUTTONA, BS_AUTOCHECKBOX, { 5, 5, 100, 25 }, 7, "B");
    testkit::MouseDown(testkit::MouseButton::Left, testkit::ClientPoint(button, 3, 3));
    testkit::PumpMessages();
    EXPECT_TRUE(SendMessageA(button, BM_GETSTATE, 0, 0) & BST_PUSHED);
    testkit::MouseMove(testkit::ClientPoint(button, 300, 3));
    testkit::MouseUp(testkit::MouseButton::Left, testkit::ClientPoint(button, 300, 3));
    testkit::PumpMessages();
    EXPECT_EQ(SendMessageA(button, BM_GETSTATE, 0, 0), BST_FOCUS);
    EXPECT_TRUE(dialogtest::NotesOf(WM_COMMAND).empty());

    testkit::PressKey(VK_SPACE);
    testkit::PumpMessages();
    EXPECT_EQ(SendMessageA(button, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(dialogtest::NotesOf(WM_COMMAND).size(), 1u);
    // BM_CLICK acts as a click; a disabled button ignores it.
    SendMessageA(button, BM_CLICK, 0, 0);
    EXPECT_EQ(SendMessageA(button, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EnableWindow(button, FALSE);
    SendMessageA(button, BM_CLICK, 0, 0);
    EXPECT_EQ(dialogtest::NotesOf(WM_COMMAND).size(), 2u);
}

// A group box made before the controls it frames lies above them, yet the mouse reaches them
// through it.
TEST_F(Button, AGroupBoxLetsClicksThroughToTheControlsItFrames)
{
    const HWND group
        = dialogtest::CreateControl(m_parent, WC_BUTTONA, BS_GROUPBOX, { 0, 0, 200, 100 }, 8, "G");
    const HWND box
        = dialogtest::CreateControl(m_parent, WC_BUTTONA, BS_AUTOCHECKBOX, { 20, 20, 100, 25 }, 9, "B");
    POINT inside = testkit::ClientPoint(box, 3, 3);
    EXPECT_EQ(WindowFromPoint(inside), box);
    ClickOn(box);
    EXPECT_EQ(SendMessageA(box, BM_GETCHECK, 0, 0), BST_CHECKED);
    DestroyWindow(box);
    DestroyWindow(group);
}

TEST_F(Button, AutomaticRadioButtonsUncheckTheirGroupOnly)
{
    const HWND a = dialogtest::CreateControl(
        m_parent, WC_BUTTONA, BS_AUTORADIOBUTTON | WS_GROUP, { 5, 5, 90, 20 }, 1, "A");
    SetWindowPos(a, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    const HWND b
        = dialogtest::CreateControl(m_parent, WC_BUTTONA, BS_AUTORADIOBUTTON, { 5, 25, 90, 40 }, 2, "B");
    SetWindowPos(b, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    const HWND other = dialogtest::CreateControl(
        m_parent, WC_BUTTONA, BS_AUTORADIOBUTTON | WS_GROUP, { 5, 45, 90, 60 }, 3, "C");
    SetWindowPos(other, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    ClickOn(other);
    ClickOn(a);
    ClickOn(b);
    EXPECT_EQ(SendMessageA(a, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(SendMessageA(b, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessageA(other, BM_GETCHECK, 0, 0), BST_CHECKED); // another group
}

TEST_F(Button, MessagesSetStatesStylesAndImages)
{
    const HWND check = dialogtest::CreateControl(m_parent, WC_BUTTONA, BS_3STATE, { 5, 5, 100, 25 }, 1, "C");
    SendMessageA(check, BM_SETCHECK, BST_INDETERMINATE, 0);
    EXPECT_EQ(SendMessageA(check, BM_GETCHECK, 0, 0), BST_INDETERMINATE);
    const HWND two = dialogtest::CreateControl(m_parent, WC_BUTTONA, BS_CHECKBOX, { 5, 30, 100, 50 }, 2, "D");
    SendMessageA(two, BM_SETCHECK, BST_INDETERMINATE, 0); // two-state boxes take it as checked
    EXPECT_EQ(SendMessageA(two, BM_GETCHECK, 0, 0), BST_CHECKED);
    SendMessageA(check, BM_SETSTATE, TRUE, 0);
    EXPECT_EQ(SendMessageA(check, BM_GETSTATE, 0, 0), BST_INDETERMINATE | BST_PUSHED);

    const HWND push
        = dialogtest::CreateControl(m_parent, WC_BUTTONA, BS_PUSHBUTTON | BS_BITMAP, { 5, 55, 100, 80 }, 3);
    EXPECT_EQ(SendMessageA(push, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON);
    SendMessageA(push, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    EXPECT_EQ(SendMessageA(push, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
    EXPECT_TRUE(GetWindowLongA(push, GWL_STYLE) & BS_BITMAP); // the other style bits stay
    HBITMAP first = CreateBitmap(8, 8, 1, 32, nullptr);
    HBITMAP second = CreateBitmap(8, 8, 1, 32, nullptr);
    EXPECT_EQ(SendMessageA(push, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(first)), 0);
    EXPECT_EQ(SendMessageA(push, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(second)),
        reinterpret_cast<LRESULT>(first));
    EXPECT_EQ(SendMessageA(push, BM_GETIMAGE, IMAGE_BITMAP, 0), reinterpret_cast<LRESULT>(second));
    DestroyWindow(push);
    DeleteObject(first);
    DeleteObject(second);
}

UINT g_drawState = 0xFFFF;

LRESULT CALLBACK OwnerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_DRAWITEM) {
        const auto* dis = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (dis->CtlType == ODT_BUTTON && dis->CtlID == 9)
            g_drawState = dis->itemState;
        return TRUE;
    }
    return dialogtest::ParentProc(hwnd, msg, wParam, lParam);
}

TEST_F(Button, OwnerDrawnButtonsAskTheParentWithTheirState)
{
    SetWindowLongPtrA(m_parent, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(OwnerProc));
    const HWND button = dialogtest::CreateControl(m_parent, WC_BUTTONA, BS_OWNERDRAW, { 5, 5, 60, 30 }, 9);
    UpdateWindow(button);
    EXPECT_EQ(g_drawState, 0u);
    SetFocus(button);
    SendMessageA(button, BM_SETSTATE, TRUE, 0);
    UpdateWindow(button);
    EXPECT_EQ(g_drawState, static_cast<UINT>(ODS_SELECTED | ODS_FOCUS));
}

TEST_F(Button, AMultilineCheckBoxWrapsItsLabel)
{
    // The rows of the label's side that hold ink: one line's worth, or several.
    const auto inkHeight = [&](DWORD style) {
        const HWND box = dialogtest::CreateControl(m_parent, WC_BUTTONA, BS_AUTOCHECKBOX | style,
            { 5, 5, 95, 65 }, 9, "Transparent background for every page");
        UpdateWindow(box);
        const user::WindowDC dc(box);
        const COLORREF paper = GetPixel(dc.Get(), 89, 1);
        int first = -1, last = -1;
        for (int y = 0; y < 60; ++y)
            for (int x = 20; x < 90; ++x)
                if (GetPixel(dc.Get(), x, y) != paper) {
                    first = first < 0 ? y : first;
                    last = y;
                    break;
                }
        DestroyWindow(box);
        return first < 0 ? 0 : last - first + 1;
    };
    const int single = inkHeight(0), multiline = inkHeight(BS_MULTILINE);
    EXPECT_GT(single, 0);
    EXPECT_GT(multiline, 2 * single); // three lines in 70 pixels, centred as a block
}

} // namespace
