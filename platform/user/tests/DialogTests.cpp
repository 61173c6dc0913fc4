// Dialogs: templates in both forms, modal loops driven by scripts (Enter, Escape, the default
// button, nested dialogs), focus at WM_INITDIALOG, dialog units and the item calls.
#include <testkit/DialogTestKit.h>

#include <pravane/gdi/Guards.h>
#include <pravane/gdi/Rects.h>
#include <testkit/Input.h>
#include <testkit/ModalScript.h>

#include <algorithm>
#include <climits>

namespace {

using dialogtest::TemplateBuilder;

constexpr int kEdit = 100;
constexpr int kOther = 3;

struct DialogRecord {
    std::vector<int> commands;
    BOOL initAnswer = TRUE;
    HWND initFocusParam = nullptr;
};
DialogRecord g_dialog;

// Ends the dialog with the id of any push button clicked or chosen by Enter or Escape.
INT_PTR CALLBACK TestDialogProc(HWND hDlg, UINT msg, WPARAM wParam, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        g_dialog.initFocusParam = reinterpret_cast<HWND>(wParam);
        if (!g_dialog.initAnswer)
            SetFocus(GetDlgItem(hDlg, IDCANCEL));
        return g_dialog.initAnswer;
    case WM_COMMAND:
        if (HIWORD(wParam) != BN_CLICKED)
            return FALSE;
        g_dialog.commands.push_back(LOWORD(wParam));
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL || LOWORD(wParam) == kOther)
            EndDialog(hDlg, LOWORD(wParam));
        return TRUE;
    }
    return FALSE;
}

// An edit, then OK (default), Cancel and a third push button.
TemplateBuilder SampleTemplate(TemplateBuilder::Form form = TemplateBuilder::Form::Standard)
{
    TemplateBuilder t(
        WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, { 20, 20, 220, 100 }, "Sample", form);
    t.Item(0x81, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, { 10, 10, 120, 24 }, kEdit, "text")
        .Item(0x80, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, { 140, 10, 190, 24 }, IDOK, "OK")
        .Item(0x80, BS_PUSHBUTTON | WS_TABSTOP, { 140, 30, 190, 44 }, IDCANCEL, "Cancel")
        .Item(0x80, BS_PUSHBUTTON | WS_TABSTOP, { 140, 50, 190, 64 }, kOther, "&Other");
    return t;
}

class Dialog : public testing::Test {
protected:
    void SetUp() override
    {
        usertest::ResetWindows();
        g_dialog = DialogRecord {};
        m_owner = dialogtest::CreateParent();
    }
    void TearDown() override { usertest::ResetWindows(); }

    INT_PTR RunModal(const DLGTEMPLATE* t)
    {
        return DialogBoxIndirectParamA(nullptr, t, m_owner, TestDialogProc, 0);
    }

    HWND m_owner = nullptr;
};

testkit::ModalStep Press(int vk, testkit::Modifiers mods = testkit::Modifiers::None)
{
    return [vk, mods](user::ModalLoop&) { testkit::PressKey(vk, mods); };
}

TEST_F(Dialog, EnterEscapeAndTheDefaultButtonEndModalDialogs)
{
    TemplateBuilder t = SampleTemplate();
    struct Case {
        const char* what;
        std::vector<testkit::ModalStep> steps;
        INT_PTR want;
    };
    const auto setDefault
        = [](user::ModalLoop& loop) { SendMessageA(loop.Window(), DM_SETDEFID, kOther, 0); };
    const auto focusCancel = [](user::ModalLoop& loop) {
        SendMessageA(loop.Window(), WM_NEXTDLGCTL,
            reinterpret_cast<WPARAM>(GetDlgItem(loop.Window(), IDCANCEL)), TRUE);
    };
    Case cases[] = {
        { "Enter presses the template's default button", { Press(VK_RETURN) }, IDOK },
        { "Escape cancels", { Press(VK_ESCAPE) }, IDCANCEL },
        { "DM_SETDEFID moves the default", { setDefault, Press(VK_RETURN) }, kOther },
        { "Enter on a focused push button presses it", { focusCancel, Press(VK_RETURN) }, IDCANCEL },
        { "the mnemonic of a push button presses it", { Press('O', testkit::Modifiers::Alt) }, kOther },
        { "unscripted, a dialog is cancelled", {}, IDCANCEL },
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        testkit::ModalScript script;
        bool ownerDisabled = false;
        script.Then([&](user::ModalLoop& loop) {
            ownerDisabled = !IsWindowEnabled(m_owner);
            EXPECT_EQ(loop.Kind(), user::ModalKind::Dialog);
            EXPECT_EQ(loop.Caption(), "Sample");
            EXPECT_EQ(GetFocus(), GetDlgItem(loop.Window(), kEdit));
        });
        for (auto& step : c.steps)
            script.Then(std::move(step));
        EXPECT_EQ(RunModal(t.Get()), c.want);
        EXPECT_TRUE(ownerDisabled);
        EXPECT_TRUE(IsWindowEnabled(m_owner));
        EXPECT_TRUE(script.Errors().empty());
    }
}

