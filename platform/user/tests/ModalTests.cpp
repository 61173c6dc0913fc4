// Modal loops driven by scripts: message boxes answered or defaulted and logged, nested boxes,
// popup menus, timers that keep running while a box is up; the beep and help log.
#include <testkit/Recorder.h>

#include <testkit/Clock.h>
#include <testkit/ModalScript.h>
#include <testkit/Pump.h>
#include <testkit/UiLog.h>

#include <gtest/gtest.h>

namespace {

using testkit::UiEventKind;

class Modal : public testing::Test {
protected:
    void SetUp() override
    {
        usertest::ResetWindows();
        testkit::ClearUiLog();
        m_owner = usertest::CreateRecorder(WS_OVERLAPPEDWINDOW | WS_VISIBLE, { 10, 10, 300, 200 });
        usertest::Log().clear();
    }
    void TearDown() override { usertest::ResetWindows(); }
    HWND m_owner = nullptr;
};

TEST_F(Modal, UnscriptedBoxesTakeTheirDefaultButtonAndAreLogged)
{
    struct Case {
        UINT type;
        int want;
    };
    const Case cases[] = { { MB_OK | MB_ICONEXCLAMATION, IDOK }, { MB_YESNO | MB_ICONQUESTION, IDYES },
        { MB_YESNO | MB_DEFBUTTON2, IDNO }, { MB_ABORTRETRYIGNORE | MB_ICONSTOP | MB_SYSTEMMODAL, IDABORT },
        { MB_RETRYCANCEL | MB_DEFBUTTON2, IDCANCEL }, { MB_OKCANCEL | MB_DEFBUTTON4, IDOK } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(MessageBoxA(m_owner, "Text", "Caption", c.type), c.want);
    }
    const auto boxes = testkit::UiLogOf(UiEventKind::MessageBox);
    ASSERT_EQ(boxes.size(), std::size(cases));
    EXPECT_EQ(boxes[0].caption, "Caption");
    EXPECT_EQ(boxes[0].text, "Text");
    EXPECT_EQ(boxes[0].owner, m_owner);
    EXPECT_EQ(boxes[1].result, IDYES);
    EXPECT_EQ(MessageBoxA(nullptr, "", nullptr, MB_OK), IDOK); // a null caption reads "Error"
    EXPECT_EQ(testkit::UiLogOf(UiEventKind::MessageBox).back().caption, "Error");
}

TEST_F(Modal, ScriptsAnswerInOrderIncludingNestedBoxes)
{
    testkit::ModalScript script;
    // The first box's step opens a second box from inside the loop; the next step answers it.
    script
        .Then([](user::ModalLoop& loop) {
            EXPECT_EQ(loop.Text(), "outer");
            EXPECT_EQ(MessageBoxA(loop.Window(), "inner", "Q", MB_YESNO), IDNO);
        })
        .AnswerMessageBox(IDNO)
        .AnswerMessageBox(IDCANCEL);
    EXPECT_EQ(MessageBoxA(m_owner, "outer", "Q", MB_OKCANCEL), IDCANCEL);
    EXPECT_EQ(script.PendingSteps(), 0u);
    EXPECT_TRUE(script.Errors().empty());
    // The owner is disabled only while the box is up.
    EXPECT_TRUE(IsWindowEnabled(m_owner));

    // A button the box does not have is an error of the script, and the box takes its default.
    script.AnswerMessageBox(IDRETRY);
    EXPECT_EQ(MessageBoxA(m_owner, "plain", "Q", MB_OK), IDOK);
    ASSERT_EQ(script.Errors().size(), 1u);
}

TEST_F(Modal, OwnerIsDisabledAndTimersRunWhileABoxIsUp)
{
    testkit::VirtualClock clock;
    SetTimer(m_owner, 7, 100, nullptr);
    testkit::ModalScript script;
    bool ownerEnabledDuringBox = true;
    script
        .Then([&](user::ModalLoop&) {
            ownerEnabledDuringBox = IsWindowEnabled(m_owner);
            clock.Advance(100);
        })
        .AnswerMessageBox(IDOK);
    MessageBoxA(m_owner, "wait", "Q", MB_OK);
    EXPECT_FALSE(ownerEnabledDuringBox);
    EXPECT_EQ(usertest::LoggedOf({ WM_TIMER }, m_owner), std::vector<UINT> { WM_TIMER });
    EXPECT_TRUE(IsWindowEnabled(m_owner));
}

TEST_F(Modal, PopupMenusAreChosenFromScripts)
{
    HMENU menu = CreatePopupMenu();
    HMENU sub = CreatePopupMenu();
    AppendMenuA(menu, MF_STRING, 32771, "Cu&t");
    AppendMenuA(menu, MF_STRING | MF_GRAYED, 32772, "&Copy");
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(sub, MF_STRING, 500, "Item 0");
    AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "More");

