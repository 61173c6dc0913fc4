// The classic look of a sample dialog holding every control, compared with a golden picture.
#include <testkit/DialogTestKit.h>

#include <testkit/Pictures.h>

#include <filesystem>

namespace {

using dialogtest::TemplateBuilder;

// The golden pictures live in the tests' golden folder; actual pictures go to the working folder.
std::string GoldenPath(const char* name)
{
    return (std::filesystem::path(USER_GOLDEN_DIR) / name).string();
}

INT_PTR CALLBACK SampleProc(HWND hDlg, UINT msg, WPARAM, LPARAM)
{
    if (msg != WM_INITDIALOG)
        return FALSE;
    SendDlgItemMessageA(hDlg, 30, BM_SETCHECK, BST_CHECKED, 0);
    SendDlgItemMessageA(hDlg, 32, BM_SETCHECK, BST_CHECKED, 0);
    SendDlgItemMessageA(hDlg, 33, BM_SETCHECK, BST_INDETERMINATE, 0);
    for (const char* item : { "Arial", "Courier New", "Times New Roman", "Verdana", "Wingdings" })
        SendDlgItemMessageA(hDlg, 40, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    SendDlgItemMessageA(hDlg, 40, LB_SETCURSEL, 2, 0);
    for (const char* item : { "Left", "Center", "Right" }) {
        SendDlgItemMessageA(hDlg, 41, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
        SendDlgItemMessageA(hDlg, 42, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    }
    SendDlgItemMessageA(hDlg, 41, CB_SETCURSEL, 1, 0);
    SetDlgItemTextA(hDlg, 42, "Custom");
    for (const char* name : { "General", "Colors", "Effects" }) {
        TCITEMA tab {};
        tab.mask = TCIF_TEXT;
        tab.pszText = const_cast<LPSTR>(name);
        SendDlgItemMessageA(hDlg, 50, TCM_INSERTITEMA, 9, reinterpret_cast<LPARAM>(&tab));
    }
    SendDlgItemMessageA(hDlg, 52, UDM_SETRANGE32, 0, 100);
    SendDlgItemMessageA(hDlg, 52, UDM_SETPOS32, 0, 12);
    SendDlgItemMessageA(hDlg, 60, PBM_SETPOS, 60, 0);
    SendDlgItemMessageA(hDlg, 61, TBM_SETTICFREQ, 10, 0);
    SendDlgItemMessageA(hDlg, 61, TBM_SETPOS, TRUE, 30);
    SendDlgItemMessageA(hDlg, 62, SBM_SETRANGE, 0, 10);
    SendDlgItemMessageA(hDlg, 62, SBM_SETPOS, 3, TRUE);
    return TRUE;
}

TEST(DialogPicture, SampleDialogLooksClassic)
{
    usertest::ResetWindows();
    dialogtest::CreateParent({ 0, 0, 40, 40 });
    TemplateBuilder t(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_ABSALIGN | WS_VISIBLE,
        { 20, 20, 300, 230 }, "Every Control");
    t.Item(0x80, BS_GROUPBOX, { 7, 4, 95, 70 }, 20, "&Alignment")
        .Item(0x80, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, { 14, 16, 90, 26 }, 30, "&Left")
        .Item(0x80, BS_AUTORADIOBUTTON, { 14, 29, 90, 39 }, 31, "&Right")
        .Item(0x80, BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP, { 14, 42, 90, 52 }, 32, "&Bold")
        .Item(0x80, BS_AUTO3STATE | WS_TABSTOP, { 14, 55, 90, 65 }, 33, "&Italic")
        .Item(0x82, SS_LEFT, { 102, 6, 150, 14 }, 21, "&Name:")
        .Item(0x81, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, { 150, 4, 272, 16 }, 22, "Sample text")
        .Item(0x81, WS_BORDER | WS_DISABLED | ES_AUTOHSCROLL, { 150, 19, 272, 31 }, 23, "Disabled")
        .Item(0x82, SS_ETCHEDHORZ, { 102, 36, 272, 38 }, 24, "")
        .Item(0x82, SS_WHITERECT | SS_SUNKEN, { 102, 42, 140, 66 }, 25, "")
        .Item(0x82, SS_CENTER | SS_SUNKEN, { 145, 42, 272, 54 }, 26, "Centered sunken")
        .Item(0x82, SS_RIGHT, { 145, 56, 272, 66 }, 27, "Right text")
        .Item(0x83, WS_BORDER | WS_VSCROLL | LBS_NOTIFY | WS_TABSTOP | LBS_NOINTEGRALHEIGHT,
            { 7, 76, 95, 130 }, 40, "")
        .Item(0x85, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, { 102, 76, 182, 130 }, 41, "")
        .Item(0x85, CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP, { 190, 76, 272, 130 }, 42, "")
        .Item(0x81, WS_BORDER | WS_TABSTOP | ES_NUMBER, { 102, 96, 150, 108 }, 51, "")
        .Item("msctls_updown32", UDS_AUTOBUDDY | UDS_ALIGNRIGHT | UDS_SETBUDDYINT | UDS_ARROWKEYS,
            { 150, 96, 160, 108 }, 52, "")
        .Item("SysTabControl32", WS_TABSTOP, { 7, 136, 150, 190 }, 50, "")
        .Item("msctls_progress32", 0, { 160, 114, 272, 124 }, 60, "")
        .Item("msctls_trackbar32", TBS_AUTOTICKS | WS_TABSTOP, { 160, 128, 272, 148 }, 61, "")
        .Item(0x84, SBS_HORZ, { 160, 152, 272, 162 }, 62, "")
        .Item(0x80, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, { 160, 190, 210, 204 }, IDOK, "OK")
        .Item(0x80, BS_PUSHBUTTON | WS_TABSTOP, { 216, 190, 272, 204 }, IDCANCEL, "Cancel")
        .Item(0x80, BS_PUSHBUTTON | WS_DISABLED, { 160, 170, 210, 184 }, 70, "&Help");
    const HWND hDlg = CreateDialogIndirectParamA(nullptr, t.Get(), nullptr, SampleProc, 0);
    ASSERT_NE(hDlg, nullptr);
    testkit::PumpMessages();
    // sample_dialog.png was made by this test and checked by eye: the classic grey face, sunken
    // edits and lists, raised buttons with the default one framed, etched group and line.
    const auto result = testkit::CompareWithGolden(
        hDlg, GoldenPath("sample_dialog.png"), std::filesystem::current_path().string(), 0);
    EXPECT_TRUE(result.matches) << result.problem << ' ' << result.differingPixels << " pixels differ, see "
                                << result.actualPath;
    usertest::ResetWindows();
}

} // namespace
