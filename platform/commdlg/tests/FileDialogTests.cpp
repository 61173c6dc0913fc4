// The Open and Save dialogs over a small folder, driven as a user drives them: the list and its
// filters, typed names and folders, multi-selection and its result buffer, the refusals and
// questions, and an Explorer-style hook with its notifications, requests and child template.
#include <win32/CommDlg.h>

#include <testkit/ModalScript.h>
#include <testkit/Pictures.h>
#include <testkit/Pump.h>
#include <testkit/Recorder.h>
#include <testkit/TempFolderTest.h>
#include <testkit/UiLog.h>
#include <win32/CommCtrl.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr char kTextAndAll[] = "Text files (*.txt)\0*.txt\0All files (*.*)\0*.*\0";
constexpr int kChildWithPlaceholder = 100;
constexpr int kChildBelow = 101;
constexpr int kExtraButton = 1001;

std::vector<std::string> ListNames(HWND dialog)
{
    HWND list = GetDlgItem(dialog, lst1);
    std::vector<std::string> names;
    const int count = static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        char name[MAX_PATH] = {};
        LVITEMA item {};
        item.iSubItem = 0;
        item.pszText = name;
        item.cchTextMax = sizeof name;
        SendMessageA(list, LVM_GETITEMTEXTA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
        names.emplace_back(name);
    }
    return names;
}

void SelectItems(HWND dialog, std::initializer_list<int> indexes)
{
    HWND list = GetDlgItem(dialog, lst1);
    for (int index : indexes) {
        LVITEMA item {};
        item.stateMask = LVIS_SELECTED;
        item.state = LVIS_SELECTED;
        SendMessageA(list, LVM_SETITEMSTATE, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    }
}

std::string ControlText(HWND dialog, int id)
{
    char text[512] = {};
    GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}

std::string Request(HWND dialog, UINT request)
{
    char text[MAX_PATH] = {};
    const LRESULT length = SendMessageA(dialog, request, sizeof text, reinterpret_cast<LPARAM>(text));
    EXPECT_EQ(static_cast<size_t>(length), std::strlen(text) + 1);
    return text;
}

class FileDialogTest : public testkit::TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        for (const char* name :
            { "docs/a.txt", "docs/b.txt", "docs/c.md", "docs/.hidden.txt", "docs/sub/d.txt" })
            WriteText(name, "x");
        testkit::ClearUiLog();
    }
    void TearDown() override
    {
        usertest::ResetWindows();
        TempFolderTest::TearDown();
    }

    OPENFILENAMEA Record(DWORD flags)
    {
        OPENFILENAMEA ofn {};
        ofn.lStructSize = sizeof ofn;
        ofn.lpstrFilter = kTextAndAll;
        ofn.nFilterIndex = 1;
        ofn.lpstrFile = m_file;
        ofn.nMaxFile = sizeof m_file;
        ofn.lpstrFileTitle = m_title;
        ofn.nMaxFileTitle = sizeof m_title;
        m_folder = Windows("docs");
        ofn.lpstrInitialDir = m_folder.c_str();
        ofn.Flags = flags;
        return ofn;
    }

    char m_file[512] = {};
    char m_title[64] = {};
    std::string m_folder;
};

TEST_F(FileDialogTest, TheListShowsFoldersThenTheFilesOfTheChosenType)
{
    OPENFILENAMEA ofn = Record(OFN_HIDEREADONLY | OFN_FILEMUSTEXIST);
    testkit::ModalScript script;
    script
        .Then([](user::ModalLoop& loop) {
            EXPECT_EQ(ListNames(loop.Window()), (std::vector<std::string> { "sub", "a.txt", "b.txt" }));
            SendDlgItemMessageA(loop.Window(), cmb1, CB_SETCURSEL, 1, 0);
            SendMessageA(loop.Window(), WM_COMMAND, MAKEWPARAM(cmb1, CBN_SELCHANGE),
                reinterpret_cast<LPARAM>(GetDlgItem(loop.Window(), cmb1)));
            EXPECT_EQ(
                ListNames(loop.Window()), (std::vector<std::string> { "sub", "a.txt", "b.txt", "c.md" }));
        })
        .SetControlText(edt1, "*.md")
        .Click(IDOK)
        .Then([](user::ModalLoop& loop) {
            // A pattern typed as the name filters the list and leaves the dialog open.
            EXPECT_EQ(ListNames(loop.Window()), (std::vector<std::string> { "sub", "c.md" }));
        })
        .SetControlText(edt1, "C.MD")
        .Click(IDOK);
    ASSERT_TRUE(GetOpenFileNameA(&ofn));
    EXPECT_EQ(std::string(m_file), Windows("docs") + "\\C.MD");
    EXPECT_EQ(ofn.nFilterIndex, 2u);
    EXPECT_EQ(ofn.nFileOffset, Windows("docs").size() + 1);
    EXPECT_EQ(std::string(m_file + ofn.nFileExtension), "MD");
    EXPECT_STREQ(m_title, "C.MD");
    EXPECT_TRUE(script.Errors().empty());
}

