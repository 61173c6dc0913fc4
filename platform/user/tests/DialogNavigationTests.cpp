// Keyboard navigation in a modal dialog: Tab and Shift+Tab through tab stops, arrows within a
// group (checking automatic radio buttons, skipping disabled ones), and mnemonics.
#include <testkit/DialogTestKit.h>

#include <testkit/Input.h>
#include <testkit/ModalScript.h>

namespace {

using dialogtest::TemplateBuilder;
using testkit::Modifiers;

constexpr int kLabel = 200, kEdit = 100, kRadioA = 10, kRadioB = 11, kRadioC = 12, kCheck = 13;

// The check states when the dialog was cancelled.
struct FinalStates {
    UINT radioA = 0, radioB = 0, check = 0;
};
FinalStates g_final;

INT_PTR CALLBACK NavigationProc(HWND hDlg, UINT msg, WPARAM wParam, LPARAM)
{
    if (msg == WM_INITDIALOG)
        return TRUE;
    if (msg == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        g_final = { IsDlgButtonChecked(hDlg, kRadioA), IsDlgButtonChecked(hDlg, kRadioB),
            IsDlgButtonChecked(hDlg, kCheck) };
        EndDialog(hDlg, LOWORD(wParam));
        return TRUE;
    }
    return FALSE;
}

TEST(DialogNavigation, TabArrowsAndMnemonicsMoveTheFocus)
{
    usertest::ResetWindows();
    const HWND owner = dialogtest::CreateParent();
    TemplateBuilder t(WS_POPUP | WS_CAPTION, { 10, 10, 210, 130 }, "Navigation");
    t.Item(0x82, SS_LEFT, { 5, 5, 40, 15 }, kLabel, "&Name:")
        .Item(0x81, WS_TABSTOP | WS_GROUP | WS_BORDER, { 45, 5, 150, 17 }, kEdit, "")
        .Item(0x80, BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP, { 5, 25, 80, 35 }, kRadioA, "A")
        .Item(0x80, BS_AUTORADIOBUTTON, { 5, 40, 80, 50 }, kRadioB, "B")
        .Item(0x80, BS_AUTORADIOBUTTON | WS_DISABLED, { 5, 55, 80, 65 }, kRadioC, "C")
        .Item(0x80, BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP, { 5, 70, 80, 80 }, kCheck, "&Check")
        .Item(0x80, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, { 150, 90, 195, 104 }, IDOK, "OK")
        .Item(0x80, BS_PUSHBUTTON | WS_TABSTOP, { 150, 108, 195, 122 }, IDCANCEL, "Cancel");

    struct Move {
        int vk;
        Modifiers modifiers;
        int focusAfter;
    };
    const Move moves[] = {
        { VK_TAB, Modifiers::None, kRadioA }, { VK_DOWN, Modifiers::None, kRadioB }, // and checks B
        { VK_DOWN, Modifiers::None, kRadioA }, // C is disabled: the group wraps
        { VK_TAB, Modifiers::None, kCheck }, { VK_TAB, Modifiers::Shift, kRadioA },
        { 'N', Modifiers::Alt, kEdit }, // a label's mnemonic goes to the control after it
        { 'C', Modifiers::Alt, kCheck }, // and toggles the check box
        { VK_TAB, Modifiers::None, IDOK }, { VK_TAB, Modifiers::None, IDCANCEL },
        { VK_TAB, Modifiers::None, kEdit }, // round to the first tab stop
    };
    testkit::ModalScript script;
    int expected = kEdit;
    for (size_t i = 0; i <= std::size(moves); ++i) {
        script.Then([&, i](user::ModalLoop& loop) {
            SCOPED_TRACE(testing::Message() << "after move " << i);
            EXPECT_EQ(GetDlgCtrlID(GetFocus()), expected);
            if (i == std::size(moves)) {
                testkit::PressKey(VK_ESCAPE);
                return;
            }
            if (i == 2) {
                EXPECT_EQ(IsDlgButtonChecked(loop.Window(), kRadioB), static_cast<UINT>(BST_CHECKED));
            }
            expected = moves[i].focusAfter;
            testkit::PressKey(moves[i].vk, moves[i].modifiers);
        });
    }
    EXPECT_EQ(DialogBoxIndirectParamA(nullptr, t.Get(), owner, NavigationProc, 0), IDCANCEL);
    EXPECT_EQ(g_final.radioA, static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(g_final.radioB, static_cast<UINT>(BST_UNCHECKED));
    EXPECT_EQ(g_final.check, static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(script.PendingSteps(), 0u);
    EXPECT_TRUE(script.Errors().empty());
    usertest::ResetWindows();
}

} // namespace
