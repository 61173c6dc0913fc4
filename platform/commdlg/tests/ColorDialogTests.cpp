// The colour dialog: scripted picks through its fields and boxes, Cancel, the hook, full open,
// and the conversions between RGB and hue, saturation and lightness.
#include <win32/CommDlg.h>

#include "ColorSpace.h"

#include <testkit/ModalScript.h>
#include <testkit/Recorder.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <pravane/gdi/Rects.h>

#include <string>

namespace {

constexpr COLORREF Rgb(int r, int g, int b)
{
    return static_cast<COLORREF>(r | g << 8 | b << 16);
}

class ColorDialogTest : public testing::Test {
protected:
    void TearDown() override { usertest::ResetWindows(); }

    CHOOSECOLORA Record(DWORD flags)
    {
        CHOOSECOLORA cc {};
        cc.lStructSize = sizeof cc;
        cc.lpCustColors = m_custom;
        cc.Flags = flags;
        return cc;
    }
    COLORREF m_custom[16] = {};
};

TEST_F(ColorDialogTest, FieldsGiveTheColourAndOkReturnsIt)
{
    CHOOSECOLORA cc = Record(CC_FULLOPEN | CC_RGBINIT);
    cc.rgbResult = Rgb(1, 2, 3);
    testkit::ModalScript script;
    script
        .Then([](user::ModalLoop& loop) {
            EXPECT_EQ(GetDlgItemInt(loop.Window(), COLOR_RED, nullptr, FALSE), 1u);
            EXPECT_EQ(GetDlgItemInt(loop.Window(), COLOR_BLUE, nullptr, FALSE), 3u);
        })
        .SetControlText(COLOR_RED, "200")
        .SetControlText(COLOR_GREEN, "100")
        .SetControlText(COLOR_BLUE, "50")
        .Then([](user::ModalLoop& loop) {
            // The other fields follow.
            EXPECT_EQ(GetDlgItemInt(loop.Window(), COLOR_LUM, nullptr, FALSE), 118u);
        })
        .Click(COLOR_ADD)
        .Click(IDOK);
    ASSERT_TRUE(ChooseColorA(&cc));
    EXPECT_EQ(cc.rgbResult, Rgb(200, 100, 50));
    EXPECT_EQ(m_custom[0], Rgb(200, 100, 50));
    EXPECT_TRUE(script.Errors().empty());
}

TEST_F(ColorDialogTest, CancelChangesNothing)
{
    CHOOSECOLORA cc = Record(CC_RGBINIT);
    cc.rgbResult = Rgb(9, 9, 9);
    testkit::ModalScript script;
    script.SetControlText(COLOR_RED, "255").Click(IDCANCEL);
    EXPECT_FALSE(ChooseColorA(&cc));
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    EXPECT_EQ(cc.rgbResult, Rgb(9, 9, 9));
    EXPECT_EQ(m_custom[0], 0u);

    CHOOSECOLORA wrong = Record(0);
    wrong.lStructSize = 4;
    EXPECT_FALSE(ChooseColorA(&wrong));
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_STRUCTSIZE));
}

UINT_PTR CALLBACK RecordingHook(HWND hwnd, UINT message, WPARAM, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        auto* cc = reinterpret_cast<CHOOSECOLORA*>(lParam);
        *reinterpret_cast<int*>(cc->lCustData) += 1;
        SetWindowTextA(hwnd, "Hooked");
    }
    return 0;
}

TEST_F(ColorDialogTest, TheHookSeesTheRecordAndTheDialogOpensFully)
{
    int initCount = 0;
    CHOOSECOLORA cc = Record(CC_ENABLEHOOK);
    cc.lpfnHook = RecordingHook;
    cc.lCustData = reinterpret_cast<LPARAM>(&initCount);
    testkit::ModalScript script;
    script
        .Then([](user::ModalLoop& loop) {
            char caption[16] = {};
            GetWindowTextA(loop.Window(), caption, sizeof caption);
            EXPECT_STREQ(caption, "Hooked");
            RECT before, after;
            GetWindowRect(loop.Window(), &before);
            SendMessageA(loop.Window(), WM_COMMAND, MAKEWPARAM(COLOR_MIX, BN_CLICKED), 0);
            GetWindowRect(loop.Window(), &after);
            EXPECT_GT(gdi::Width(after), gdi::Width(before));
        })
        .Click(IDOK);
    EXPECT_TRUE(ChooseColorA(&cc));
    EXPECT_EQ(initCount, 1);
    EXPECT_EQ(cc.rgbResult, 0u);
}

TEST(ColorSpace, ConversionsKeepPrimariesAndGreys)
{
    struct Case {
        COLORREF color;
        int hue, lum, sat;
    };
    const Case cases[] = {
        { Rgb(0, 0, 0), 0, 0, 0 },
        { Rgb(255, 255, 255), 0, 240, 0 },
        { Rgb(255, 0, 0), 0, 120, 240 },
        { Rgb(0, 255, 0), 80, 120, 240 },
        { Rgb(0, 0, 255), 160, 120, 240 },
        { Rgb(128, 128, 128), 0, 120, 0 },
    };
    for (const Case& c : cases) {
        const commdlg::Hls hls = commdlg::RgbToHls(c.color);
        EXPECT_EQ(hls.hue, c.hue) << std::hex << c.color;
        EXPECT_EQ(hls.lum, c.lum) << std::hex << c.color;
        EXPECT_EQ(hls.sat, c.sat) << std::hex << c.color;
        EXPECT_EQ(commdlg::HlsToRgb(hls), c.color) << std::hex << c.color;
    }
}

} // namespace
