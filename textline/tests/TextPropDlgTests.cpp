// The property dialog driven as a user drives it: the page it opens on, values refused with
// their messages, OK handing the edits to the line, Cancel leaving it alone, the preview
// following each change, and the Text and Font pages.
#include "TextPropDlgSupport.h"

#include <cstring>

namespace {

using namespace tlinetest;

// Runs DTextPropDlg modally from a script and checks the dialog's working line, its preview and
// the caller's DTLine. A test hands Run a line, a first page and a lambda that queues steps: Then
// for code inside the modal loop, AnswerMessageBox for an expected message, Click for the button
// that ends the run. Order matters: an answer has to follow the step that raises its message, and
// a script needs a closing click at its end. During a step GetLine gives the edits so far; once
// Run has returned, the DTLine itself shows what was kept.
constexpr int kPages = DTextPropDlg::PageCount;

TEST_F(TextPropDlgTest, OpensOnTheGivenPageWithItsControlFocused)
{
    // Indexed by page number, so the order here must follow the page constants. If PageCount
    // grows, the missing entries are filled with 0 without a compile error, and the focus check
    // for the new page looks for control 0.
    const int focused[kPages]
        = { IDC_TLINE_TEXT, IDC_TLINE_FONTS, IDC_TLINE_COLOR_SETS, IDC_TLINE_BASIC_EFFECTS };
    for (int first = 0; first < kPages; ++first) {
        SCOPED_TRACE(first);
        DTLine line("Abc");
        Run(line, first, [&](testkit::ModalScript& s, DTextPropDlg& dialog) {
            s.Then([&, first](user::ModalLoop& loop) {
                EXPECT_EQ(SendDlgItemMessageA(loop.Window(), IDC_TLINE_TAB, TCM_GETCURSEL, 0, 0), first);
                // Visibility is compared for every page, so a second page left showing fails as
                // surely as the right one missing. IsWindowVisible returns a BOOL, which is made a
                // bool before it is compared with one.
                for (int page = 0; page < kPages; ++page)
                    EXPECT_EQ(IsWindowVisible(dialog.GetPage(page)->m_hWnd) != FALSE, page == first) << page;
                EXPECT_EQ(GetFocus(), Item(dialog, first, focused[first]));
                EXPECT_FALSE(PreviewPixels(loop.Window()).empty());
            });
            s.Click(IDCANCEL);
        });
    }
}

// A value the page refuses is named in a message; the page keeps the user (the tab does not
// change, OK does not close) until Cancel, which leaves the line as it was.
TEST_F(TextPropDlgTest, RefusedValuesKeepThePageAndOkAndLeaveTheLineAlone)
{
    // Limits are tried from outside: -1, 101 and a text of 129 characters each lie one past what
    // the message allows, while 150 and -250 lie well past. "five" takes the other message, for
    // input that is no integer at all.
    const struct {
        int page;
        int control;
        std::string typed;
        const char* message;
    } cases[] = {
        { DTextPropDlg::PageText, IDC_TLINE_SPACING, "150", "Please enter an integer between 0 and 100." },
        { DTextPropDlg::PageText, IDC_TLINE_SPACING, "-1", "Please enter an integer between 0 and 100." },
        { DTextPropDlg::PageText, IDC_TLINE_SPACING, "five", "Please enter an integer." },
        { DTextPropDlg::PageText, IDC_TLINE_TEXT, std::string(129, 'x'),
            "Please enter no more than 128 characters." },
        { DTextPropDlg::PageEffect, IDC_TLINE_HORIZONTAL_PERCENT, "101",
            "Please enter an integer between -100 and 100." },
        { DTextPropDlg::PageEffect, IDC_TLINE_VERTICAL_PERCENT, "-250",
            "Please enter an integer between -100 and 100." },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // The check after the run expects exactly three messages, so every case starts with an
        // empty log.
        testkit::ClearUiLog();
        DTLine line("Abc");
        line.m_effect = { 41, { 1, 0, 0, 0 }, 50, 50, 0, 0 }; // both percentages in use
        line.EffectDef();
        // Copied after EffectDef, so that whatever that call changes in the line counts as the
        // starting state and not as an edit made by the dialog.
        const DTLine before(&line);
        const INT_PTR result = Run(line, c.page, [&](testkit::ModalScript& s, DTextPropDlg& dialog) {
            s.Then(
                [&](user::ModalLoop&) { SetWindowTextA(Item(dialog, c.page, c.control), c.typed.c_str()); });
            s.AnswerMessageBox(IDOK);
            s.Then([&](user::ModalLoop& loop) {
                // The next page, wrapping from the last to the first, so that the click asks for a
                // page other than the one holding the refused value.
                ClickTab(GetDlgItem(loop.Window(), IDC_TLINE_TAB), (c.page + 1) % kPages);
            });
            s.AnswerMessageBox(IDOK);
            s.Then([&](user::ModalLoop& loop) {
                EXPECT_EQ(SendDlgItemMessageA(loop.Window(), IDC_TLINE_TAB, TCM_GETCURSEL, 0, 0), c.page);
                EXPECT_TRUE(IsWindowVisible(dialog.GetPage(c.page)->m_hWnd));
                // Nothing refused reached the working line either.
                const DTLine& edited = dialog.GetLine();
                // All four fields are checked in every case, so a refused value that lands in the
                // wrong field is caught too.
                EXPECT_EQ(std::string(edited.m_strText), "Abc");
                EXPECT_EQ(edited.m_nSpacing, before.m_nSpacing);
                EXPECT_EQ(edited.m_effect.nParam1, 50);
                EXPECT_EQ(edited.m_effect.nParam2, 50);
            });
            s.Click(IDOK);
            s.AnswerMessageBox(IDOK);
            // The dialog is still up after OK was clicked and its message answered, which is what
            // refusing OK means here; the Cancel that follows is what ends the run.
            s.Then([](user::ModalLoop& loop) { EXPECT_TRUE(IsWindowVisible(loop.Window())); });
            s.Click(IDCANCEL);
        });
        EXPECT_EQ(result, IDCANCEL);
        // The same message comes three times: when the value is typed, when another tab is clicked
        // and when OK is clicked. Cancel must add no fourth.
        EXPECT_EQ(MessageBoxTexts(), std::vector<std::string>(3, c.message));
        EXPECT_EQ(line.Compare(&before), 0u);
    }
}

// The same edits on every page, ended with OK and with Cancel.
TEST_F(TextPropDlgTest, OkHandsTheEditsToTheLineAndCancelLeavesItAsItWas)
{
    // Queues the edits but no closing click, so that both runs below make the same changes and
    // differ in the button alone.
    const auto edit = [](testkit::ModalScript& s, DTextPropDlg& dialog) {
        s.Then([&dialog](user::ModalLoop& loop) {
            SetWindowTextA(Item(dialog, DTextPropDlg::PageText, IDC_TLINE_TEXT), "Hello");
            SetWindowTextA(Item(dialog, DTextPropDlg::PageText, IDC_TLINE_SPACING), "20");
            // BM_SETCHECK changes just the button it is sent to and sends its parent no
            // BN_CLICKED. The opposite button is therefore cleared by hand, and the page is
            // notified only once both show their final state.
            SendMessageA(
                Item(dialog, DTextPropDlg::PageText, IDC_TLINE_VERTICAL), BM_SETCHECK, BST_CHECKED, 0);
            SendMessageA(
                Item(dialog, DTextPropDlg::PageText, IDC_TLINE_HORIZONTAL), BM_SETCHECK, BST_UNCHECKED, 0);
            Notify(Item(dialog, DTextPropDlg::PageText, IDC_TLINE_VERTICAL), BN_CLICKED);
            Notify(Item(dialog, DTextPropDlg::PageText, IDC_TLINE_BOTTOM), BN_CLICKED);
            // Leaving the page in mid-run means that the text page's edits have to survive the
            // change of page as well as OK.
            ClickTab(GetDlgItem(loop.Window(), IDC_TLINE_TAB), DTextPropDlg::PageEffect);
        });
        s.Then([&dialog](user::ModalLoop&) {
            PickListEntry(Item(dialog, DTextPropDlg::PageEffect, IDC_TLINE_BASIC_EFFECTS), "Slant Left");
            // Typed after the effect is picked. -30 is within -100 to 100, so no message is due,
            // and it is expected in nParam1 after OK.
            SetWindowTextA(Item(dialog, DTextPropDlg::PageEffect, IDC_TLINE_HORIZONTAL_PERCENT), "-30");
        });
    };

    DTLine line("Abc");
    const DTLine before(&line);
    // Cancel runs first on the same object: the OK run can then start from the unchanged line, and
    // its results can come from its own edits alone.
    EXPECT_EQ(Run(line, DTextPropDlg::PageText,
                  [&](testkit::ModalScript& s, DTextPropDlg& dialog) {
                      edit(s, dialog);
                      s.Click(IDCANCEL);
                  }),
        IDCANCEL);
    EXPECT_EQ(line.Compare(&before), 0u);
    EXPECT_EQ(std::string(line.m_strText), "Abc");

    EXPECT_EQ(Run(line, DTextPropDlg::PageText,
                  [&](testkit::ModalScript& s, DTextPropDlg& dialog) {
                      edit(s, dialog);
                      s.Click(IDOK);
                  }),
        IDOK);
    EXPECT_EQ(std::string(line.m_strText), "Hello");
    EXPECT_EQ(line.m_nSpacing, 20);
    EXPECT_EQ(line.m_bVertical, 1);
    EXPECT_EQ(line.GetAlignVer(), TLA_BOTTOM);
    EXPECT_EQ(line.m_effect.nEffect, 44);
    EXPECT_EQ(line.m_effect.nParam1, -30);
    EXPECT_EQ(line.m_effect.nParam4, 1); // derived for the slant
    EXPECT_TRUE(MessageBoxTexts().empty());
}

TEST_F(TextPropDlgTest, ThePreviewFollowsEachChange)
{
    using Action = std::function<void(DTextPropDlg&)>;
    // Each entry makes one change on its page and runs in a dialog of its own, so a preview that
    // misses one kind of change is not hidden by another. The name goes into the trace of a
    // failure.
    const struct {
        const char* change;
        int page;
        Action act;
    } cases[] = {
        { "text", DTextPropDlg::PageText,
            [](DTextPropDlg& d) { SetWindowTextA(Item(d, DTextPropDlg::PageText, IDC_TLINE_TEXT), "Xyz"); } },
        { "spacing", DTextPropDlg::PageText,
            [](DTextPropDlg& d) {
                SetWindowTextA(Item(d, DTextPropDlg::PageText, IDC_TLINE_SPACING), "90");
            } },
        { "alignment", DTextPropDlg::PageText,
            [](DTextPropDlg& d) { Notify(Item(d, DTextPropDlg::PageText, IDC_TLINE_TOP), BN_CLICKED); } },
        { "font", DTextPropDlg::PageFont,
            [](DTextPropDlg& d) {
                const HWND list = Item(d, DTextPropDlg::PageFont, IDC_TLINE_FONTS);
                // Picks an entry other than the current one: 1 when entry 0 is selected, otherwise
                // 0, which also covers LB_ERR when nothing is selected. LB_SETCURSEL sends no
                // LBN_SELCHANGE, so the notification is sent separately.
                SendMessageA(list, LB_SETCURSEL, SendMessageA(list, LB_GETCURSEL, 0, 0) == 0 ? 1 : 0, 0);
                Notify(list, LBN_SELCHANGE);
            } },
        { "colour", DTextPropDlg::PageColors,
            [](DTextPropDlg& d) {
                const HWND page = d.GetPage(DTextPropDlg::PageColors)->m_hWnd;
                ClickTab(GetDlgItem(page, IDC_TLINE_PLANES), 1);
                ClickTab(GetDlgItem(page, IDC_TLINE_SIDES), 1);
                // A COLORREF holds red in its lowest byte, so 0x0000FF is red. The message carries
                // the address of this local, which is valid because SendMessageA returns only
                // after the page has handled it.
                const DColorItem red(0x0000FF, 1);
                SendMessageA(page, WM_CHOOSECOLOR, red.m_crColor, reinterpret_cast<LPARAM>(&red));
            } },
        { "effect", DTextPropDlg::PageEffect,
            [](DTextPropDlg& d) {
                PickListEntry(Item(d, DTextPropDlg::PageEffect, IDC_TLINE_BASIC_EFFECTS), "Rotate Right");
            } },
        { "percentage", DTextPropDlg::PageEffect,
            [](DTextPropDlg& d) {
                PickListEntry(Item(d, DTextPropDlg::PageEffect, IDC_TLINE_BASIC_EFFECTS), "Slant Right");
                // Picking the slant alters the preview by itself, so the caller's before and after
                // comparison would pass without the percentage. This second picture, taken after
                // the pick, tests the percentage alone.
                const std::vector<uint32_t> slanted = PreviewPixels(d.m_hWnd);
                SetWindowTextA(Item(d, DTextPropDlg::PageEffect, IDC_TLINE_HORIZONTAL_PERCENT), "-90");
                EXPECT_NE(PreviewPixels(d.m_hWnd), slanted);
            } },
        { "bold border", DTextPropDlg::PageEffect,
            [](DTextPropDlg& d) {
                const HWND bold = Item(d, DTextPropDlg::PageEffect, IDC_TLINE_BOLD_BORDER);
                SendMessageA(bold, BM_SETCHECK, BST_CHECKED, 0);
                Notify(bold, BN_CLICKED);
            } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        DTLine line("Abc");
        Run(line, c.page, [&](testkit::ModalScript& s, DTextPropDlg& dialog) {
            s.Then([&](user::ModalLoop& loop) {
                const std::vector<uint32_t> before = PreviewPixels(loop.Window());
                // With an empty first picture, the comparison below would pass as soon as anything
                // was drawn. A failed ASSERT leaves just this step's lambda.
                ASSERT_FALSE(before.empty());
                c.act(dialog);
                EXPECT_NE(PreviewPixels(loop.Window()), before);
            });
            s.Click(IDCANCEL);
        });
        EXPECT_TRUE(MessageBoxTexts().empty());
    }
}

// Without a text there is nothing to preview: the static shows no picture, and emptying the
// text keeps the last one.
TEST_F(TextPropDlgTest, AnEmptyTextKeepsThePreviewItHad)
{
    DTLine empty;
    Run(empty, DTextPropDlg::PageText, [&](testkit::ModalScript& s, DTextPropDlg& dialog) {
        s.Then([&](user::ModalLoop& loop) {
            EXPECT_TRUE(PreviewPixels(loop.Window()).empty());
            SetWindowTextA(Item(dialog, DTextPropDlg::PageText, IDC_TLINE_TEXT), "Q");
            const std::vector<uint32_t> shown = PreviewPixels(loop.Window());
            // Makes the last comparison mean something: two empty pictures would be equal as well.
            EXPECT_FALSE(shown.empty());
            SetWindowTextA(Item(dialog, DTextPropDlg::PageText, IDC_TLINE_TEXT), "");
            EXPECT_EQ(PreviewPixels(loop.Window()), shown);
        });
        s.Click(IDCANCEL);
    });
}

// The alignment radios: a side keeps the centre bit of its own direction and gives the other
// direction its centre when it had none; Justify clears both.
TEST_F(TextPropDlgTest, AlignmentRadiosSetTheLinesBits)
{
    // From 0x21 a side adds one bit: Left gives 0x21 | 0x02 = 0x23 and Bottom gives 0x21 | 0x10 =
    // 0x31. From 0, Right gives 0x24, so 0x20 comes in although the start lacked it.
    const struct {
        UINT start;
        int clicked;
        UINT want;
    } cases[] = {
        { 0, IDC_TLINE_TOP, 0x29 }, // justified: the horizontal centre comes with it
        { 0, IDC_TLINE_RIGHT, 0x24 },
        { 0x21, IDC_TLINE_LEFT, 0x23 },
        { 0x21, IDC_TLINE_BOTTOM, 0x31 },
        { 0x0A, IDC_TLINE_JUSTIFY, 0 },
    };
    for (const auto& c : cases) {
        // The start value is printed in decimal, so 0x21 appears as 33 in a failure.
        SCOPED_TRACE(testing::Message() << c.start << " " << c.clicked);
        DTLine line("Abc");
        line.SetAlign(c.start);
        Run(line, DTextPropDlg::PageText, [&](testkit::ModalScript& s, DTextPropDlg& dialog) {
            s.Then([&](user::ModalLoop&) {
                const HWND radio = Item(dialog, DTextPropDlg::PageText, c.clicked);
                ClickOn(radio);
                EXPECT_EQ(SendMessageA(radio, BM_GETCHECK, 0, 0), BST_CHECKED);
                // Checked on the working line right after the click, and again on the caller's
                // line after OK, which tells a wrong radio handler from a wrong hand-over.
                EXPECT_EQ(dialog.GetLine().GetAlign(), c.want);
            });
            s.Click(IDOK);
        });
        EXPECT_EQ(line.GetAlign(), c.want);
    }
}

// The 1 passed as Run's last argument is what locks the text; the other tests leave that argument
// out. The spacing is edited in the same run to show that OK still hands over the other fields.
TEST_F(TextPropDlgTest, ALockedTextCannotBeEditedButTheRestCan)
{
    DTLine line("Abc");
    const INT_PTR result = Run(
        line, DTextPropDlg::PageText,
        [&](testkit::ModalScript& s, DTextPropDlg& dialog) {
            s.Then([&](user::ModalLoop&) {
                EXPECT_FALSE(IsWindowEnabled(Item(dialog, DTextPropDlg::PageText, IDC_TLINE_TEXT)));
                Notify(Item(dialog, DTextPropDlg::PageText, IDC_TLINE_SPACING_DEFAULT), BN_CLICKED);
                SetWindowTextA(Item(dialog, DTextPropDlg::PageText, IDC_TLINE_SPACING), "33");
            });
            s.Click(IDOK);
        },
        1);
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(std::string(line.m_strText), "Abc");
    EXPECT_EQ(line.m_nSpacing, 33);
}

// The list holds TrueType families by face name. A face the list lacks selects nothing and the
// font stays until the user picks one, which brings its whole LOGFONT.
TEST_F(TextPropDlgTest, TheFontPageSelectsTheLinesFaceAndTakesThePickedOne)
{
    DTLine line("Abc");
    std::strcpy(line.m_lf.lfFaceName, "No Such Face");
    // Bold on purpose: the picked font is expected to end with FW_NORMAL, so a page that copied
    // the face name alone would leave FW_BOLD and fail.
    line.m_lf.lfWeight = FW_BOLD;
    std::string picked;
    Run(line, DTextPropDlg::PageFont, [&](testkit::ModalScript& s, DTextPropDlg& dialog) {
        s.Then([&](user::ModalLoop& loop) {
            const HWND list = Item(dialog, DTextPropDlg::PageFont, IDC_TLINE_FONTS);
            // Entry 1 is picked further down, so the list needs at least two.
            ASSERT_GT(SendMessageA(list, LB_GETCOUNT, 0, 0), 1);
            EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), LB_ERR);
            ClickTab(GetDlgItem(loop.Window(), IDC_TLINE_TAB), DTextPropDlg::PageText); // saves the page
            // Saving a page whose list has no selection must not blank or replace the face.
            EXPECT_STREQ(dialog.GetLine().m_lf.lfFaceName, "No Such Face");
            ClickTab(GetDlgItem(loop.Window(), IDC_TLINE_TAB), DTextPropDlg::PageFont);
            SendMessageA(list, LB_SETCURSEL, 1, 0);
            Notify(list, LBN_SELCHANGE);
            // Read while the dialog is still open, since the list box goes away with it.
            picked = SelectedEntry(list);
        });
        s.Click(IDOK);
    });
    EXPECT_EQ(std::string(line.m_lf.lfFaceName), picked);
    EXPECT_EQ(line.m_lf.lfWeight, FW_NORMAL);

    // Opened again on the picked face, the list selects it.
    Run(line, DTextPropDlg::PageFont, [&](testkit::ModalScript& s, DTextPropDlg& dialog) {
        s.Then([&](user::ModalLoop&) {
            // Compared by name, not by index, so the check does not depend on the list being
            // filled in the same order twice.
            EXPECT_EQ(SelectedEntry(Item(dialog, DTextPropDlg::PageFont, IDC_TLINE_FONTS)), picked);
        });
        s.Click(IDCANCEL);
    });
}

} // namespace