TEST_F(FileDialogTest, TypedFoldersNavigateAndDotsMeanTheParent)
{
    OPENFILENAMEA ofn = Record(OFN_HIDEREADONLY | OFN_NOCHANGEDIR);
    const std::string before = Posix();
    testkit::ModalScript script;
    script.SetControlText(edt1, "sub")
        .Click(IDOK)
        .Then([this](user::ModalLoop& loop) {
            EXPECT_EQ(ListNames(loop.Window()), (std::vector<std::string> { "d.txt" }));
            EXPECT_EQ(ControlText(loop.Window(), edt1), "");
            EXPECT_EQ(Request(loop.Window(), CDM_GETFOLDERPATH), Windows("docs\\sub"));
        })
        .SetControlText(edt1, "..\\a.txt")
        .Click(IDOK);
    ASSERT_TRUE(GetOpenFileNameA(&ofn));
    EXPECT_EQ(std::string(m_file), Windows("docs") + "\\a.txt");
    EXPECT_EQ(std::filesystem::current_path().string(), before); // OFN_NOCHANGEDIR
}

TEST_F(FileDialogTest, SeveralFilesComeBackAsTheFolderAndTheirNames)
{
    OPENFILENAMEA ofn = Record(OFN_HIDEREADONLY | OFN_EXPLORER | OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST);
    testkit::ModalScript script;
    script
        .Then([](user::ModalLoop& loop) {
            SelectItems(loop.Window(), { 1, 2 });
            EXPECT_EQ(ControlText(loop.Window(), edt1), "\"a.txt\" \"b.txt\"");
        })
        .Click(IDOK);
    ASSERT_TRUE(GetOpenFileNameA(&ofn));
    const std::string folder = Windows("docs");
    EXPECT_EQ(std::string(m_file, folder.size() + 14), folder + std::string("\0a.txt\0b.txt\0\0", 14));
    EXPECT_EQ(ofn.nFileOffset, folder.size() + 1);

    // The same choice in a buffer one character short fails and says what it needs.
    const size_t needed = folder.size() + 14;
    m_file[0] = '\0';
    OPENFILENAMEA small = Record(ofn.Flags);
    small.nMaxFile = static_cast<DWORD>(needed - 1);
    testkit::ModalScript again;
    again.SetControlText(edt1, "\"a.txt\" \"b.txt\"").Click(IDOK);
    EXPECT_FALSE(GetOpenFileNameA(&small));
    EXPECT_EQ(CommDlgExtendedError(), DWORD { FNERR_BUFFERTOOSMALL });
    WORD size = 0;
    std::memcpy(&size, m_file, sizeof size);
    EXPECT_EQ(size, needed);
}

// A choice far longer than a path is read from the name field whole, every name intact.
TEST_F(FileDialogTest, AChoiceOfManyNamesIsReadWhole)
{
    std::vector<char> buffer(32768);
    OPENFILENAMEA ofn = Record(OFN_HIDEREADONLY | OFN_EXPLORER | OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST);
    ofn.lpstrFile = buffer.data();
    ofn.nMaxFile = static_cast<DWORD>(buffer.size());
    std::string field;
    for (int i = 0; i < 700; ++i)
        field += "\"a.txt\" \"b.txt\" ";
    testkit::ModalScript script;
    script.SetControlText(edt1, field).Click(IDOK);
    ASSERT_TRUE(GetOpenFileNameA(&ofn));
    std::vector<std::string> names;
    for (const char* name = buffer.data() + ofn.nFileOffset; *name; name += std::strlen(name) + 1)
        names.emplace_back(name);
    ASSERT_EQ(names.size(), 1400u);
    EXPECT_EQ(names.front(), "a.txt");
    EXPECT_EQ(names.back(), "b.txt");
}

