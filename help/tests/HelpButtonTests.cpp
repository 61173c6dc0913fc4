// The Help button in a dialog: one viewer per button, the update timer, closing the viewer
// from either side, its caption, the browser control missing, and F1Proc on the dialog.
#include <zqhelp/HelpButton.h>

#include <zqhelp/HelpViewerModal.h>

#include "HelpIds.h"
#include "ViewerTestSupport.h"

#include <pravane/ole/AnsiText.h>
#include <pravane/ole/ClassRegistry.h>
#include <pravane/webbrowser/WebBrowserHost.h>

namespace {

using helptest::MessageBoxTexts;
using helptest::WindowText;

constexpr UINT kTestDialog = 1000;
constexpr UINT WM_TESTPING = WM_APP + 1;
constexpr LRESULT kPingAnswer = 42;

// A dialog of the class library that embeds the Help button as the components' dialogs do.
class ColourDialog : public CDialog {
public:
    ColourDialog()
        : CDialog(kTestDialog)
        , m_help("chooscol")
    {
    }
    DHelpButton m_help;

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        CDialog::DoDataExchange(pDX);
        DDX_Control(pDX, IDC_HELP_BUTTON, m_help);
    }
    // A message of the dialog's own, to see that F1Proc passes messages on.
    LRESULT OnPing(WPARAM, LPARAM) { return kPingAnswer; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ColourDialog, CDialog)
    ON_MESSAGE(WM_TESTPING, OnPing)
END_MESSAGE_MAP()

class HelpButtonTest : public helptest::HelpFolderTest {
protected:
    void SetUp() override
    {
        HelpFolderTest::SetUp();
        ASSERT_TRUE(m_dialog.Create(kTestDialog));
    }
    void TearDown() override
    {
        m_dialog.DestroyWindow();
        HelpFolderTest::TearDown();
    }

    HWND Button() const { return m_dialog.m_help.m_hWnd; }
    DHelpViewerModal* Viewer() const { return m_dialog.m_help.GetViewer(); }
    // The click as the user makes it: the button tells the dialog, which reflects it back.
    void Click() { SendMessageA(Button(), BM_CLICK, 0, 0); }

