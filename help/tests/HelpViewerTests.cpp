// The help viewer window over the browser control: the caption strip and the See Also button
// from the pages' title files, the see-also menu, Back and Forward from the control's reports,
// new-window links, the frame's layout and closing, and the commands that run the dialogs.
#include <zqhelp/HelpViewerModal.h>

#include "HelpIds.h"
#include "HelpPaths.h"
#include "ViewerTestSupport.h"

#include <jv32/Services.h>

#include <pravane/kernel/Paths.h>
#include <pravane/webbrowser/WebBrowser.h>
#include <testkit/Pictures.h>

#include <memory>
#include <optional>

namespace {

using helptest::FileBytes;
using helptest::PageUrlOf;
using helptest::Str;
using helptest::ToolbarButtonEnabled;
using helptest::WindowText;

// A top-level window that counts the WM_CLOSEHELP messages it receives.
class CloseHelpOwner : public CWnd {
public:
    // A hidden popup without a parent; the viewer gets it as its owner and reports to it.
    BOOL CreateOwner()
    {
        return CreateEx(0, AfxRegisterWndClass(0), "Owner", WS_POPUP, CRect(0, 0, 100, 100), nullptr, 0);
    }
    int closeHelpCount = 0;

protected:
    LRESULT OnCloseHelp(WPARAM, LPARAM)
    {
        ++closeHelpCount;
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CloseHelpOwner, CWnd)
    ON_MESSAGE(WM_CLOSEHELP, OnCloseHelp)
END_MESSAGE_MAP()

// The viewer with the see-also menu it keeps in reach.
class ProbedViewer : public DHelpViewerModal {
public:
    // The menu is a member of the viewer, so a test can still read its items after the popup has
    // closed.
    CMenu& SeeAlsoMenu() { return m_seeAlsoMenu; }
};

class HelpViewerTest : public helptest::HelpFolderTest {
protected:
    void SetUp() override
    {
        HelpFolderTest::SetUp();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use the
        // owner without checking it.
        ASSERT_TRUE(m_owner.CreateOwner());
    }
    void TearDown() override
    {
        // The viewer goes before its owner, and the folder goes last because pages from it may
        // still be open. The pointer is null if the test ended before Open, and one test has
        // already destroyed the window when it gets here.
        if (m_viewer)
            m_viewer->DestroyWindow();
        m_viewer.reset();
        m_owner.DestroyWindow();
        HelpFolderTest::TearDown();
    }

    ProbedViewer& Open(DTopicType type, const char* name)
    {
        m_viewer = std::make_unique<ProbedViewer>();
        DHelpTopic topic(type, name);
        // EXPECT rather than ASSERT, because ASSERT returns without a value and this method must
        // return a reference.
        EXPECT_TRUE(m_viewer->Create(topic, &m_owner));
        return *m_viewer;
    }
    // Opens a further topic in the viewer that Open made, so the history grows by a page; Open
    // must have run first.
    void Show(DTopicType type, const char* name)
    {
        DHelpTopic topic(type, name);
        m_viewer->GetContainer().OpenTopic(topic);
    }

    std::string Url() { return Str(m_viewer->GetContainer().GetLocationURL()); }
    std::string Caption()
    {
        // The page title is a control inside the container, separate from the title of the frame
        // window.
        return WindowText(GetDlgItem(m_viewer->GetContainer().m_hWnd, IDC_HELP_CAPTION));
    }
    HWND Bar() { return m_viewer->GetBar().m_hWnd; }
    bool SeeAlsoEnabled() { return IsWindowEnabled(m_viewer->GetBar().GetSeeAlsoButton().m_hWnd); }
    // What the Help button sends every 200 ms.
    void IdleUpdate()
    {
        // TRUE asks for commands without a handler to be disabled. The frame gets the message
        // first, then its descendants, since the toolbar is a child window and updates its own
        // buttons. Both calls are synchronous, so button states can be read on return.
        m_viewer->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
        m_viewer->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0);
    }
    // Returns only when the command is done. For a command that runs a dialog, that is after the
    // dialog has closed, so its script must be set up before this call.
    void Command(UINT id) { m_viewer->SendMessage(WM_COMMAND, id, 0); }