TEST_F(FileDialogTest, AMissingFileIsRefusedWithAMessageAndTheDialogStaysOpen)
{
    OPENFILENAMEA ofn = Record(OFN_HIDEREADONLY | OFN_FILEMUSTEXIST);
    testkit::ModalScript script;
    script.SetControlText(edt1, "missing.txt")
        .Click(IDOK)
        .AnswerMessageBox(IDOK)
        .SetControlText(edt1, "b")
        .Click(IDOK)
        .AnswerMessageBox(IDOK)
        .Click(IDCANCEL);
    EXPECT_FALSE(GetOpenFileNameA(&ofn));
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    const auto boxes = testkit::UiLogOf(testkit::UiEventKind::MessageBox);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_NE(boxes[0].text.find("missing.txt"), std::string::npos);
    EXPECT_TRUE(script.Errors().empty());

    // With a default extension the name typed without one is found.
    ofn.lpstrDefExt = "txt";
    testkit::ModalScript withExtension;
    withExtension.SetControlText(edt1, "b").Click(IDOK);
    ASSERT_TRUE(GetOpenFileNameA(&ofn));
    EXPECT_EQ(std::string(m_file), Windows("docs") + "\\b.txt");
}

TEST_F(FileDialogTest, SavingOverAFileAsksFirstAndANewNameGetsTheDefaultExtension)
{
    OPENFILENAMEA ofn = Record(OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST);
    ofn.lpstrDefExt = "txt";
    testkit::ModalScript script;
    script.SetControlText(edt1, "a").Click(IDOK).AnswerMessageBox(IDNO).Click(IDOK).AnswerMessageBox(IDYES);
    ASSERT_TRUE(GetSaveFileNameA(&ofn));
    EXPECT_EQ(std::string(m_file), Windows("docs") + "\\a.txt");
    EXPECT_EQ(testkit::UiLogOf(testkit::UiEventKind::MessageBox).size(), 2u);

    testkit::ClearUiLog();
    testkit::ModalScript fresh;
    fresh.SetControlText(edt1, "new").Click(IDOK);
    ASSERT_TRUE(GetSaveFileNameA(&ofn));
    EXPECT_EQ(std::string(m_file), Windows("docs") + "\\new.txt");
    EXPECT_TRUE(testkit::UiLogOf(testkit::UiEventKind::MessageBox).empty());

    testkit::ModalScript noFolder;
    noFolder.SetControlText(edt1, "nowhere\\x").Click(IDOK).AnswerMessageBox(IDOK).Click(IDCANCEL);
    EXPECT_FALSE(GetSaveFileNameA(&ofn));
    EXPECT_EQ(testkit::UiLogOf(testkit::UiEventKind::MessageBox).size(), 1u);
}

// What the hook heard, and what the dialog answered its requests with.
struct HookLog {
    std::vector<UINT> events; // WM_INITDIALOG or a CDN_ code
    std::vector<std::string> answers;
    int refusals = 1; // CDN_FILEOKs to refuse
    HWND child = nullptr;
};
HookLog* g_hookLog = nullptr;

UINT_PTR CALLBACK RecordingFileHook(HWND child, UINT message, WPARAM, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        g_hookLog->events.push_back(WM_INITDIALOG);
        g_hookLog->child = child;
        return TRUE;
    }
    if (message != WM_NOTIFY)
        return 0;
    const auto* notify = reinterpret_cast<const OFNOTIFYA*>(lParam);
    g_hookLog->events.push_back(notify->hdr.code);
    HWND dialog = GetParent(child);
    EXPECT_EQ(notify->hdr.hwndFrom, dialog);
    if (notify->hdr.code == CDN_SELCHANGE) {
        g_hookLog->answers.push_back(Request(dialog, CDM_GETSPEC));
        g_hookLog->answers.push_back(Request(dialog, CDM_GETFILEPATH));
    }
    if (notify->hdr.code == CDN_FILEOK && g_hookLog->refusals > 0) {
        --g_hookLog->refusals;
        g_hookLog->answers.push_back(notify->lpOFN->lpstrFile);
        SetWindowLongPtrA(child, DWLP_MSGRESULT, 1);
        return TRUE;
    }
    return 0;
}

