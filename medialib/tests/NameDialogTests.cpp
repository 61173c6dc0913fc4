// The library name and item name dialogs: their templates, the 30-character library name, and
// the name handed back on OK.
#include "MediaTestSupport.h"

#include "ItemListIds.h"

#include <zqlib/LibNameDialogs.h>

#include <testkit/Input.h>
#include <testkit/ModalScript.h>
#include <testkit/UiLog.h>

#include <win32/Controls.h>
#include <win32/Window.h>

namespace {

using medialibtest::MediaLibTest;

// Runs the two name dialogs modally with nobody at the screen and checks what each leaves in
// m_strName. Each test queues its steps in a ModalScript before calling DoModal, which returns
// only once a step has closed the dialog, and then checks what the steps captured. The fixture
// empties the UI log before each test because the length test counts the message boxes in it.
class NameDialogs : public MediaLibTest {
protected:
    void SetUp() override
    {
        MediaLibTest::SetUp();
        testkit::ClearUiLog();
    }
};

std::string WindowText(HWND hwnd)
{
    // Zeroed, so a window without text gives an empty string; longer text is cut at 255
    // characters.
    char text[256] = {};
    GetWindowTextA(hwnd, text, sizeof text);
    return text;
}

TEST_F(NameDialogs, EachReturnsTheNameTypedOnOkAndNothingOnCancel)
{
    struct Case {
        const char* caption;
        int edit;
    };
    for (const Case& c : { Case { "Library", IDC_LIBRARY_NAME }, Case { "Library Item", IDC_ITEM_NAME } }) {
        SCOPED_TRACE(c.caption);
        for (const int button : { IDOK, IDCANCEL }) {
            std::string caption;
            testkit::ModalScript script;
            script.Then([&](user::ModalLoop& loop) { caption = WindowText(loop.Window()); })
                .SetControlText(c.edit, "Flowers")
                .Click(button);
            // Differs from the typed text, so after Cancel it shows that the edit was not copied
            // back.
            CString name = "before";
            INT_PTR result = 0;
            if (c.edit == IDC_LIBRARY_NAME) {
                DLibNameDlg dialog;
                dialog.m_strName = name;
                result = dialog.DoModal();
                name = dialog.m_strName;
            } else {
                DLibItemNameDlg dialog;
                dialog.m_strName = name;
                result = dialog.DoModal();
                name = dialog.m_strName;
            }
            EXPECT_EQ(result, button);
            EXPECT_EQ(caption, c.caption);
            EXPECT_STREQ(name, button == IDOK ? "Flowers" : "before");
            EXPECT_TRUE(script.Errors().empty());
        }
    }
}

// Typing stops at 30 characters; a longer text put there otherwise is refused on OK with the
// class library's message, and the dialog stays open.
TEST_F(NameDialogs, LibraryNameHoldsAtMostThirtyCharacters)
{
    const std::string thirtyOne(31, 'a');
    std::string typed;
    testkit::ModalScript script;
    // Of 31 typed letters 30 stay in the edit, while the text set directly arrives whole and meets
    // the check on OK. That refusal is the one message box expected; Cancel must follow, since the
    // dialog is still open.
    script
        .Then([&](user::ModalLoop& loop) {
            SetFocus(GetDlgItem(loop.Window(), IDC_LIBRARY_NAME));
            testkit::TypeText(thirtyOne);
        })
        .Then([&](user::ModalLoop& loop) { typed = WindowText(GetDlgItem(loop.Window(), IDC_LIBRARY_NAME)); })
        .SetControlText(IDC_LIBRARY_NAME, thirtyOne)
        .Click(IDOK)
        .AnswerMessageBox(IDOK)
        .Click(IDCANCEL);
    DLibNameDlg dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(typed, std::string(30, 'a'));
    EXPECT_EQ(testkit::UiLogOf(testkit::UiEventKind::MessageBox).size(), 1u);
    EXPECT_TRUE(script.Errors().empty());
}

} // namespace
