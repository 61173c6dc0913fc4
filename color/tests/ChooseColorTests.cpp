// The choose-colour dialog and the colour button: scripted picks, double-clicks, "More...",
// Cancel, and the button's face and notification.
#include "PaletteTestSupport.h"

#include "ColorIds.h"

#include <zqcolor/ChooseColorDlg.h>
#include <zqcolor/ColorButton.h>

#include <classlib/DataExchange.h>
#include <pravane/gdi/Guards.h>
#include <testkit/DialogTestKit.h>
#include <testkit/Input.h>
#include <testkit/ModalScript.h>
#include <testkit/Pictures.h>
#include <win32/CommDlg.h>

namespace {

using colortest::kBlues;
using colortest::Rgb;

// The screen point at the centre of swatch `position` of a palette.
POINT SwatchCentre(DColorApp& palette, int position)
{
    RECT rc {};
    palette.GetList().GetItemRect(position, &rc);
    return testkit::ClientPoint(palette.GetList().m_hWnd, (rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
}

bool IsOkEnabled(user::ModalLoop& loop)
{
    return IsWindowEnabled(GetDlgItem(loop.Window(), IDOK));
}

class ChooseColorTest : public colortest::ColorFolderTest {
protected:
    void SetUp() override
    {
        ColorFolderTest::SetUp();
        WriteLibrary("Blues", kBlues);
        CreateParent();
    }
};

TEST_F(ChooseColorTest, APickReturnsTheSwatchWithItsLibraryAndIndex)
{
    DChooseColorDlg dialog(&m_parent);
    dialog.m_Color = DColorItem(0xC00000, 0);
    dialog.m_Color.m_strLibrary = "Blues";
    dialog.m_Color.m_nIndex = 1;
    testkit::ModalScript script;
    script
        .Then([&](user::ModalLoop& loop) {
            EXPECT_FALSE(IsOkEnabled(loop));
            EXPECT_EQ(dialog.GetPalette().GetList().GetCurSel(), 1);
            testkit::SaveScreenshot(
                loop.Window(), std::string(PRAVANE_SCREENSHOT_DIR) + "/choose-colour-dialog.png");
            testkit::Click(testkit::MouseButton::Left, SwatchCentre(dialog.GetPalette(), 2));
        })
        .Then([](user::ModalLoop& loop) { EXPECT_TRUE(IsOkEnabled(loop)); })
        .Click(IDOK);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_STREQ(dialog.m_Color.m_strLibrary, "Blues");
    EXPECT_EQ(dialog.m_Color.m_nIndex, 2);
    EXPECT_EQ(dialog.m_Color.m_crColor, 0x800000u);
    EXPECT_TRUE(script.Errors().empty());
}

TEST_F(ChooseColorTest, AGoneLibraryShowsTheCubeAndADoubleClickCloses)
{
    DChooseColorDlg dialog(&m_parent);
    dialog.m_Color = DColorItem(Rgb(0, 128, 255), 0);
    dialog.m_Color.m_strLibrary = "Greens";
    testkit::ModalScript script;
    script.Then([&](user::ModalLoop& loop) {
        EXPECT_FALSE(IsOkEnabled(loop));
        EXPECT_EQ(dialog.GetPalette().GetList().GetCurSel(), 14);
        EXPECT_EQ(dialog.GetPalette().GetCombo().GetCurSel(), 0);
        const POINT swatch = SwatchCentre(dialog.GetPalette(), 5);
        testkit::Click(testkit::MouseButton::Left, swatch);
        testkit::Click(testkit::MouseButton::Left, swatch);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_STREQ(dialog.m_Color.m_strLibrary, "Default");
    EXPECT_EQ(dialog.m_Color.m_nIndex, 5);
    EXPECT_EQ(dialog.m_Color.m_crColor, Rgb(0, 64, 0));
}

TEST_F(ChooseColorTest, MoreTakesAnyColourExactly)
{
    struct Case {
        const char* red;
        const char* green;
        const char* blue;
        COLORREF color;
        int index;
    };
    const Case cases[]
        = { { "200", "100", "50", Rgb(200, 100, 50), 0 }, { "0", "128", "255", Rgb(0, 128, 255), 14 } };
    for (const Case& c : cases) {
        DChooseColorDlg dialog(&m_parent);
        testkit::ModalScript script;
        script.Click(IDC_CHOOSE_MORE)
            .SetControlText(COLOR_RED, c.red)
            .SetControlText(COLOR_GREEN, c.green)
            .SetControlText(COLOR_BLUE, c.blue)
            .Click(IDOK);
        ASSERT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(dialog.m_Color.m_crColor, c.color);
        EXPECT_EQ(dialog.m_Color.m_nIndex, c.index);
        EXPECT_STREQ(dialog.m_Color.m_strLibrary, "Default");
        EXPECT_TRUE(script.Errors().empty());
    }
    // Cancel in the colour dialog keeps the choose-colour dialog open.
    DChooseColorDlg dialog(&m_parent);
    testkit::ModalScript script;
    script.Click(IDC_CHOOSE_MORE).Click(IDCANCEL).Then([](user::ModalLoop& loop) {
        EXPECT_TRUE(IsWindow(GetDlgItem(loop.Window(), IDC_CHOOSE_MORE)));
        loop.End(IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

class ButtonParent : public CWnd {
public:
    int changes = 0;

protected:
    LRESULT OnChanged(WPARAM, LPARAM)
    {
        ++changes;
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ButtonParent, CWnd)
    ON_MESSAGE(WM_COLORBUTTONCHANGED, OnChanged)
END_MESSAGE_MAP()

TEST_F(ChooseColorTest, TheColourButtonShowsItsColourAndReportsOnlyConfirmedChanges)
{
    ButtonParent parent;
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "Buttons", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
        CRect(0, 0, 300, 200), nullptr, 0));
    DColorButton button;
    ASSERT_TRUE(button.Create(
        "BUTTON", "", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(10, 10, 58, 38), &parent, 100));
    EXPECT_EQ(button.GetStyle() & BS_BITMAP, static_cast<DWORD>(BS_BITMAP));

    // The reserved colour shows a flat face; a colour shows itself inside a sunken frame.
    auto facePixel = [&](int x, int y) {
        HBITMAP image = reinterpret_cast<HBITMAP>(button.SendMessage(BM_GETIMAGE, IMAGE_BITMAP, 0));
        gdi::GdiObject<HDC> dc(CreateCompatibleDC(nullptr));
        gdi::ScopedSelect select(dc.Get(), image);
        return GetPixel(dc.Get(), x, y);
    };
    button.m_Color = DColorItem(kNoColor, 0);
    button.UpdateBtnImage();
    EXPECT_EQ(facePixel(0, 0), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(facePixel(20, 10), GetSysColor(COLOR_BTNFACE));
    button.m_Color = DColorItem(Rgb(255, 0, 0), 0);
    button.UpdateBtnImage();
    EXPECT_EQ(facePixel(0, 0), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(facePixel(20, 10), Rgb(255, 0, 0));

    {
        testkit::ModalScript script;
        script.Click(IDCANCEL);
        button.SendMessage(WM_COMMAND, 0, 0); // nothing
        parent.SendMessage(WM_COMMAND, MAKEWPARAM(100, BN_CLICKED), reinterpret_cast<LPARAM>(button.m_hWnd));
        EXPECT_EQ(script.PendingSteps(), 0u);
        EXPECT_EQ(parent.changes, 0);
        EXPECT_EQ(button.GetColor(), Rgb(255, 0, 0));
    }
    {
        button.m_Color = DColorItem(Rgb(0, 0, 255), 0); // near the top of the cube, in view
        DColorApp* palette = nullptr;
        testkit::ModalScript script;
        script.Then([&](user::ModalLoop& loop) {
            // The dialog's palette: the only child that is a palette.
            HWND frame = GetDlgItem(loop.Window(), IDC_CHOOSE_FRAME);
            ASSERT_NE(frame, nullptr);
            for (HWND child = GetWindow(loop.Window(), GW_CHILD); child;
                 child = GetWindow(child, GW_HWNDNEXT))
                if (GetDlgItem(child, IDC_PALETTE_LIST))
                    palette = static_cast<DColorApp*>(CWnd::FromHandlePermanent(child));
            ASSERT_NE(palette, nullptr);
            const POINT swatch = SwatchCentre(*palette, 5);
            testkit::Click(testkit::MouseButton::Left, swatch);
            testkit::Click(testkit::MouseButton::Left, swatch);
        });
        parent.SendMessage(WM_COMMAND, MAKEWPARAM(100, BN_CLICKED), reinterpret_cast<LPARAM>(button.m_hWnd));
        EXPECT_EQ(parent.changes, 1);
        EXPECT_EQ(button.GetColor(), Rgb(0, 64, 0));
        EXPECT_EQ(facePixel(20, 10), Rgb(0, 64, 0));
    }
}

} // namespace

namespace {

// A dialog whose template holds a plain bitmap button that DDX_ColorButton binds.
class ButtonDialog : public CDialog {
public:
    DColorButton m_button;
    DColorItem m_item;
    HBITMAP m_image = nullptr;

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        CDialog::DoDataExchange(pDX);
        DDX_ColorButton(pDX, 100, m_button, m_item);
        m_image = reinterpret_cast<HBITMAP>(m_button.SendMessage(BM_GETIMAGE, IMAGE_BITMAP, 0));
    }
};

TEST_F(ChooseColorTest, ExchangeMakesTheImageOfATemplateButtonAndReadsItBack)
{
    dialogtest::TemplateBuilder builder(WS_POPUP | WS_CAPTION, RECT { 0, 0, 120, 60 }, "Buttons");
    builder.Item(0x80, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON | BS_BITMAP, RECT { 10, 10, 40, 24 }, 100, "")
        .Item(0x80, WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, RECT { 60, 10, 50, 14 }, IDOK, "OK");
    ButtonDialog dialog;
    dialog.InitModalIndirect(builder.Get(), &m_parent);
    dialog.m_item = DColorItem(Rgb(0, 128, 255), 0);
    testkit::ModalScript script;
    script
        .Then([&](user::ModalLoop&) {
            ASSERT_NE(dialog.m_image, nullptr);
            gdi::GdiObject<HDC> dc(CreateCompatibleDC(nullptr));
            gdi::ScopedSelect select(dc.Get(), dialog.m_image);
            EXPECT_EQ(GetPixel(dc.Get(), 10, 8), Rgb(0, 128, 255));
            dialog.m_button.m_Color = DColorItem(Rgb(255, 255, 0), 0);
        })
        .Click(IDOK);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    // OK reads the button's colour back into the item.
    EXPECT_EQ(dialog.m_item.m_crColor, Rgb(255, 255, 0));
    EXPECT_EQ(dialog.m_item.m_nIndex, 120);
}

} // namespace