TEST_F(FileDialogTest, TheHookHearsEachStepInOrderAndCanKeepTheDialogOpen)
{
    HookLog log;
    g_hookLog = &log;
    OPENFILENAMEA ofn = Record(OFN_HIDEREADONLY | OFN_EXPLORER | OFN_ENABLEHOOK | OFN_ALLOWMULTISELECT);
    ofn.lpfnHook = RecordingFileHook;
    testkit::ModalScript script;
    script
        .Then([](user::ModalLoop& loop) {
            SendDlgItemMessageA(loop.Window(), cmb1, CB_SETCURSEL, 1, 0);
            SendMessageA(loop.Window(), WM_COMMAND, MAKEWPARAM(cmb1, CBN_CLOSEUP), 0);
            SelectItems(loop.Window(), { 1 });
            SelectItems(loop.Window(), { 3 });
        })
        .Click(IDOK)
        .Click(IDOK);
    ASSERT_TRUE(GetOpenFileNameA(&ofn));
    g_hookLog = nullptr;
    const std::vector<UINT> expected = { WM_INITDIALOG, CDN_INITDONE, CDN_FOLDERCHANGE, CDN_TYPECHANGE,
        CDN_SELCHANGE, CDN_SELCHANGE, CDN_FILEOK, CDN_FILEOK };
    EXPECT_EQ(log.events, expected);
    const std::string folder = Windows("docs");
    const std::vector<std::string> answers
        = { "a.txt", folder + "\\a.txt", "\"a.txt\" \"c.md\"", folder + "\\\"a.txt\" \"c.md\"", folder };
    EXPECT_EQ(log.answers, answers);
    EXPECT_EQ(std::string(m_file, folder.size() + 13), folder + std::string("\0a.txt\0c.md\0\0", 13));
}

TEST_F(FileDialogTest, AChildTemplateGoesBelowOrAroundTheStandardControls)
{
    struct Case {
        int templateId;
        bool standardMoves; // the placeholder puts the standard controls below the extra button
    };
    for (const Case c : { Case { kChildWithPlaceholder, true }, Case { kChildBelow, false } }) {
        HookLog log;
        g_hookLog = &log;
        OPENFILENAMEA ofn = Record(OFN_HIDEREADONLY | OFN_EXPLORER | OFN_ENABLEHOOK | OFN_ENABLETEMPLATE);
        ofn.lpfnHook = RecordingFileHook;
        ofn.hInstance = GetModuleHandleA(nullptr);
        ofn.lpTemplateName = MAKEINTRESOURCEA(c.templateId);
        testkit::ModalScript script;
        script
            .Then([&](user::ModalLoop& loop) {
                RECT extra, list;
                ASSERT_TRUE(GetDlgItem(log.child, kExtraButton));
                GetWindowRect(GetDlgItem(log.child, kExtraButton), &extra);
                GetWindowRect(GetDlgItem(loop.Window(), lst1), &list);
                EXPECT_EQ(extra.bottom <= list.top, c.standardMoves) << c.templateId;
                EXPECT_TRUE(IsWindowVisible(GetDlgItem(log.child, kExtraButton)));
                RECT dialog;
                GetWindowRect(loop.Window(), &dialog);
                EXPECT_LE(extra.bottom, dialog.bottom);
            })
            .Click(IDCANCEL);
        EXPECT_FALSE(GetOpenFileNameA(&ofn));
        EXPECT_EQ(CommDlgExtendedError(), 0u);
        g_hookLog = nullptr;
    }
}

TEST_F(FileDialogTest, RecordsThatCannotWorkFailWithTheirReason)
{
    OPENFILENAMEA wrongSize = Record(0);
    wrongSize.lStructSize = 12;
    EXPECT_FALSE(GetOpenFileNameA(&wrongSize));
    EXPECT_EQ(CommDlgExtendedError(), DWORD { CDERR_STRUCTSIZE });

    OPENFILENAMEA missingTemplate = Record(OFN_EXPLORER | OFN_ENABLEHOOK | OFN_ENABLETEMPLATE);
    missingTemplate.lpfnHook = RecordingFileHook;
    missingTemplate.hInstance = GetModuleHandleA(nullptr);
    missingTemplate.lpTemplateName = MAKEINTRESOURCEA(999);
    HookLog log;
    g_hookLog = &log;
    EXPECT_FALSE(GetOpenFileNameA(&missingTemplate));
    EXPECT_EQ(CommDlgExtendedError(), DWORD { CDERR_FINDRESFAILURE });
    g_hookLog = nullptr;
}

TEST_F(FileDialogTest, OpenDialogPicture)
{
    WriteText("docs/notes.txt", "x");
    WriteText("docs/pictures/p.bmp", "x");
    OPENFILENAMEA ofn = Record(OFN_HIDEREADONLY);
    testkit::ModalScript script;
    script
        .Then([](user::ModalLoop& loop) {
            SelectItems(loop.Window(), { 3 });
            EXPECT_EQ(ControlText(loop.Window(), edt1), "b.txt");
            testkit::PumpMessages();
            EXPECT_TRUE(testkit::SaveScreenshot(loop.Window(), PRAVANE_SCREENSHOT_DIR "/open-dialog.png"));
        })
        .Click(IDCANCEL);
    EXPECT_FALSE(GetOpenFileNameA(&ofn));
}

} // namespace
