// Dialogs: data exchange both ways and its validation messages, and modal dialogs driven by
// test scripts through OK, Cancel, Enter, Escape and the default button.
#include "DialogTemplate.h"
#include "WindowFixtures.h"

#include <testkit/Input.h>
#include <testkit/ModalScript.h>
#include <testkit/Pump.h>

#include <functional>

namespace {

// The three radio ids must stay consecutive, 103 to 105, because CheckRadioButton is given them as
// a range from kRadioFirst to kRadioThird.
enum : WORD {
    kIntEdit = 100,
    kNameEdit,
    kCheck,
    kRadioFirst,
    kRadioSecond,
    kRadioThird,
    kCombo,
    kList,
    kRealEdit,
    kApply,
    kCountEdit,
};

class CSettingsDlg : public CDialog {
public:
    CSettingsDlg()
    {
        // Item order is also tab and group order. WS_GROUP on the first radio button opens a group
        // and WS_GROUP on the combo box ends it, so DDX_Radio counts just the three buttons
        // between.
        m_template.Item(0x81, ES_AUTOHSCROLL | WS_TABSTOP, 5, 5, 60, 12, kIntEdit)
            .Item(0x81, ES_AUTOHSCROLL | WS_TABSTOP, 5, 20, 60, 12, kNameEdit)
            .Item(0x80, BS_AUTOCHECKBOX | WS_TABSTOP, 5, 35, 60, 10, kCheck, "Check")
            .Item(0x80, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 5, 50, 60, 10, kRadioFirst, "One")
            .Item(0x80, BS_AUTORADIOBUTTON, 5, 60, 60, 10, kRadioSecond, "Two")
            .Item(0x80, BS_AUTORADIOBUTTON, 5, 70, 60, 10, kRadioThird, "Three")
            .Item(0x85, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_GROUP, 80, 5, 60, 60, kCombo)
            .Item(0x83, LBS_NOTIFY | WS_TABSTOP, 80, 25, 60, 40, kList)
            .Item(0x81, ES_AUTOHSCROLL | WS_TABSTOP, 80, 70, 60, 12, kRealEdit)
            .Item(0x81, ES_AUTOHSCROLL | WS_TABSTOP, 80, 85, 60, 12, kCountEdit)
            .Item(0x80, BS_DEFPUSHBUTTON | WS_TABSTOP, 5, 100, 40, 14, IDOK, "OK")
            .Item(0x80, BS_PUSHBUTTON | WS_TABSTOP, 50, 100, 40, 14, IDCANCEL, "Cancel")
            .Item(0x80, BS_PUSHBUTTON | WS_TABSTOP, 95, 100, 40, 14, kApply, "Apply");
        InitModalIndirect(m_template.Get());
    }

    const DLGTEMPLATE* Template() { return m_template.Get(); }