    ColourDialog m_dialog;
};

TEST_F(HelpButtonTest, CaptionIsHelpWhateverTheTemplateSays)
{
    EXPECT_EQ(WindowText(Button()), "&Help");
}

TEST_F(HelpButtonTest, TwoClicksGiveOneViewerThatTheSecondBringsBack)
{
    Click();
    DHelpViewerModal* viewer = Viewer();
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(IsWindowVisible(viewer->m_hWnd));
    EXPECT_EQ(helptest::Str(viewer->GetContainer().GetLocationURL()),
        helptest::PageUrlOf(TopicDialog, "chooscol.htm"));
    EXPECT_TRUE(testkit::HasTimer(Button(), IDT_HELP_UPDATE));

    viewer->ShowWindow(SW_MINIMIZE);
    SetFocus(Button());
    Click();
    EXPECT_EQ(Viewer(), viewer);
    EXPECT_FALSE(IsIconic(viewer->m_hWnd));
    const HWND focus = GetFocus();
    EXPECT_TRUE(focus == viewer->m_hWnd || IsChild(viewer->m_hWnd, focus));
}

TEST_F(HelpButtonTest, TimerKeepsTheViewerToolbarUpToDate)
{
    Click();
    DHelpViewerModal* viewer = Viewer();
    ASSERT_NE(viewer, nullptr);
    const HWND bar = viewer->GetBar().m_hWnd;
    // Before any tick the toolbar shows the states it was made with.
    ASSERT_TRUE(helptest::ToolbarButtonEnabled(bar, ID_HVIEW_BACK));
    testkit::AdvanceAndPump(m_clock, 200);
    EXPECT_FALSE(helptest::ToolbarButtonEnabled(bar, ID_HVIEW_BACK));
    EXPECT_FALSE(helptest::ToolbarButtonEnabled(bar, ID_HVIEW_FORWARD));

    DHelpTopic contents;
    viewer->GetContainer().OpenTopic(contents);
    testkit::AdvanceAndPump(m_clock, 200);
    EXPECT_TRUE(helptest::ToolbarButtonEnabled(bar, ID_HVIEW_BACK));
}

TEST_F(HelpButtonTest, CloseHelpEndsTheViewerAndTheNextClickOpensAFreshOne)
{
    Click();
    ASSERT_NE(Viewer(), nullptr);
    const HWND first = Viewer()->m_hWnd;
    // The close box: the viewer asks its owner, which destroys it.
    SendMessageA(first, WM_CLOSE, 0, 0);
    EXPECT_TRUE(IsWindow(first));
    testkit::PumpMessages();
    EXPECT_EQ(Viewer(), nullptr);
    EXPECT_FALSE(IsWindow(first));
    EXPECT_FALSE(testkit::HasTimer(Button(), IDT_HELP_UPDATE));
    // With no viewer the message and a tick change nothing.
    EXPECT_EQ(SendMessageA(Button(), WM_CLOSEHELP, 0, 0), 0);
    testkit::AdvanceAndPump(m_clock, 400);

    Click();
    ASSERT_NE(Viewer(), nullptr);
    EXPECT_TRUE(IsWindow(Viewer()->m_hWnd));
    EXPECT_TRUE(testkit::HasTimer(Button(), IDT_HELP_UPDATE));
}

TEST_F(HelpButtonTest, ClosingTheDialogClosesTheViewer)
{
    Click();
    ASSERT_NE(Viewer(), nullptr);
    const HWND viewer = Viewer()->m_hWnd;
    m_dialog.DestroyWindow();
    EXPECT_FALSE(IsWindow(viewer));
    EXPECT_EQ(Viewer(), nullptr);
}

TEST_F(HelpButtonTest, MissingBrowserControlIsReportedAndLeavesNoViewer)
{
    CLSID browser;
    ASSERT_TRUE(ole::ClsidFromAnsi(helptest::kBrowserClsid, browser));
    ole::UnregisterClassFactory(browser);
    Click();
    outside::RegisterWebBrowserControl();
    EXPECT_EQ(Viewer(), nullptr);
    EXPECT_FALSE(testkit::HasTimer(Button(), IDT_HELP_UPDATE));
    const std::vector<testkit::UiEvent> boxes = testkit::UiLogOf(testkit::UiEventKind::MessageBox);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text,
        "Cannot create Microsoft Web Browser Control. Please upgrade your Internet Explorer version to 3.0 "
        "or higher.");
    EXPECT_TRUE(boxes[0].value & MB_ICONEXCLAMATION);

    // The next click tries again.
    Click();
    EXPECT_NE(Viewer(), nullptr);
}

TEST_F(HelpButtonTest, ButtonWithoutTopicOpensThePageNamedDotHtm)
{
    WritePage("dialog/.htm", "No topic", "");
    m_dialog.m_help.SetTopic(DHelpButton().GetTopic());
    Click();
    ASSERT_NE(Viewer(), nullptr);
    EXPECT_EQ(
        helptest::Str(Viewer()->GetContainer().GetLocationURL()), helptest::PageUrlOf(TopicDialog, ".htm"));
}

TEST_F(HelpButtonTest, F1ProcTurnsCommandHelpIntoAClickAndPassesTheRestOn)
{
    ASSERT_TRUE(m_dialog.m_help.InstallF1Proc());
    EXPECT_FALSE(m_dialog.m_help.InstallF1Proc()); // the dialog's procedure is kept only once

    EXPECT_EQ(SendMessageA(m_dialog.m_hWnd, WM_TESTPING, 0, 0), kPingAnswer);
    EXPECT_EQ(SendMessageA(m_dialog.m_hWnd, WM_COMMANDHELP, 0, 0), 0);
    EXPECT_EQ(Viewer(), nullptr); // the click is posted
    testkit::PumpMessages();
    EXPECT_NE(Viewer(), nullptr);
}

} // namespace
