// The Colors page driven as a user drives it: plane tabs named after the effect's planes,
// planes that allow one side, Transparent, palette picks, and the colour sets of the library in
// a program folder of the test's own.
#include "TextPropDlgSupport.h"

#include "ColorIds.h"
#include "LibraryIds.h"

#include <zqcolor/ColorApp.h>
#include <zqtext32/TextLibraries.h>

#include <filesystem>

namespace {

using namespace tlinetest;

constexpr int kColorsPage = DTextPropDlg::PageColors;

std::vector<std::string> TabCaptions(HWND tab)
{
    std::vector<std::string> captions;
    const int count = static_cast<int>(SendMessageA(tab, TCM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        char text[64] = {};
        TCITEMA item {};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        SendMessageA(tab, TCM_GETITEMA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
        captions.emplace_back(text);
    }
    return captions;
}

// The page's palette window: the child that holds the swatch list.
DColorApp& PaletteOf(HWND page)
{
    HWND child = GetWindow(page, GW_CHILD);
    while (child && !GetDlgItem(child, IDC_PALETTE_LIST))
        child = GetWindow(child, GW_HWNDNEXT);
    EXPECT_NE(child, nullptr);
    return *static_cast<DColorApp*>(CWnd::FromHandlePermanent(child));
}

int CurSel(HWND tab)
{
    return static_cast<int>(SendMessageA(tab, TCM_GETCURSEL, 0, 0));
}

class ColorsPageTest : public TextPropDlgTest {
protected:
    static HWND Planes(DTextPropDlg& d) { return Item(d, kColorsPage, IDC_TLINE_PLANES); }
    static HWND Sides(DTextPropDlg& d) { return Item(d, kColorsPage, IDC_TLINE_SIDES); }
    static HWND Sets(DTextPropDlg& d) { return Item(d, kColorsPage, IDC_TLINE_COLOR_SETS); }
    static size_t Beeps() { return testkit::UiLogOf(testkit::UiEventKind::Beep).size(); }
};

// The plane tabs follow the effect, also when the Effect page changed it meanwhile.
TEST_F(ColorsPageTest, PlaneTabsAreNamedAfterTheEffectsPlanes)
{
    DTLine line("Abc");
    line.m_effect.nEffect = 79; // two-layer diffusion
    Run(line, kColorsPage, [&](testkit::ModalScript& s, DTextPropDlg& dialog) {
        s.Then([&](user::ModalLoop& loop) {
            EXPECT_EQ(TabCaptions(Planes(dialog)),
                (std::vector<std::string> { "Background", "Symbol", "Diffuse1", "Diffuse2" }));
            EXPECT_EQ(TabCaptions(Sides(dialog)), (std::vector<std::string> { "Outline", "Fill" }));
            ClickTab(GetDlgItem(loop.Window(), IDC_TLINE_TAB), DTextPropDlg::PageEffect);
            PickListEntry(Item(dialog, DTextPropDlg::PageEffect, IDC_TLINE_BASIC_EFFECTS), "Cube Right");
            ClickTab(GetDlgItem(loop.Window(), IDC_TLINE_TAB), kColorsPage);
            EXPECT_EQ(TabCaptions(Planes(dialog)),
                (std::vector<std::string> { "Background", "Symbol", "Cube(face)", "Symbol(side)",
                    "Cube(side)", "Symbol(up/down)", "Cube(up/down)" }));
            ClickTab(GetDlgItem(loop.Window(), IDC_TLINE_TAB), DTextPropDlg::PageEffect);
            PickListEntry(Item(dialog, DTextPropDlg::PageEffect, IDC_TLINE_BASIC_EFFECTS), "Plain");
            ClickTab(GetDlgItem(loop.Window(), IDC_TLINE_TAB), kColorsPage);
            EXPECT_EQ(TabCaptions(Planes(dialog)), (std::vector<std::string> { "Background", "Symbol" }));
        });
        s.Click(IDCANCEL);
    });
}

// The depth block's sides take only the fill and the perspective lines only the outline: the
// side follows the plane, and a click on the other side beeps and goes back.
TEST_F(ColorsPageTest, OneSidedPlanesKeepTheirSide)
{
    const struct {
        int effect;
        int side; // the only one plane 2 allows
    } cases[] = { { 5, 1 }, { 72, 1 }, { 98, 0 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.effect);
        testkit::ClearUiLog();
        DTLine line("Abc");
        line.m_effect.nEffect = c.effect;
        Run(line, kColorsPage, [&](testkit::ModalScript& s, DTextPropDlg& dialog) {
            s.Then([&](user::ModalLoop&) {
                ClickTab(Sides(dialog), 1 - c.side);
                EXPECT_EQ(CurSel(Sides(dialog)), 1 - c.side); // plane 0 allows both
                ClickTab(Planes(dialog), 2);
                EXPECT_EQ(CurSel(Sides(dialog)), c.side);
                EXPECT_EQ(Beeps(), 0u);
                ClickTab(Sides(dialog), 1 - c.side);
                EXPECT_EQ(CurSel(Sides(dialog)), c.side);
                EXPECT_EQ(Beeps(), 1u);
            });
            s.Click(IDCANCEL);
        });
    }
}

// Transparent makes the edited colour none and disables the palette; clearing it gives black.
// A palette pick sets the edited colour of the plane and side shown.
TEST_F(ColorsPageTest, TransparentAndPalettePicksSetTheEditedColour)
{
    DTLine line("Abc");
    const DColorItem red(0x0000FF, 1);
    Run(line, kColorsPage, [&](testkit::ModalScript& s, DTextPropDlg& dialog) {
        s.Then([&](user::ModalLoop&) {
            DTLine& edited = dialog.GetLine();
            const HWND transparent = Item(dialog, kColorsPage, IDC_TLINE_TRANSPARENT);
            DColorApp& colors = PaletteOf(dialog.GetPage(kColorsPage)->m_hWnd);
            // The background has neither colour by default.
            ClickTab(Sides(dialog), 1);
            EXPECT_EQ(SendMessageA(transparent, BM_GETCHECK, 0, 0), BST_CHECKED);
            EXPECT_FALSE(IsWindowEnabled(colors.m_hWnd));
            ClickOn(transparent);
            EXPECT_EQ(edited.GetPlaneColorItem(0, 1), DColorItem(0, 1));
            EXPECT_TRUE(IsWindowEnabled(colors.m_hWnd));

            ClickTab(Planes(dialog), 1);
            EXPECT_EQ(SendMessageA(transparent, BM_GETCHECK, 0, 0), BST_UNCHECKED);
            EXPECT_EQ(colors.GetColorItem().m_crColor, 0xFFFFFFu); // the glyph's white fill
            SendMessageA(dialog.GetPage(kColorsPage)->m_hWnd, WM_CHOOSECOLOR, red.m_crColor,
                reinterpret_cast<LPARAM>(&red));
            EXPECT_EQ(edited.GetPlaneColorItem(1, 1), red);
            ClickOn(transparent);
            EXPECT_EQ(edited.GetPlaneColor(1, 1, nullptr, 0), kNoColor);
        });
        s.Click(IDOK);
    });
    EXPECT_EQ(line.GetPlaneColorItem(0, 1), DColorItem(0, 1));
    EXPECT_EQ(line.GetPlaneColor(1, 1, nullptr, 0), kNoColor);
}

// Save as writes the line's colours under the name given; the set is listed, selected and can
// be deleted. Picking a set takes its colours; a line whose colours match a set selects it.
TEST_F(ColorsPageTest, ColourSetsAreSavedPickedAndDeleted)
{
    DTLine warm("Abc");
    warm.SetPlaneColor(1, 1, 0x0080FF);
    ASSERT_EQ(zqtext32::SaveColorSet("Warm", zqtext32::LineColors(warm), zqtext32::SaveMode::New),
        zqtext32::LibraryResult::Ok);

    DTLine line("Abc");
    Run(line, kColorsPage, [&](testkit::ModalScript& s, DTextPropDlg& dialog) {
        s.Then([&](user::ModalLoop&) {
            EXPECT_EQ(SelectedEntry(Sets(dialog)), "");
            EXPECT_FALSE(IsWindowEnabled(Item(dialog, kColorsPage, IDC_TLINE_DELETE)));
            Notify(Item(dialog, kColorsPage, IDC_TLINE_SAVE_AS), BN_CLICKED);
        });
        s.SetControlText(IDC_TLINE_NAME, "Grey");
        s.Click(IDOK);
        s.Then([&](user::ModalLoop&) {
            EXPECT_TRUE(std::filesystem::is_regular_file(LibraryFile("TextColor Library", "Grey")));
            EXPECT_EQ(SelectedEntry(Sets(dialog)), "Grey");
            EXPECT_TRUE(IsWindowEnabled(Item(dialog, kColorsPage, IDC_TLINE_DELETE)));

            PickListEntry(Sets(dialog), "Warm");
            EXPECT_EQ(dialog.GetLine().GetPlaneColorItem(1, 1), warm.GetPlaneColorItem(1, 1));
            Notify(Item(dialog, kColorsPage, IDC_TLINE_DELETE), BN_CLICKED);
        });
        s.AnswerMessageBox(IDYES);
        s.Then([&](user::ModalLoop&) {
            EXPECT_FALSE(std::filesystem::exists(LibraryFile("TextColor Library", "Warm")));
            EXPECT_EQ(SendMessageA(Sets(dialog), CB_GETCOUNT, 0, 0), 1);
            EXPECT_EQ(SelectedEntry(Sets(dialog)), "");
            EXPECT_FALSE(IsWindowEnabled(Item(dialog, kColorsPage, IDC_TLINE_DELETE)));
        });
        s.Click(IDOK);
    });
    EXPECT_EQ(line.GetPlaneColorItem(1, 1), warm.GetPlaneColorItem(1, 1));
    EXPECT_EQ(MessageBoxTexts(),
        std::vector<std::string> { "Are you sure you want to delete \"Warm\" color set ?" });

    // Opened on a line with the saved colours, the page selects their set.
    DTLine grey("Abc");
    Run(grey, kColorsPage, [&](testkit::ModalScript& s, DTextPropDlg& dialog) {
        s.Then([&](user::ModalLoop&) { EXPECT_EQ(SelectedEntry(Sets(dialog)), "Grey"); });
        s.Click(IDCANCEL);
    });
}

} // namespace
