// Statics: STN_CLICKED only with SS_NOTIFY, bitmaps set with STM_SETIMAGE, icons drawn and sized.
#include <testkit/DialogTestKit.h>

#include "res/usertest.h"

#include <pravane/user/Guards.h>
#include <win32/Modules.h>
#include <testkit/Input.h>

namespace {

using dialogtest::Note;

class Static : public dialogtest::ControlTest { };

TEST_F(Static, ClicksNotifyOnlyWithSsNotify)
{
    const HWND quiet
        = dialogtest::CreateControl(m_parent, WC_STATICA, SS_LEFT, { 5, 5, 100, 25 }, 1, "Quiet");
    const HWND notifying = dialogtest::CreateControl(
        m_parent, WC_STATICA, SS_LEFT | SS_NOTIFY, { 5, 30, 100, 50 }, 2, "Notify");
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
    const HWND centred = dialogtest::CreateControl(
        m_parent, WC_STATICA, SS_BITMAP | SS_CENTERIMAGE | SS_SUNKEN, { 5, 60, 105, 160 }, 4);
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

TEST_F(Static, IconsSizeTheStaticAndDrawThroughTheirMask)
{
    // tool.ico: 8 × 8, its left half transparent, its right half red under a blue top row.
    const HICON icon = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCE(IDI_TOOL));
    const auto other = static_cast<HICON>(
        LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCE(IDI_TOOL), IMAGE_ICON, 0, 0, 0));
    ASSERT_TRUE(icon && other);
    const HWND plain = dialogtest::CreateControl(m_parent, WC_STATICA, SS_ICON, { 5, 5, 45, 45 }, 5);
    const HWND centred
        = dialogtest::CreateControl(m_parent, WC_STATICA, SS_ICON | SS_CENTERIMAGE, { 60, 5, 80, 25 }, 6);
    EXPECT_EQ(SendMessageA(plain, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0), 0);
    EXPECT_EQ(SendMessageA(centred, STM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(other)), 0);
    RECT rc;
    GetClientRect(plain, &rc);
    EXPECT_EQ(rc.right, 8);
    EXPECT_EQ(rc.bottom, 8);
    GetClientRect(centred, &rc);
    EXPECT_EQ(rc.right, 20);
    EXPECT_EQ(rc.bottom, 20);
    EXPECT_EQ(SendMessageA(plain, STM_GETICON, 0, 0), reinterpret_cast<LRESULT>(icon));
    EXPECT_EQ(SendMessageA(centred, STM_GETIMAGE, IMAGE_ICON, 0), reinterpret_cast<LRESULT>(other));

    testkit::PumpMessages();
    {
        const user::WindowDC dc(centred);
        const HDC hdc = dc.Get();
        const COLORREF background = GetPixel(hdc, 0, 0);
        EXPECT_EQ(GetPixel(hdc, 6 + 1, 6 + 3), background); // transparent half
        EXPECT_EQ(GetPixel(hdc, 6 + 5, 6), RGB(0, 0, 255));
        EXPECT_EQ(GetPixel(hdc, 6 + 5, 6 + 3), RGB(255, 0, 0));
        EXPECT_EQ(GetPixel(hdc, 6 + 9, 6 + 3), background); // right of the icon
    }

    EXPECT_EQ(SendMessageA(plain, STM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(other)),
        reinterpret_cast<LRESULT>(icon));
    DestroyWindow(plain);
    DestroyWindow(centred);
    DestroyIcon(other);
}

} // namespace