    CloseHelpOwner m_owner;
    std::unique_ptr<ProbedViewer> m_viewer;
};

TEST_F(HelpViewerTest, ShowsThePageTitleUnderTheProgramName)
{
    Open(TopicDialog, "chooscol.htm");
    EXPECT_EQ(Url(), PageUrlOf(TopicDialog, "chooscol.htm"));
    EXPECT_EQ(Caption(), "Choosing colours");
    // The expected name comes from the program's own function, so the test holds whatever the name
    // is.
    char programName[250] = {};
    GetProgramName(programName, sizeof programName);
    EXPECT_EQ(WindowText(m_viewer->m_hWnd), programName);
    EXPECT_TRUE(SeeAlsoEnabled());

    // Lets the buttons take their real state before the picture is taken.
    IdleUpdate();
    testkit::PumpMessages();
    EXPECT_TRUE(testkit::SaveScreenshot(m_viewer->m_hWnd, PRAVANE_SCREENSHOT_DIR "/help-viewer.png"));
}

TEST_F(HelpViewerTest, SeeAlsoButtonFollowsThePageTitleFile)
{
    struct Case {
        const char* name;
        std::optional<helptest::Bytes> titleFile;
        const char* caption;
        bool seeAlso;
    };
    // The count after the title says how many pairs of page and name follow. The damaged file
    // promises 3 but stops halfway through the second pair, after its page and before its name.
    const Case cases[] = {
        { "zero", FileBytes().Str("No entries").Int(0).Get(), "No entries", false },
        { "negative", FileBytes().Str("Negative count").Int(-2).Get(), "Negative count", false },
        { "none", std::nullopt, "", false },
        // Damaged after its first entry: no title, but the entry read stays.
        { "damaged",
            FileBytes().Str("Damaged").Int(3).Str("content.htm").Str("Contents").Str("dialog/x.htm").Get(),
            "", true },
    };
    // One viewer serves all the cases, so each one must also clear what the page before it left:
    // "none" has to remove the title "Negative count".
    Open(TopicContents, "");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WritePage(std::string("dialog/") + c.name + ".htm", c.name, "");
        // The title file must be in place before Show, because opening the page is what brings in
        // its title.
        if (c.titleFile)
            helptest::WriteBytes(Posix(std::string("program/Help/dialog/") + c.name + ".tfs"), *c.titleFile);
        Show(TopicDialog, (std::string(c.name) + ".htm").c_str());
        EXPECT_EQ(Caption(), c.caption);
        EXPECT_EQ(SeeAlsoEnabled(), c.seeAlso);
        // An idle update can switch off buttons on its own account, so the state is checked again
        // to show that it agrees with the page.
        IdleUpdate();
        EXPECT_EQ(SeeAlsoEnabled(), c.seeAlso) << "after the idle update";
    }
}

TEST_F(HelpViewerTest, SeeAlsoMenuOpensTheChosenPageAndBackComesBack)
{
    Open(TopicDialog, "chooscol.htm");
    testkit::ModalScript script;
    // The click below runs the menu's own loop and does not return until a choice is made, so the
    // answer is queued beforehand.
    script.ChooseMenuItem(ID_SEEALSO_FIRST);
    SendMessageA(m_viewer->GetBar().GetSeeAlsoButton().m_hWnd, BM_CLICK, 0, 0);
    // Handles whatever the click or the menu left in the queue before the results are checked.
    testkit::PumpMessages();
    EXPECT_EQ(script.PendingSteps(), 0u);

    CMenu& menu = m_viewer->SeeAlsoMenu();
    // By now the chosen page is open and offers nothing, yet the menu still holds the two entries
    // of the page it was opened on.
    ASSERT_EQ(menu.GetMenuItemCount(), 2u);
    CString text;
    menu.GetMenuString(0, text, MF_BYPOSITION);
    EXPECT_EQ(Str(text), "Colour library editor");
    EXPECT_EQ(menu.GetMenuItemID(0), static_cast<UINT>(ID_SEEALSO_FIRST));
    menu.GetMenuString(1, text, MF_BYPOSITION);
    EXPECT_EQ(Str(text), "Contents");

    // The chosen page has no title file: no title and nothing to offer.
    EXPECT_EQ(Url(), PageUrlOf(TopicDialog, "colorlib.htm"));
    EXPECT_EQ(Caption(), "");
    EXPECT_FALSE(SeeAlsoEnabled());

    Command(ID_HVIEW_BACK);
    // Back must restore the title and the button along with the address, as the page left behind
    // had neither.
    EXPECT_EQ(Url(), PageUrlOf(TopicDialog, "chooscol.htm"));
    EXPECT_EQ(Caption(), "Choosing colours");
    EXPECT_TRUE(SeeAlsoEnabled());
}

