// The Effect page driven as a user drives it: presets with their labels and percentages, both
// lists kept on the entry nearest the line's effect, the bold border, and saving and deleting
// effects in the library of a program folder of the test's own.
#include "TextPropDlgSupport.h"

#include "LibraryIds.h"

#include <zqtext32/TextLibraries.h>

#include <filesystem>

namespace {

using namespace tlinetest;

constexpr int kEffectPage = DTextPropDlg::PageEffect;

class EffectPageTest : public TextPropDlgTest {
protected:
    static HWND Basic(DTextPropDlg& d) { return Item(d, kEffectPage, IDC_TLINE_BASIC_EFFECTS); }
    static HWND Library(DTextPropDlg& d) { return Item(d, kEffectPage, IDC_TLINE_EFFECT_LIBRARY); }
    static bool Enabled(DTextPropDlg& d, int id)
    {
        return IsWindowEnabled(Item(d, kEffectPage, id)) != FALSE;
    }
};

TEST_F(EffectPageTest, PickingAPresetTakesItsEffectAndShowsItsPercentages)
{
    const struct {
        const char* preset;
        int effect, p1, p2;
        const char *horizontal, *vertical; // the labels; null: disabled
    } cases[] = {
        { "Shadow Left-Back", 41, -50, 50, "Shift light horizontally", "Shift light vertically" },
        { "Rotate Right", 33, 50, 0, "Rotate angle", nullptr },
        { "Plain", 0, 0, 0, nullptr, nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.preset);
        DTLine line("Abc");
        line.m_effect = { 16, { 1, 0, 0, 0 }, 50, 50, 0, 0 }; // in no list
        Run(line, kEffectPage, [&](testkit::ModalScript& s, DTextPropDlg& dialog) {
            s.Then([&](user::ModalLoop&) {
                EXPECT_EQ(SelectedEntry(Basic(dialog)), "");
                EXPECT_FALSE(Enabled(dialog, IDC_TLINE_EFFECT_GROUP));
                PickListEntry(Basic(dialog), c.preset);
                const tagEFFECT& effect = dialog.GetLine().m_effect;
                EXPECT_EQ(effect.nEffect, c.effect);
                EXPECT_EQ(effect.nParam1, c.p1);
                EXPECT_EQ(effect.nParam2, c.p2);
                EXPECT_EQ(SelectedEntry(Basic(dialog)), c.preset);
                EXPECT_EQ(Enabled(dialog, IDC_TLINE_HORIZONTAL_PERCENT), c.horizontal != nullptr);
                EXPECT_EQ(Enabled(dialog, IDC_TLINE_HORIZONTAL_SPIN), c.horizontal != nullptr);
                EXPECT_EQ(Enabled(dialog, IDC_TLINE_VERTICAL_PERCENT), c.vertical != nullptr);
                EXPECT_EQ(Enabled(dialog, IDC_TLINE_VERTICAL_SPIN), c.vertical != nullptr);
                EXPECT_EQ(Enabled(dialog, IDC_TLINE_EFFECT_GROUP), c.horizontal != nullptr);
                if (c.horizontal) {
                    EXPECT_EQ(
                        WindowText(Item(dialog, kEffectPage, IDC_TLINE_HORIZONTAL_LABEL)), c.horizontal);
                }
                if (c.vertical) {
                    EXPECT_EQ(WindowText(Item(dialog, kEffectPage, IDC_TLINE_VERTICAL_LABEL)), c.vertical);
                }
                EXPECT_EQ(WindowText(Item(dialog, kEffectPage, IDC_TLINE_HORIZONTAL_PERCENT)),
                    std::to_string(c.p1));
            });
            s.Click(IDOK);
        });
        EXPECT_EQ(line.m_effect.nEffect, c.effect);
    }
}

// The library keeps its entry only within 11 of the line's percentages; the basic list keeps
// the nearest preset however far.
TEST_F(EffectPageTest, BothListsFollowTheNearestEntry)
{
    const tagEFFECT mine = { 41, { 1, 0, 0, 0 }, 50, 50, 0, 0 };
    ASSERT_EQ(zqtext32::SaveEffect("Mine", mine, zqtext32::SaveMode::New), zqtext32::LibraryResult::Ok);
    DTLine line("Abc");
    Run(line, kEffectPage, [&](testkit::ModalScript& s, DTextPropDlg& dialog) {
        s.Then([&](user::ModalLoop&) {
            PickListEntry(Basic(dialog), "Shadow Right-Back");
            EXPECT_EQ(SelectedEntry(Library(dialog)), "Mine");
            EXPECT_TRUE(Enabled(dialog, IDC_TLINE_DELETE));
            const struct {
                const char* typed;
                const char* library;
            } steps[] = { { "60", "Mine" }, { "70", "" }, { "100", "" }, { "55", "Mine" } };
            for (const auto& step : steps) {
                SCOPED_TRACE(step.typed);
                SetWindowTextA(Item(dialog, kEffectPage, IDC_TLINE_HORIZONTAL_PERCENT), step.typed);
                EXPECT_EQ(SelectedEntry(Basic(dialog)), "Shadow Right-Back");
                EXPECT_EQ(SelectedEntry(Library(dialog)), step.library);
                EXPECT_EQ(Enabled(dialog, IDC_TLINE_DELETE), *step.library != '\0');
            }
            SetWindowTextA(Item(dialog, kEffectPage, IDC_TLINE_VERTICAL_PERCENT), "-50");
            EXPECT_EQ(SelectedEntry(Basic(dialog)), "Shadow Right-Forward");
        });
        s.Click(IDCANCEL);
    });
}

TEST_F(EffectPageTest, TheBoldBorderWidensEveryOutline)
{
    DTLine line("Abc");
    Run(line, kEffectPage, [&](testkit::ModalScript& s, DTextPropDlg& dialog) {
        s.Then([&](user::ModalLoop&) {
            ClickOn(Item(dialog, kEffectPage, IDC_TLINE_BOLD_BORDER));
            PickListEntry(Basic(dialog), "Depth Left"); // keeps the border
        });
        s.Click(IDOK);
    });
    for (WORD width : line.m_aWidths)
        EXPECT_EQ(width, 151);

    Run(line, kEffectPage, [&](testkit::ModalScript& s, DTextPropDlg& dialog) {
        s.Then([&](user::ModalLoop&) {
            EXPECT_EQ(SendMessageA(Item(dialog, kEffectPage, IDC_TLINE_BOLD_BORDER), BM_GETCHECK, 0, 0),
                BST_CHECKED);
            ClickOn(Item(dialog, kEffectPage, IDC_TLINE_BOLD_BORDER));
        });
        s.Click(IDOK);
    });
    for (WORD width : line.m_aWidths)
        EXPECT_EQ(width, 1);
}

// Save As stores the line's effect under the name given and selects it; Delete asks and
// removes the file and the entry.
TEST_F(EffectPageTest, EffectsAreSavedToAndDeletedFromTheLibrary)
{
    DTLine line("Abc");
    Run(line, kEffectPage, [&](testkit::ModalScript& s, DTextPropDlg& dialog) {
        s.Then([&](user::ModalLoop&) {
            PickListEntry(Basic(dialog), "Slant Right");
            SetWindowTextA(Item(dialog, kEffectPage, IDC_TLINE_HORIZONTAL_PERCENT), "-20");
            Notify(Item(dialog, kEffectPage, IDC_TLINE_SAVE_AS), BN_CLICKED);
        });
        s.SetControlText(IDC_TLINE_NAME, "Leaning");
        s.Click(IDOK);
        s.Then([&](user::ModalLoop&) {
            EXPECT_TRUE(std::filesystem::is_regular_file(LibraryFile("Effects Library", "Leaning")));
            EXPECT_EQ(SelectedEntry(Library(dialog)), "Leaning");
            // Away and back: the library entry is taken again.
            PickListEntry(Basic(dialog), "Plain");
            EXPECT_EQ(SelectedEntry(Library(dialog)), "");
            PickListEntry(Library(dialog), "Leaning");
            EXPECT_EQ(dialog.GetLine().m_effect.nEffect, 44);
            EXPECT_EQ(dialog.GetLine().m_effect.nParam1, -20);
            Notify(Item(dialog, kEffectPage, IDC_TLINE_DELETE), BN_CLICKED);
        });
        s.AnswerMessageBox(IDYES);
        s.Then([&](user::ModalLoop&) {
            EXPECT_FALSE(std::filesystem::exists(LibraryFile("Effects Library", "Leaning")));
            EXPECT_EQ(SendMessageA(Library(dialog), CB_GETCOUNT, 0, 0), 0);
            EXPECT_FALSE(Enabled(dialog, IDC_TLINE_DELETE));
        });
        s.Click(IDCANCEL);
    });
    EXPECT_EQ(line.m_effect.nEffect, 0);
    const auto saved = zqtext32::ReadEffects();
    EXPECT_TRUE(saved.entries.empty());
    EXPECT_EQ(MessageBoxTexts(),
        std::vector<std::string> { "Are you sure you want to delete \"Leaning\" effect ?" });
}

} // namespace
