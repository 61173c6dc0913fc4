// CFileDialog and CFindReplaceDialog over the platform's dialogs: the overridables in the
// notifications' order, the live name and path, multiple names read back one by one, and the
// Find dialog's requests read through GetNotifier.
#include "WindowFixtures.h"

#include <testkit/ModalScript.h>
#include <testkit/Recorder.h>
#include <testkit/TempFolderTest.h>

#include <cstring>

namespace {

// Runs the file and find dialogs with scripted or sent input and checks what their wrappers
// report. The recording file dialog turns each overridable into a line of its log, so one
// comparison checks both the order of the calls and the names readable at that moment. Other tests
// walk a multiple selection out of the name buffer, either filled by hand or by a real run. The
// find tests press buttons in a modeless dialog, whose requests arrive at the owner as a
// registered message and are logged there as text.
class RecordingFileDialog : public CFileDialog {
public:
    using CFileDialog::CFileDialog;

    CallLog calls;
    // How many times OnFileNameOK still turns the choice down. With 1, the first OK leaves the
    // dialog open and the second closes it.
    int refusals = 1;

protected:
    void OnInitDone() override { calls.push_back("InitDone"); }
    void OnFolderChange() override { calls.push_back("FolderChange"); }
    void OnTypeChange() override { calls.push_back("TypeChange"); }
    void OnFileNameChange() override
    {
        // The getters are asked while the dialog is open, so they must give the current selection,
        // such as "c.md" and "md", and not the final result.
        calls.push_back("FileNameChange " + std::string(GetFileName()) + " " + std::string(GetFileExt()));
    }
    BOOL OnFileNameOK() override
    {
        calls.push_back("FileNameOK " + std::string(GetFileTitle()));
        // Nonzero refuses the name. The count drops after the test: 1 > 0 refuses, then 0 > 0 is
        // false and accepts.
        return refusals-- > 0;
    }
};

class FileDialogWrapper : public testkit::TempFolderTest {
protected:
    void SetUp() override
    {
        // The base class sets up first, since the files below are written into its folder.
        TempFolderTest::SetUp();
        for (const char* name : { "docs/a.txt", "docs/b.txt", "docs/c.md" })
            WriteText(name, "x");
        m_folder = Windows("docs");
    }
    void TearDown() override
    {
        // This fixture does not come from WindowTest, so it clears windows and temporary wrappers
        // itself before the folder goes.
        usertest::ResetWindows();
        AfxDeleteTempObjects();
        TempFolderTest::TearDown();
    }
    std::string m_folder;
};

void Select(HWND dialog, int index)
{
    LVITEMA item {};
    // The mask limits the change to the selected bit; focus and other states are left alone.
    item.stateMask = LVIS_SELECTED;
    item.state = LVIS_SELECTED;
    SendDlgItemMessageA(
        dialog, lst1, LVM_SETITEMSTATE, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
}

TEST_F(FileDialogWrapper, OverridablesHearTheDialogAndTheChoiceComesBack)
{
    RecordingFileDialog dialog(
        TRUE, "txt", nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, "Text|*.txt|All|*.*||");
    dialog.m_ofn.lpstrInitialDir = m_folder.c_str();
    testkit::ModalScript script;
    script
        .Then([](user::ModalLoop& loop) {
            // CB_SETCURSEL does not notify the parent, so the CBN_SELCHANGE that a user's choice
            // would cause is sent by hand on the next line.
            SendDlgItemMessageA(loop.Window(), cmb1, CB_SETCURSEL, 1, 0);
            SendMessageA(loop.Window(), WM_COMMAND, MAKEWPARAM(cmb1, CBN_SELCHANGE), 0);
            // Index 2 exists only once the filter is "All": a.txt, b.txt, c.md. Under "*.txt" the
            // list would end at index 1, so the type change must come first.
            Select(loop.Window(), 2);
        })
        .Click(IDOK)
        .Click(IDOK);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    // "FileNameOK c" stands twice, once for the refused click and once for the accepted one.
    const CallLog expected = { "InitDone", "FolderChange", "TypeChange", "FileNameChange c.md md",
        "FileNameOK c", "FileNameOK c" };
    EXPECT_EQ(dialog.calls, expected);
    EXPECT_EQ(std::string(dialog.GetPathName()), m_folder + "\\c.md");
    EXPECT_EQ(std::string(dialog.GetFileName()), "c.md");
    EXPECT_EQ(std::string(dialog.GetFileTitle()), "c");
    // The filter index counts from 1 while the combo box counts from 0, so choice 1 reads back as
    // 2.
    EXPECT_EQ(dialog.m_ofn.nFilterIndex, 2u);
    EXPECT_FALSE(dialog.GetSafeHwnd());
}

TEST_F(FileDialogWrapper, MultipleNamesAreReadBackOneByOne)
{
    struct Case {
        DWORD flags;
        // Holds nulls inside the text, so each case gives its length; without it the string would
        // end at the first null.
        std::string buffer;
        std::vector<std::string> paths;
    };
    // Explorer style separates folder and names with nulls, which lets "b c.txt" keep its space.
    // The old style, flags 0, separates them with spaces. A single choice is one full path with no
    // folder part. The root folder "C:\" already ends in a backslash, and the joined path must not
    // get a second.
    const Case cases[] = {
        { OFN_EXPLORER, std::string("C:\\docs\0a.txt\0b c.txt\0\0", 24),
            { "C:\\docs\\a.txt", "C:\\docs\\b c.txt" } },
        { OFN_EXPLORER, std::string("C:\\docs\\a.txt\0\0", 15), { "C:\\docs\\a.txt" } },
        { OFN_EXPLORER, std::string("C:\\\0a.txt\0\0", 11), { "C:\\a.txt" } },
        { 0, std::string("C:\\docs a.txt b.txt\0", 20), { "C:\\docs\\a.txt", "C:\\docs\\b.txt" } },
        { 0, std::string("C:\\docs\\a.txt\0", 14), { "C:\\docs\\a.txt" } },
    };
    for (const Case& c : cases) {
        CFileDialog dialog(TRUE);
        char buffer[64] = {};
        // memcpy carries the inner nulls across, where a string copy would stop at the first. The
        // zeroed rest of the buffer ends the list.
        std::memcpy(buffer, c.buffer.data(), c.buffer.size());
        dialog.m_ofn.lpstrFile = buffer;
        // The whole field is replaced, so the flags set by the constructor cannot turn an
        // old-style case into an Explorer one.
        dialog.m_ofn.Flags = c.flags | OFN_ALLOWMULTISELECT;
        std::vector<std::string> paths;
        // No case has more than two paths; the limit of 4 ends the loop if a walk fails to come to
        // its end.
        for (POSITION pos = dialog.GetStartPosition(); pos && paths.size() < 4;)
            paths.emplace_back(dialog.GetNextPathName(pos));
        EXPECT_EQ(paths, c.paths) << c.buffer.c_str();
    }
    CFileDialog empty(TRUE);
    EXPECT_EQ(empty.GetStartPosition(), nullptr);
}

TEST_F(FileDialogWrapper, AChosenSetOfFilesWalksFromTheDialogsBuffer)
{
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST);
    char names[512] = {};
    dialog.m_ofn.lpstrFile = names;
    // The caller's buffer replaces the dialog's own, so its size must be given with it. It has to
    // last through DoModal and the walk after it.
    dialog.m_ofn.nMaxFile = sizeof names;
    dialog.m_ofn.lpstrInitialDir = m_folder.c_str();
    testkit::ModalScript script;
    // Several names are typed in quotes with spaces between, and the paths come back in the same
    // order.
    script.SetControlText(edt1, "\"a.txt\" \"c.md\"").Click(IDOK);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    std::vector<std::string> paths;
    for (POSITION pos = dialog.GetStartPosition(); pos;)
        paths.emplace_back(dialog.GetNextPathName(pos));
    // The extra parentheses keep the comma in the braces from splitting the macro's arguments.
    EXPECT_EQ(paths, (std::vector<std::string> { m_folder + "\\a.txt", m_folder + "\\c.md" }));
}

// The owner of the Find dialog: what each request said, read through the notifier.
class FindOwner : public CWnd {
public:
    CallLog requests;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The message number is handed out at run time for the string, the same one for every
        // caller, so it is compared here and not used as a constant.
        if (message != RegisterWindowMessageA(FINDMSGSTRING))
            return CWnd::WindowProc(message, wParam, lParam);
        CFindReplaceDialog* dialog = CFindReplaceDialog::GetNotifier(lParam);
        // The first match names the request. Closing is asked about first, so a dialog that is
        // ending logs "term" whatever else holds.
        std::string request = dialog->IsTerminating() ? "term"
            : dialog->ReplaceAll()                    ? "all"
            : dialog->ReplaceCurrent()                ? "replace"
            : dialog->FindNext()                      ? "next"
                                                      : "?";
        request += " " + std::string(dialog->GetFindString()) + "/" + std::string(dialog->GetReplaceString());
        request += dialog->SearchDown() ? " down" : " up";
        request += dialog->MatchCase() ? " case" : "";
        request += dialog->MatchWholeWord() ? " word" : "";
        requests.push_back(request);
        return 0;
    }
};