TEST_F(HelpViewerTest, BackAndForwardFollowTheControlsReports)
{
    // A single page in the history means there is nowhere to go in either direction.
    Open(TopicContents, "");
    IdleUpdate();
    EXPECT_FALSE(ToolbarButtonEnabled(Bar(), ID_HVIEW_BACK));
    EXPECT_FALSE(ToolbarButtonEnabled(Bar(), ID_HVIEW_FORWARD));

    Show(TopicDialog, "chooscol.htm");
    EXPECT_FALSE(ToolbarButtonEnabled(Bar(), ID_HVIEW_BACK)); // until the next update
    IdleUpdate();
    EXPECT_TRUE(ToolbarButtonEnabled(Bar(), ID_HVIEW_BACK));
    EXPECT_FALSE(ToolbarButtonEnabled(Bar(), ID_HVIEW_FORWARD));

    // The history holds two pages, Contents and chooscol.htm. Back moves to the first, so only
    // Forward is left; Forward then turns that round.
    Command(ID_HVIEW_BACK);
    IdleUpdate();
    EXPECT_EQ(Url(), PageUrlOf(TopicContents, ""));
    EXPECT_FALSE(ToolbarButtonEnabled(Bar(), ID_HVIEW_BACK));
    EXPECT_TRUE(ToolbarButtonEnabled(Bar(), ID_HVIEW_FORWARD));

    Command(ID_HVIEW_FORWARD);
    IdleUpdate();
    EXPECT_EQ(Url(), PageUrlOf(TopicDialog, "chooscol.htm"));
    EXPECT_TRUE(ToolbarButtonEnabled(Bar(), ID_HVIEW_BACK));
    EXPECT_FALSE(ToolbarButtonEnabled(Bar(), ID_HVIEW_FORWARD));
}

TEST_F(HelpViewerTest, LinkAskingForANewWindowOpensInTheViewer)
{
    Open(TopicDialog, "chooscol.htm");
    const HWND browserWindow = GetDlgItem(m_viewer->GetContainer().m_hWnd, IDC_HELP_BROWSER);
    outside::WebBrowser* browser = outside::WebBrowserFromWindow(browserWindow);
    ASSERT_NE(browser, nullptr);
    RECT client {};
    GetClientRect(browserWindow, &client);
    std::optional<POINT> link;
    // Tries every second pixel, row by row, and stops both loops at the first point that lies on a
    // link, so the test does not depend on fonts or page layout.
    for (LONG y = 0; y < client.bottom && !link; y += 2)
        for (LONG x = 0; x < client.right && !link; x += 2)
            if (!browser->LinkAt({ x, y }).empty())
                link = POINT { x, y };
    // Must be fatal, since the optional is dereferenced next.
    ASSERT_TRUE(link);

    ASSERT_TRUE(browser->ClickAt(*link));
    EXPECT_EQ(Url(), PageUrlOf(TopicDialog, "colorlib.htm"));
    // Shown once: the control did not open the page a second time after the viewer did.
    Command(ID_HVIEW_BACK);
    // Had the page been opened twice, the history would be chooscol, colorlib, colorlib, and one
    // Back would still show colorlib.htm.
    EXPECT_EQ(Url(), PageUrlOf(TopicDialog, "chooscol.htm"));
}

TEST_F(HelpViewerTest, FileUrlWithoutDriveReadsTheTitleThroughANetworkPath)
{
    // The POSIX folder has no drive letter: the page maps to \\tmp\...\chooscol.htm, which the
    // file layer reads as the same file.
    Open(TopicContents, "");
    const std::string url = "file://" + Posix("program/Help/dialog/chooscol.htm");
    // Goes to the browser directly instead of through OpenTopic, so the viewer learns of the page
    // only from the control. The path starts with a slash, which gives the address three slashes
    // and no host name.
    m_viewer->GetContainer().GetBrowser().Navigate(url.c_str(), nullptr, nullptr, nullptr, nullptr);
    ASSERT_EQ(Url(), url);
    EXPECT_EQ(Caption(), "Choosing colours");
    EXPECT_TRUE(SeeAlsoEnabled());
}

TEST_F(HelpViewerTest, MaximisedToolbarHasATopBorder)
{
    Open(TopicContents, "");
    m_viewer->ShowWindow(SW_MAXIMIZE);
    EXPECT_TRUE(m_viewer->GetBar().GetBarStyle() & CBRS_BORDER_TOP);
    // The border must also go again, so the style has to follow each change of the window's state
    // and not just the first.
    m_viewer->ShowWindow(SW_RESTORE);
    EXPECT_FALSE(m_viewer->GetBar().GetBarStyle() & CBRS_BORDER_TOP);
}

TEST_F(HelpViewerTest, CloseBoxAsksTheOwnerAndLeavesTheWindow)
{
    Open(TopicContents, "");
    // The close box does not destroy the viewer; it tells the owner, which decides. The owner here
    // only counts, so the window must survive.
    m_viewer->SendMessage(WM_CLOSE);
    testkit::PumpMessages();
    EXPECT_EQ(m_owner.closeHelpCount, 1);
    EXPECT_TRUE(IsWindow(m_viewer->m_hWnd));
}

TEST_F(HelpViewerTest, ContentsCommandOpensTheContentsPage)
{
    Open(TopicDialog, "chooscol.htm");
    // Starting from a page with a title and see-also entries shows that both are replaced.
    Command(ID_HVIEW_CONTENT);
    EXPECT_EQ(Url(), PageUrlOf(TopicContents, ""));
    EXPECT_EQ(Caption(), "Contents");
    EXPECT_FALSE(SeeAlsoEnabled());
}