TEST_F(Dialog, DefaultButtonFollowsTheFocusAndComesBack)
{
    TemplateBuilder t = SampleTemplate();
    const HWND hDlg = CreateDialogIndirectParamA(nullptr, t.Get(), m_owner, TestDialogProc, 0);
    ASSERT_NE(hDlg, nullptr);
    const auto styleOf
        = [&](int id) { return GetWindowLongA(GetDlgItem(hDlg, id), GWL_STYLE) & BS_TYPEMASK; };
    EXPECT_EQ(SendMessageA(hDlg, DM_GETDEFID, 0, 0), MAKELONG(IDOK, DC_HASDEFID));
    SendMessageA(hDlg, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(hDlg, IDCANCEL)), TRUE);
    EXPECT_EQ(styleOf(IDCANCEL), BS_DEFPUSHBUTTON);
    EXPECT_EQ(styleOf(IDOK), BS_PUSHBUTTON);
    SendMessageA(hDlg, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(hDlg, kEdit)), TRUE);
    EXPECT_EQ(styleOf(IDCANCEL), BS_PUSHBUTTON);
    EXPECT_EQ(styleOf(IDOK), BS_DEFPUSHBUTTON);
    SendMessageA(hDlg, DM_SETDEFID, kOther, 0);
    EXPECT_EQ(styleOf(kOther), BS_DEFPUSHBUTTON);
    EXPECT_EQ(styleOf(IDOK), BS_PUSHBUTTON);
    EXPECT_EQ(LOWORD(SendMessageA(hDlg, DM_GETDEFID, 0, 0)), kOther);
}

TEST_F(Dialog, NestedModalDialogsEachTakeTheirOwnSteps)
{
    TemplateBuilder outer = SampleTemplate();
    TemplateBuilder inner = SampleTemplate(TemplateBuilder::Form::Extended);
    INT_PTR innerResult = 0;
    HWND outerDialog = nullptr;
    testkit::ModalScript script;
    script
        .Then([&](user::ModalLoop& loop) {
            outerDialog = loop.Window();
            innerResult = DialogBoxIndirectParamA(nullptr, inner.Get(), loop.Window(), TestDialogProc, 0);
        })
        .Then([&](user::ModalLoop& loop) {
            EXPECT_NE(loop.Window(), outerDialog);
            EXPECT_FALSE(IsWindowEnabled(outerDialog)); // the outer dialog owns the inner one
            testkit::PressKey(VK_ESCAPE);
        })
        .Then(Press(VK_RETURN));
    EXPECT_EQ(RunModal(outer.Get()), IDOK);
    EXPECT_EQ(innerResult, IDCANCEL);
    EXPECT_EQ(script.PendingSteps(), 0u);
    EXPECT_EQ(g_dialog.commands, (std::vector<int> { IDCANCEL, IDOK }));
}

TEST_F(Dialog, InitDialogAnswerDecidesTheFirstFocus)
{
    TemplateBuilder t = SampleTemplate();
    g_dialog.initAnswer = TRUE;
    HWND hDlg = CreateDialogIndirectParamA(nullptr, t.Get(), m_owner, TestDialogProc, 0);
    EXPECT_EQ(g_dialog.initFocusParam, GetDlgItem(hDlg, kEdit));
    EXPECT_EQ(GetFocus(), GetDlgItem(hDlg, kEdit));
    // The edit's text is selected when the dialog gives it the focus.
    EXPECT_EQ(SendDlgItemMessageA(hDlg, kEdit, EM_GETSEL, 0, 0), MAKELONG(0, 4));
    DestroyWindow(hDlg);

    g_dialog.initAnswer = FALSE; // the procedure set the focus itself
    hDlg = CreateDialogIndirectParamA(nullptr, t.Get(), m_owner, TestDialogProc, 0);
    EXPECT_EQ(GetFocus(), GetDlgItem(hDlg, IDCANCEL));
}

