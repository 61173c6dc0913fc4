// Statics: STN_CLICKED only with SS_NOTIFY, and bitmaps set with STM_SETIMAGE.
#include "DialogTestKit.h"

#include <testkit/Input.h>

namespace {

using dialogtest::Note;

class Static : public dialogtest::ControlTest {};

TEST_F(Static, ClicksNotifyOnlyWithSsNotify)
{
    const HWND quiet = dialogtest::CreateControl(m_parent, WC_STATICA, SS_LEFT, { 5, 5, 100, 25 }, 1, "Quiet");
    const HWND notifying = dialogtest::CreateControl(m_parent, WC_STATICA, SS_LEFT | SS_NOTIFY, { 5, 30, 100, 50 }, 2, "Notify");
    testkit::Click(testkit::MouseButton::Left, testkit::ClientPoint(quiet, 3, 3));
    testkit::Click(testkit::MouseButton::Left, testkit::ClientPoint(notifying, 3, 3));
    testkit::PumpMessages();
    EXPECT_EQ(dialogtest::NotesOf(WM_COMMAND), (std::vector<Note> { { WM_COMMAND, 2, STN_CLICKED, 0 } }));
    EXPECT_EQ(SendMessageA(quiet, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
}

TEST_F(Static, BitmapsSizeTheStaticUnlessCentred)
{
    HBITMAP picture = CreateBitmap(40, 30, 1, 32, nullptr);
    const HWND plain = dialogtest::CreateControl(m_parent, WC_STATICA, SS_BITMAP, { 5, 5, 15, 15 }, 3);
    const HWND centred = dialogtest::CreateControl(m_parent, WC_STATICA, SS_BITMAP | SS_CENTERIMAGE | SS_SUNKEN,
        { 5, 60, 105, 160 }, 4);
    EXPECT_EQ(SendMessageA(plain, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(picture)), 0);
    SendMessageA(centred, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(picture));
    RECT rc;
    GetClientRect(plain, &rc);
    EXPECT_EQ(rc.right, 40);
    EXPECT_EQ(rc.bottom, 30);
    GetClientRect(centred, &rc);
    EXPECT_EQ(rc.right, 100);
    EXPECT_EQ(SendMessageA(centred, STM_GETIMAGE, IMAGE_BITMAP, 0), reinterpret_cast<LRESULT>(picture));
    DestroyWindow(plain);
    DestroyWindow(centred);
    DeleteObject(picture);
}

} // namespace