TEST_F(HelpViewerTest, MissingTopicShowsAPageThatNamesIt)
{
    // Empties the log so that a message box found below can only come from this opening.
    testkit::ClearUiLog();
    // The name holds a character beyond ASCII and two that are special in HTML. In the page, byte
    // E9 must appear as the number 233, and the angle brackets as entities.
    Open(TopicDialog, "caf\xe9 <missing>.htm");
    EXPECT_TRUE(testkit::UiLogOf(testkit::UiEventKind::MessageBox).empty());
    EXPECT_EQ(Caption(), "Topic not found");
    // The path is taken now because the address can no longer be asked for once the window is
    // destroyed at the end.
    const std::string standIn = Str(help::PagePathFromUrl(Url()));
    const helptest::Bytes bytes = helptest::ReadBytes(kernel::ResolvePath(standIn));
    const std::string html(bytes.begin(), bytes.end());
    EXPECT_NE(html.find("The help topic &quot;dialog/caf&#233; &lt;missing&gt;.htm&quot; could not be found"),
        std::string::npos)
        << html;
    testkit::PumpMessages();
    EXPECT_TRUE(
        testkit::SaveScreenshot(m_viewer->m_hWnd, PRAVANE_SCREENSHOT_DIR "/help-viewer-missing-topic.png"));

    // It takes its place in the history like any page, and goes with the viewer.
    Show(TopicDialog, "chooscol.htm");
    Command(ID_HVIEW_BACK);
    EXPECT_EQ(Caption(), "Topic not found");
    // Back has just shown the page again, so its file must outlive a visit to another page. Only
    // the end of the window removes it, together with its title file.
    m_viewer->DestroyWindow();
    EXPECT_EQ(GetFileAttributesA(standIn.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetFileAttributesA(Str(help::PageTitlePath(standIn)).c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(HelpViewerTest, RefusedNavigationIsShownAndChangesNothing)
{
    Open(TopicDialog, "chooscol.htm");
    // Cleared after Open, so the one box expected below belongs to the refused address.
    testkit::ClearUiLog();
    m_viewer->GetContainer().GetBrowser().Navigate("http://example.com/", nullptr, nullptr, nullptr, nullptr);
    const std::vector<testkit::UiEvent> boxes = testkit::UiLogOf(testkit::UiEventKind::MessageBox);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_FALSE(boxes[0].text.empty());
    EXPECT_TRUE(boxes[0].value & MB_ICONEXCLAMATION);
    EXPECT_EQ(Url(), PageUrlOf(TopicDialog, "chooscol.htm"));
    EXPECT_EQ(Caption(), "Choosing colours");
}

TEST_F(HelpViewerTest, BookmarksCommandShowsTheChosenBookmark)
{
    const std::string library = PageUrlOf(TopicDialog, "colorlib.htm");
    // The file holds a count of 1, then the bookmark's name and address. It is written before the
    // viewer opens, and its address is the one expected at the end.
    helptest::WriteBytes(ProgramFile("Help.bmk"), FileBytes().Int(1).Str("Libraries").Str(library).Get());
    Open(TopicDialog, "chooscol.htm");
    std::string offeredName;
    testkit::ModalScript script;
    script
        .Then([&](user::ModalLoop& loop) {
            // The dialog should offer the title of the current page as the name for a new
            // bookmark.
            offeredName = WindowText(GetDlgItem(loop.Window(), IDC_BOOKMARK_NAME));
            const HWND list = GetDlgItem(loop.Window(), IDC_BOOKMARK_LIST);
            // Selecting by message does not notify the parent, so the notification is sent by hand
            // on the next line.
            SendMessageA(list, LB_SETSEL, TRUE, 0);
            helptest::NotifySelChange(list);
        })
        .Click(IDOK);
    Command(ID_HIEW_ADDBMMK);
    EXPECT_EQ(script.PendingSteps(), 0u);
    EXPECT_EQ(offeredName, "Choosing colours");
    EXPECT_EQ(Url(), library);
}

TEST_F(HelpViewerTest, SearchCommandRunsTheSearchDialog)
{
    Open(TopicDialog, "chooscol.htm");
    std::string caption;
    testkit::ModalScript script;
    // Capturing by reference is fine here because Command returns only after the dialog has
    // closed, while the variable still exists.
    script.Then([&](user::ModalLoop& loop) { caption = WindowText(loop.Window()); }).Click(IDCANCEL);
    Command(ID_HIEW_SEARCH);
    EXPECT_EQ(script.PendingSteps(), 0u);
    EXPECT_EQ(caption, "Search");
    EXPECT_EQ(Url(), PageUrlOf(TopicDialog, "chooscol.htm"));
}

} // namespace