    // The lists must hold their strings before the base call, which runs DoDataExchange to fill
    // the controls. With empty lists there would be no "Green" to select and no entry at index 2.
    BOOL OnInitDialog() override
    {
        for (const char* name : { "Red", "Green", "Blue" }) {
            SendDlgItemMessage(kCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
            SendDlgItemMessage(kList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
        }
        if (m_applyIsDefault)
            SetDefID(kApply);
        return CDialog::OnInitDialog();
    }

    // Runs in both directions, with pDX telling which. Each DDV check follows the DDX call for the
    // same member, since it tests the value just read and a failure sends the focus to the control
    // last exchanged. A failed check leaves by an exception, so members further down keep their
    // old values while those above may already have changed.
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Text(pDX, kIntEdit, m_number);
        DDV_MinMaxInt(pDX, m_number, 1, 10);
        DDX_Text(pDX, kNameEdit, m_name);
        // When filling, this also limits the edit control to 5 characters. The limit binds typing,
        // not SetDlgItemText, so a test can still put in a longer text.
        DDV_MaxChars(pDX, m_name, 5);
        DDX_Check(pDX, kCheck, m_check);
        // The value is a zero-based place in the group: 2 checks kRadioThird, and 0 comes back for
        // kRadioFirst.
        DDX_Radio(pDX, kRadioFirst, m_radio);
        DDX_CBString(pDX, kCombo, m_colour);
        DDX_LBIndex(pDX, kList, m_listIndex);
        DDX_Text(pDX, kRealEdit, m_real);
        DDV_MinMaxDouble(pDX, m_real, 0.5, 2.5);
        DDX_Text(pDX, kCountEdit, m_count);
    }

    // Closes without UpdateData, so edits are not read back and DoModal returns kApply.
    void OnApply() { EndDialog(kApply); }

    // The starting values pass the checks in DoDataExchange (5 lies in 1 to 10, "abc" has 3 of 5
    // characters, 1.5 lies in 0.5 to 2.5), so a test that spoils one control gets the message for
    // that control.
    int m_number = 5;
    CString m_name = "abc";
    int m_check = 1;
    int m_radio = 2;
    CString m_colour = "Green";
    int m_listIndex = 2;
    double m_real = 1.5;
    UINT m_count = 3;
    BOOL m_applyIsDefault = FALSE;

    DECLARE_MESSAGE_MAP()

private:
    TestTemplate m_template { WS_POPUP | WS_CAPTION | DS_MODALFRAME, 160, 120, "Settings" };
};

BEGIN_MESSAGE_MAP(CSettingsDlg, CDialog)
    ON_BN_CLICKED(kApply, OnApply)
END_MESSAGE_MAP()

CString ItemText(const CWnd& dlg, int nID)
{
    CString text;
    dlg.GetDlgItemText(nID, text);
    return text;
}

LRESULT ItemMessage(const CWnd& dlg, int nID, UINT message)
{
    return dlg.SendDlgItemMessage(nID, message);
}

// Answers the next message box with OK and keeps its text.
testkit::ModalStep CaptureMessageBox(std::string& text)
{
    // Holds the string by reference, so the string must outlive the script that runs this step.
    return [&text](user::ModalLoop& loop) {
        text = loop.Text();
        loop.End(IDOK);
    };
}

} // namespace

TEST(DialogExchange, FillsTheControlsAndReadsThemBack)
{
    CSettingsDlg dlg;
    ASSERT_TRUE(dlg.CreateIndirect(dlg.Template()));
    EXPECT_EQ(CWnd::FromHandlePermanent(dlg.m_hWnd), &dlg);
    EXPECT_EQ(ItemText(dlg, kIntEdit), "5");
    EXPECT_EQ(ItemText(dlg, kNameEdit), "abc");
    EXPECT_EQ(ItemMessage(dlg, kNameEdit, EM_GETLIMITTEXT), 5);
    EXPECT_EQ(ItemMessage(dlg, kCheck, BM_GETCHECK), BST_CHECKED);
    EXPECT_EQ(ItemMessage(dlg, kRadioThird, BM_GETCHECK), BST_CHECKED);
    EXPECT_EQ(ItemMessage(dlg, kRadioFirst, BM_GETCHECK), BST_UNCHECKED);
    EXPECT_EQ(ItemMessage(dlg, kCombo, CB_GETCURSEL), 1);
    EXPECT_EQ(ItemMessage(dlg, kList, LB_GETCURSEL), 2);
    EXPECT_EQ(ItemText(dlg, kRealEdit), "1.5");
    EXPECT_EQ(ItemText(dlg, kCountEdit), "3");

    // Blanks round a number are accepted: " 8 " reads as 8.
    dlg.SetDlgItemText(kIntEdit, " 8 ");
    dlg.SetDlgItemText(kNameEdit, "xy");
    dlg.CheckDlgButton(kCheck, BST_UNCHECKED);
    dlg.CheckRadioButton(kRadioFirst, kRadioThird, kRadioFirst);
    dlg.SendDlgItemMessage(kCombo, CB_SETCURSEL, 2);
    dlg.SendDlgItemMessage(kList, LB_SETCURSEL, 0);
    dlg.SetDlgItemText(kRealEdit, "2.25");
    // Above the largest int, 2147483647, but within a 32-bit UINT, so reading it through a signed
    // type would fail here.
    dlg.SetDlgItemText(kCountEdit, "4000000000");
    ASSERT_TRUE(dlg.UpdateData(TRUE));
    EXPECT_EQ(dlg.m_number, 8);
    EXPECT_EQ(dlg.m_name, "xy");
    EXPECT_EQ(dlg.m_check, 0);
    EXPECT_EQ(dlg.m_radio, 0);
    EXPECT_EQ(dlg.m_colour, "Blue");
    EXPECT_EQ(dlg.m_listIndex, 0);
    EXPECT_DOUBLE_EQ(dlg.m_real, 2.25);
    EXPECT_EQ(dlg.m_count, 4000000000u);
    EXPECT_TRUE(dlg.DestroyWindow());
    EXPECT_EQ(dlg.m_hWnd, nullptr);
}

TEST(DialogExchange, FailedValidationTellsTheUserAndKeepsTheFocus)
{
    // Overflow is reported as a wrong format, not as a range error: 99999999999 does not fit an
    // int, nor 4294967296 a 32-bit UINT. 50 does fit, and so reaches the range check.
    const struct {
        WORD control;
        const char* text;
        const char* message;
    } cases[] = {
        { kIntEdit, "abc", "Please enter an integer." },
        { kIntEdit, "3x", "Please enter an integer." },
        { kIntEdit, "99999999999", "Please enter an integer." },
        { kIntEdit, "50", "Please enter an integer between 1 and 10." },
        { kNameEdit, "toolong", "Please enter no more than 5 characters." },
        { kRealEdit, "2.6", "Please enter a number between 0.5 and 2.5." },
        { kRealEdit, "", "Please enter a number." },
        { kCountEdit, "-1", "Please enter a positive integer." },
        { kCountEdit, "4294967296", "Please enter a positive integer." },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        CSettingsDlg dlg;
        ASSERT_TRUE(dlg.CreateIndirect(dlg.Template()));
        dlg.SetDlgItemText(c.control, c.text);
        std::string shown;
        testkit::ModalScript script;
        // The message box runs its modal loop inside UpdateData, so its answer has to be queued
        // beforehand.
        script.Then(CaptureMessageBox(shown));
        EXPECT_FALSE(dlg.UpdateData(TRUE));
        EXPECT_EQ(shown, c.message);
        EXPECT_EQ(::GetFocus(), ::GetDlgItem(dlg.m_hWnd, c.control));
        dlg.DestroyWindow();
    }
}

TEST(DialogModal, ScriptsEndTheDialogThroughItsButtonsAndKeys)
{
    auto press = [](int vk) { return [vk](user::ModalLoop&) { testkit::PressKey(vk); }; };
    const struct {
        const char* name;
        BOOL applyIsDefault;
        std::function<void(testkit::ModalScript&)> steps;
        INT_PTR result;
        // The value of m_number afterwards: the typed number if the controls were read back, or
        // the starting 5 if they were not.
        int number;
    } cases[] = {
        { "OK", FALSE, [](testkit::ModalScript& s) { s.SetControlText(kIntEdit, "7").Click(IDOK); }, IDOK,
            7 },
        { "Cancel", FALSE, [](testkit::ModalScript& s) { s.SetControlText(kIntEdit, "7").Click(IDCANCEL); },
            IDCANCEL, 5 },
        { "Escape", FALSE,
            [&](testkit::ModalScript& s) { s.SetControlText(kIntEdit, "7").Then(press(VK_ESCAPE)); },
            IDCANCEL, 5 },
        { "Enter", FALSE,
            [&](testkit::ModalScript& s) { s.SetControlText(kIntEdit, "9").Then(press(VK_RETURN)); }, IDOK,
            9 },
        { "Enter on a new default", TRUE, [&](testkit::ModalScript& s) { s.Then(press(VK_RETURN)); }, kApply,
            5 },
        { "unscripted", FALSE, [](testkit::ModalScript&) {}, IDCANCEL, 5 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CSettingsDlg dlg;
        dlg.m_applyIsDefault = c.applyIsDefault;
        testkit::ModalScript script;
        c.steps(script);
        // DoModal returns only when the dialog has ended, so the flag and the steps must be set by
        // now. With no steps at all the dialog ends as cancelled.
        EXPECT_EQ(dlg.DoModal(), c.result);
        EXPECT_EQ(dlg.m_number, c.number);
        EXPECT_EQ(dlg.m_hWnd, nullptr);
        EXPECT_TRUE(script.Errors().empty());
    }
}

TEST(DialogModal, OkStaysOnAFailedFieldUntilItIsMended)
{
    CSettingsDlg dlg;
    std::string shown;
    testkit::ModalScript script;
    // The first OK reads 50, fails the check and opens the box, which the captured step answers.
    // The dialog is still running then, so the steps queued below set 4 and press OK again, all
    // within one DoModal call.
    script.SetControlText(kIntEdit, "50").Click(IDOK).Then(CaptureMessageBox(shown));
    script.SetControlText(kIntEdit, "4").Click(IDOK);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(shown, "Please enter an integer between 1 and 10.");
    EXPECT_EQ(dlg.m_number, 4);
}

TEST(DialogModal, MissingTemplateFailsWithoutRunning)
{
    CDialog dlg(0x7FF0);
    // A dialog that cannot be created gives -1, which no button id used here can be mistaken for.
    EXPECT_EQ(dlg.DoModal(), -1);
    EXPECT_EQ(dlg.m_hWnd, nullptr);
}

namespace {

// A child dialog whose own message map handles its button. It never calls InitModalIndirect, so it
// is made with CreateIndirect and not with DoModal.
class CPage : public CDialog {
public:
    CPage() { m_template.Item(0x80, BS_PUSHBUTTON | WS_TABSTOP, 5, 5, 40, 14, kApply, "Apply"); }
    const DLGTEMPLATE* Template() { return m_template.Get(); }
    void OnApply() { ++applied; }
    int applied = 0;
    DECLARE_MESSAGE_MAP()

private:
    TestTemplate m_template { WS_CHILD | DS_CONTROL, 100, 60, "" };
};

BEGIN_MESSAGE_MAP(CPage, CDialog)
    ON_BN_CLICKED(kApply, OnApply)
END_MESSAGE_MAP()

} // namespace

TEST(DialogPage, ChildPagesLiveInTheirParentAndHandleTheirControls)
{
    CWnd sheet;
    ASSERT_TRUE(sheet.CreateEx(0, nullptr, "Sheet", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr));
    CPage page;
    ASSERT_TRUE(page.CreateIndirect(page.Template(), &sheet));
    EXPECT_TRUE(page.GetStyle() & WS_CHILD);
    EXPECT_EQ(page.GetParent(), &sheet);
    HWND hApply = ::GetDlgItem(page.m_hWnd, kApply);
    // The message a button sends its parent on a click: id in the low word, notification code in
    // the high word, and the button's handle in lParam.
    page.SendMessage(WM_COMMAND, MAKEWPARAM(kApply, BN_CLICKED), reinterpret_cast<LPARAM>(hApply));
    EXPECT_EQ(page.applied, 1);
    sheet.DestroyWindow(); // takes the page with it
    EXPECT_EQ(page.m_hWnd, nullptr);
}