TEST_F(Dialog, DialogUnitsFollowTheTemplateFont)
{
    TemplateBuilder t = SampleTemplate();
    const HWND hDlg = CreateDialogIndirectParamA(nullptr, t.Get(), m_owner, TestDialogProc, 0);
    ASSERT_NE(hDlg, nullptr);
    RECT units { 0, 0, 4, 8 };
    ASSERT_TRUE(MapDialogRect(hDlg, &units));
    // The template's font, "MS Sans Serif" 8 at 96 dpi, gives the units: eight of its points are
    // 11 pixels, a dialog unit's height is an eighth of its line, and letters are 5 to 7 wide.
    const auto font = reinterpret_cast<HFONT>(SendMessageA(hDlg, WM_GETFONT, 0, 0));
    LOGFONTA lf {};
    ASSERT_TRUE(GetObjectA(font, sizeof lf, &lf));
    EXPECT_EQ(lf.lfHeight, -11);
    EXPECT_STREQ(lf.lfFaceName, "MS Sans Serif");
    TEXTMETRICA tm {};
    {
        const gdi::GdiObject<HDC> hdc(CreateCompatibleDC(nullptr));
        const gdi::ScopedSelect select(hdc.Get(), font);
        GetTextMetricsA(hdc.Get(), &tm);
    }
    EXPECT_EQ(units.bottom, tm.tmHeight);
    EXPECT_GE(units.right, 5);
    EXPECT_LE(units.right, 7);
    RECT rc;
    GetClientRect(hDlg, &rc);
    EXPECT_EQ(rc.right, MulDiv(200, units.right, 4));
    EXPECT_EQ(rc.bottom, MulDiv(80, units.bottom, 8));
    RECT edit;
    GetWindowRect(GetDlgItem(hDlg, kEdit), &edit);
    EXPECT_EQ(gdi::Width(edit), MulDiv(120, units.right, 4) - MulDiv(10, units.right, 4));
    EXPECT_FALSE(MapDialogRect(m_owner, &units)); // not a dialog
    EXPECT_NE(GetDialogBaseUnits(), 0);
}

// A font set later belongs to whoever set it: the dialog deletes only the font it made.
TEST_F(Dialog, DeletesOnlyTheTemplateFont)
{
    TemplateBuilder t = SampleTemplate();
    const HWND hDlg = CreateDialogIndirectParamA(nullptr, t.Get(), m_owner, TestDialogProc, 0);
    ASSERT_NE(hDlg, nullptr);
    const auto templateFont = reinterpret_cast<HFONT>(SendMessageA(hDlg, WM_GETFONT, 0, 0));
    ASSERT_EQ(GetObjectType(templateFont), DWORD(OBJ_FONT));
    const gdi::GdiObject<HFONT> callers(CreateFontA(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
        ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "Arial"));
    SendMessageA(hDlg, WM_SETFONT, reinterpret_cast<WPARAM>(callers.Get()), FALSE);
    EXPECT_EQ(SendMessageA(hDlg, WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(callers.Get()));
    DestroyWindow(hDlg);
    EXPECT_EQ(GetObjectType(callers.Get()), DWORD(OBJ_FONT));
    EXPECT_EQ(GetObjectType(templateFont), 0u);
}

TEST_F(Dialog, TemplatesWithMissingClassesFailUnlessAskedNotTo)
{
    // A template naming a class nobody registered fails unless DS_NOFAILCREATE.
    TemplateBuilder unknown(WS_POPUP, { 0, 0, 100, 50 }, "x");
    unknown.Item("NoSuchClass", WS_VISIBLE, { 0, 0, 10, 10 }, 5, "");
    EXPECT_EQ(CreateDialogIndirectParamA(nullptr, unknown.Get(), m_owner, TestDialogProc, 0), nullptr);
    TemplateBuilder tolerant(WS_POPUP | DS_NOFAILCREATE, { 0, 0, 100, 50 }, "x");
    tolerant.Item("NoSuchClass", WS_VISIBLE, { 0, 0, 10, 10 }, 5, "");
    EXPECT_NE(CreateDialogIndirectParamA(nullptr, tolerant.Get(), m_owner, TestDialogProc, 0), nullptr);
}

struct IntCase {
    const char* text;
    BOOL isSigned;
    UINT want;
    BOOL translated;
};
constexpr IntCase kIntCases[] = {
    { "42", TRUE, 42, TRUE },
    { "  -17 ", TRUE, static_cast<UINT>(-17), TRUE },
    { "-17", FALSE, 0, FALSE }, // no sign for unsigned numbers
    { "2147483647", TRUE, INT_MAX, TRUE },
    { "2147483648", TRUE, 0, FALSE }, // beyond INT_MAX
    { "-2147483648", TRUE, static_cast<UINT>(INT_MIN), TRUE },
    { "4294967295", FALSE, UINT_MAX, TRUE },
    { "4294967296", FALSE, 0, FALSE }, // beyond UINT_MAX
    { "12abc", TRUE, 0, FALSE },
    { "", TRUE, 0, FALSE },
    { "+5", TRUE, 0, FALSE },
    { "- 5", TRUE, 0, FALSE },
};

TEST_F(Dialog, DlgItemIntTranslatesSignedAndUnsigned)
{
    TemplateBuilder t = SampleTemplate();
    const HWND hDlg = CreateDialogIndirectParamA(nullptr, t.Get(), m_owner, TestDialogProc, 0);
    for (const IntCase& c : kIntCases) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << "\" signed " << c.isSigned);
        SetDlgItemTextA(hDlg, kEdit, c.text);
        BOOL translated = !c.translated;
        EXPECT_EQ(GetDlgItemInt(hDlg, kEdit, &translated, c.isSigned), c.want);
        EXPECT_EQ(translated, c.translated);
    }
    char text[16];
    SetDlgItemInt(hDlg, kEdit, static_cast<UINT>(-5), TRUE);
    GetDlgItemTextA(hDlg, kEdit, text, sizeof text);
    EXPECT_STREQ(text, "-5");
    SetDlgItemInt(hDlg, kEdit, static_cast<UINT>(-5), FALSE);
    GetDlgItemTextA(hDlg, kEdit, text, sizeof text);
    EXPECT_STREQ(text, "4294967291");
    BOOL translated = TRUE;
    EXPECT_EQ(GetDlgItemInt(hDlg, 999, &translated, TRUE), 0u); // no such item
    EXPECT_FALSE(translated);
}