    testkit::ModalScript script;
    script.ChooseMenuItem(500).ChooseMenuItem(32772).ChooseMenuItem(32771);
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, 0, 0, 0, m_owner, nullptr), 500);
    // The grayed item cannot be chosen: the script error is noted and the menu closes.
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 0, 0, 0, m_owner, nullptr), 0);
    EXPECT_EQ(script.Errors().size(), 1u);
    // Without TPM_RETURNCMD the command is posted to the owner.
    EXPECT_TRUE(TrackPopupMenu(menu, TPM_LEFTALIGN, 0, 0, 0, m_owner, nullptr));
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, m_owner, WM_COMMAND, WM_COMMAND, PM_REMOVE));
    EXPECT_EQ(LOWORD(msg.wParam), 32771);
    // Three times each message, and once more WM_INITMENUPOPUP for "More", opened on the way to 500.
    EXPECT_EQ(
        usertest::LoggedOf({ WM_ENTERMENULOOP, WM_INITMENUPOPUP, WM_EXITMENULOOP }, m_owner).size(), 10u);
    // Unscripted, a menu closes without a command.
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 0, 0, 0, m_owner, nullptr), 0);
    DestroyMenu(menu);
    EXPECT_FALSE(IsMenu(sub));
}

TEST_F(Modal, BeepsCursorsAndHelpAreLogged)
{
    SetCursor(nullptr);
    testkit::ClearUiLog();
    SetCursor(LoadCursorA(nullptr, IDC_WAIT));
    SetCursor(LoadCursorA(nullptr, IDC_WAIT)); // no change, no entry
    SetCursor(LoadCursorA(nullptr, IDC_IBEAM));
    const auto cursors = testkit::UiLogOf(UiEventKind::Cursor);
    ASSERT_EQ(cursors.size(), 2u);
    EXPECT_EQ(cursors[0].value, 32514u);
    EXPECT_EQ(cursors[1].value, 32513u);
    MessageBeep(MB_ICONASTERISK);
    MessageBeep(static_cast<UINT>(-1));
    WinHelpA(m_owner, "C:\\zq\\Help\\Dialog\\SpelDlgs", HELP_CONTEXTPOPUP, 1042);
    const auto beeps = testkit::UiLogOf(UiEventKind::Beep);
    ASSERT_EQ(beeps.size(), 2u);
    EXPECT_EQ(beeps[0].value, static_cast<ULONG_PTR>(MB_ICONASTERISK));
    const auto help = testkit::UiLogOf(UiEventKind::WinHelp);
    ASSERT_EQ(help.size(), 1u);
    EXPECT_EQ(help[0].caption, "C:\\zq\\Help\\Dialog\\SpelDlgs");
    EXPECT_EQ(help[0].value, static_cast<ULONG_PTR>(HELP_CONTEXTPOPUP));
    EXPECT_EQ(help[0].result, 1042);
}

} // namespace
