// The colour-library editor as a user drives it: a new library filled from the colour fields
// and the generator and written at OK; a deleted library that Cancel brings back; refusals.
#include "PaletteTestSupport.h"

#include "ColorIds.h"

#include <zqcolor/ColorLib.h>

#include <testkit/ModalScript.h>
#include <testkit/Pictures.h>

namespace {

class ColorLibDialogTest : public colortest::ColorFolderTest {
protected:
    void SetUp() override
    {
        ColorFolderTest::SetUp();
        WriteLibrary("Blues", "ZQCL 0003 00FF0000 00C00000 00800000");
        CreateParent();
    }
    // Steps that answer the name dialog with `name`.
    static void NameSteps(testkit::ModalScript& script, const char* name)
    {
        script.SetControlText(IDC_COLORNAME_EDIT, name).Click(IDOK);
    }
};

TEST_F(ColorLibDialogTest, ANewLibraryIsFilledAndWrittenAtOk)
{
    DColorLib editor(&m_parent);
    testkit::ModalScript script;
    script
        .Then([&](user::ModalLoop& loop) {
            testkit::SaveScreenshot(
                loop.Window(), std::string(PRAVANE_SCREENSHOT_DIR) + "/colour-library-editor.png");
            EXPECT_EQ(editor.GetPalette().GetCombo().GetCount(), 2);
        })
        .Click(IDC_COLORLIB_NEWLIB);
    NameSteps(script, "Sea  ");
    script
        .Then([&](user::ModalLoop&) {
            CString name;
            editor.GetPalette().GetCombo().GetLBText(editor.GetPalette().GetCombo().GetCurSel(), name);
            EXPECT_STREQ(name, "Sea");
        })
        .SetControlText(COLOR_RED, "255")
        .SetControlText(COLOR_GREEN, "0")
        .SetControlText(COLOR_BLUE, "0")
        .Click(IDC_COLORLIB_ADD)
        .SetControlText(IDC_COLORGEN_FIRST_RED, "0")
        .SetControlText(IDC_COLORGEN_FIRST_GREEN, "0")
        .SetControlText(IDC_COLORGEN_FIRST_BLUE, "0")
        .SetControlText(IDC_COLORGEN_LAST_RED, "255")
        .SetControlText(IDC_COLORGEN_LAST_GREEN, "255")
        .SetControlText(IDC_COLORGEN_LAST_BLUE, "300") // limited to 255
        .SetControlText(IDC_COLORGEN_COUNT, "3")
        .Then([](user::ModalLoop& loop) {
            EXPECT_EQ(GetDlgItemInt(loop.Window(), IDC_COLORGEN_LAST_BLUE, nullptr, FALSE), 255u);
        })
        .Click(IDC_COLORGEN_GENERATE)
        .Click(IDOK);
    ASSERT_EQ(editor.DoModal(), IDOK);
    EXPECT_TRUE(script.Errors().empty());
    EXPECT_EQ(ReadLibrary("Sea"), "ZQCL 0004 00000000 00808080 00FFFFFF 000000FF");
    EXPECT_EQ(ReadLibrary("Blues"), "ZQCL 0003 00FF0000 00C00000 00800000");
}

TEST_F(ColorLibDialogTest, CancelKeepsADeletedLibraryAndRefusalsChangeNothing)
{
    DColorLib editor(&m_parent);
    testkit::ModalScript script;
    // "Default" cannot be deleted or generated into; a name with a slash is refused.
    script.Click(IDC_COLORLIB_DELLIB).AnswerMessageBox(IDOK).Click(IDC_COLORLIB_NEWLIB);
    NameSteps(script, "a/b");
    script.AnswerMessageBox(IDOK)
        .Then([&](user::ModalLoop&) { editor.GetPalette().ShowLibrary(1); })
        .Click(IDC_COLORLIB_DELLIB)
        .AnswerMessageBox(IDYES)
        .Then([&](user::ModalLoop&) {
            EXPECT_EQ(editor.GetPalette().GetCombo().GetCount(), 1);
            EXPECT_TRUE(LibraryExists("Blues")); // nothing is removed before OK
        })
        .Click(IDCANCEL);
    EXPECT_EQ(editor.DoModal(), IDCANCEL);
    EXPECT_TRUE(script.Errors().empty());
    EXPECT_EQ(script.PendingSteps(), 0u);
    EXPECT_EQ(ReadLibrary("Blues"), "ZQCL 0003 00FF0000 00C00000 00800000");
}

TEST_F(ColorLibDialogTest, RenameReplacesTheFileAtOk)
{
    DColorLib editor(&m_parent);
    testkit::ModalScript script;
    script.Then([&](user::ModalLoop&) { editor.GetPalette().ShowLibrary(1); }).Click(IDC_COLORLIB_RENAME);
    NameSteps(script, "Navy");
    script.Click(IDOK);
    ASSERT_EQ(editor.DoModal(), IDOK);
    EXPECT_FALSE(LibraryExists("Blues"));
    EXPECT_EQ(ReadLibrary("Navy"), "ZQCL 0003 00FF0000 00C00000 00800000");
}

} // namespace