TEST_F(Dialog, CheckCallsSetTheButtonsOfARange)
{
    TemplateBuilder t(WS_POPUP, { 0, 0, 200, 100 }, "Radios");
    t.Item(0x80, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, { 5, 5, 80, 15 }, 10, "A")
        .Item(0x80, BS_AUTORADIOBUTTON, { 5, 20, 80, 30 }, 11, "B")
        .Item(0x80, BS_AUTORADIOBUTTON, { 5, 35, 80, 45 }, 12, "C")
        .Item(0x80, BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP, { 5, 50, 80, 60 }, 13, "Check");
    const HWND hDlg = CreateDialogIndirectParamA(nullptr, t.Get(), m_owner, TestDialogProc, 0);
    ASSERT_TRUE(CheckRadioButton(hDlg, 10, 12, 11));
    EXPECT_EQ(IsDlgButtonChecked(hDlg, 10), BST_UNCHECKED);
    EXPECT_EQ(IsDlgButtonChecked(hDlg, 11), BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(hDlg, 12), BST_UNCHECKED);
    CheckDlgButton(hDlg, 13, BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(hDlg, 13), BST_CHECKED);
    EXPECT_FALSE(CheckDlgButton(hDlg, 99, BST_CHECKED));
    EXPECT_EQ(IsDlgButtonChecked(hDlg, 99), 0u);
}

TEST_F(Dialog, ChildDialogsArePagesOfTheirParent)
{
    TemplateBuilder page(WS_CHILD | DS_CONTROL | WS_VISIBLE, { 0, 0, 100, 50 }, "");
    page.Item(0x81, WS_TABSTOP | WS_BORDER, { 5, 5, 90, 17 }, 50, "");
    TemplateBuilder sheet = SampleTemplate();
    const HWND hDlg = CreateDialogIndirectParamA(nullptr, sheet.Get(), m_owner, TestDialogProc, 0);
    const HWND hPage = CreateDialogIndirectParamA(nullptr, page.Get(), hDlg, TestDialogProc, 0);
    ASSERT_NE(hPage, nullptr);
    EXPECT_EQ(GetParent(hPage), hDlg);
    EXPECT_TRUE(GetWindowLongA(hPage, GWL_EXSTYLE) & WS_EX_CONTROLPARENT);
    // The page's controls join the sheet's tab order: Tab visits them and the sheet's own.
    const HWND pageEdit = GetDlgItem(hPage, 50);
    std::vector<HWND> visited;
    HWND at = pageEdit;
    for (int i = 0; i < 5; ++i)
        visited.push_back(at = GetNextDlgTabItem(hDlg, at, FALSE));
    EXPECT_EQ(visited.back(), pageEdit);
    for (int id : { kEdit, IDOK, IDCANCEL, kOther })
        EXPECT_NE(std::find(visited.begin(), visited.end(), GetDlgItem(hDlg, id)), visited.end()) << id;
    // Enter inside the page goes to the sheet's default button.
    SetFocus(pageEdit);
    MSG msg { pageEdit, WM_KEYDOWN, VK_RETURN, 0, 0, {} };
    EXPECT_TRUE(IsDialogMessageA(hDlg, &msg));
    EXPECT_EQ(g_dialog.commands, (std::vector<int> { IDOK }));
}

} // namespace