class FindReplaceWrapper : public WindowTest {
protected:
    void TearDown() override
    {
        usertest::ResetWindows();
        WindowTest::TearDown();
    }
};

void Press(HWND dialog, int id)
{
    // Sends what a clicked button sends its parent. SendMessage returns after the dialog has
    // handled it, so the owner's log is up to date by then.
    SendMessageA(
        dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

TEST_F(FindReplaceWrapper, RequestsReachTheOwnerAndTheDialogEndsWithItsWindow)
{
    FindOwner owner;
    CreateTopLevel(owner);
    // Made with new because the object deletes itself when its window goes; the test must not
    // delete it.
    auto* dialog = new CFindReplaceDialog;
    // FALSE asks for the Replace form of the dialog, which has the second text field and the two
    // replace buttons.
    ASSERT_TRUE(dialog->Create(FALSE, "alpha", "beta", FR_DOWN | FR_MATCHCASE, &owner));
    // Kept apart from the object, which can no longer be asked for its handle after IDCANCEL.
    const HWND hwnd = dialog->GetSafeHwnd();
    ASSERT_TRUE(hwnd);
    EXPECT_EQ(CWnd::FromHandlePermanent(hwnd), dialog);
    Press(hwnd, IDOK);
    // The new text and the whole-word box are set between presses, so "gamma" and "word" show from
    // the second request on. The dialog reads its fields afresh at each press.
    SetDlgItemTextA(hwnd, edt2, "gamma");
    CheckDlgButton(hwnd, chx1, BST_CHECKED);
    Press(hwnd, psh1);
    Press(hwnd, psh2);
    Press(hwnd, IDCANCEL);
    const CallLog expected = { "next alpha/beta down case", "replace alpha/gamma down case word",
        "all alpha/gamma down case word", "term alpha/gamma down case word" };
    EXPECT_EQ(owner.requests, expected);
    EXPECT_FALSE(IsWindow(hwnd)); // and the object deleted itself with it
    owner.DestroyWindow();
}

} // namespace
