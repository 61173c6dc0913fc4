// A tour of the help viewer from the sample host, as a user takes it: the About dialog's Help
// button opens the viewer on the dialog's page over the sample help folder; See Also, a link,
// Back, a bookmark and a word search follow, and pictures of the viewer and of the bookmarks and
// search dialogs are written for people to look at.
#include "AboutDialog.h"
#include "HostIds.h"
#include "HostWindow.h"

#include "Bookmarks.h"
#include "HelpIds.h"
#include "HelpPaths.h"

#include <zqhelp/HelpButton.h>
#include <zqhelp/HelpViewerModal.h>

#include <pravane/kernel/Modules.h>
#include <pravane/webbrowser/WebBrowser.h>
#include <testkit/Input.h>
#include <testkit/ModalScript.h>
#include <testkit/Pictures.h>
#include <testkit/Pump.h>
#include <testkit/TempFolderTest.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

std::string Str(const CString& text)
{
    return std::string(static_cast<LPCTSTR>(text));
}

std::string Screenshot(const char* name)
{
    std::filesystem::create_directories(PRAVANE_SCREENSHOT_DIR);
    return std::string(PRAVANE_SCREENSHOT_DIR "/") + name;
}

// The viewer that the About dialog's Help button opened, or null.
DHelpViewerModal* ViewerOf(HWND aboutDialog)
{
    auto* help = reinterpret_cast<DHelpButton*>(GetWindowLongPtrA(aboutDialog, DWLP_USER));
    return help ? help->GetViewer() : nullptr;
}

// The centre of a window in screen coordinates.
POINT CentreOf(HWND hwnd)
{
    RECT rc;
    GetWindowRect(hwnd, &rc);
    return POINT { (rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2 };
}

// Clicks the browser where its page shows a link to a page whose URL ends with `target`.
bool ClickLink(DHelpViewerModal& viewer, const std::string& target)
{
    HWND browserWindow = viewer.GetContainer().GetBrowser().m_hWnd;
    outside::WebBrowser* browser = outside::WebBrowserFromWindow(browserWindow);
    if (!browser)
        return false;
    RECT client;
    GetClientRect(browserWindow, &client);
    for (int y = 0; y < client.bottom; y += 2)
        for (int x = 0; x < client.right; x += 4)
            if (browser->LinkAt(POINT { x, y }).ends_with(target)) {
                testkit::Click(testkit::MouseButton::Left, testkit::ClientPoint(browserWindow, x, y));
                return true;
            }
    return false;
}

// A point of a window's close box in screen coordinates, found by the window's own hit test.
POINT CloseBoxOf(HWND hwnd)
{
    RECT rc;
    GetWindowRect(hwnd, &rc);
    for (int y = rc.top; y < rc.top + 40; ++y)
        for (int x = rc.right - 1; x > rc.right - 60; --x)
            if (SendMessageA(hwnd, WM_NCHITTEST, 0, MAKELPARAM(x, y)) == HTCLOSE)
                return POINT { x, y };
    ADD_FAILURE() << "no close box";
    return POINT { rc.right - 1, rc.top };
}

// The child page of the search dialog that holds control `id`.
HWND PageWith(HWND searchDialog, int id)
{
    for (HWND child = GetWindow(searchDialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (GetDlgItem(child, id))
            return child;
    return nullptr;
}

class HelpTour : public testkit::TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        // The program's folder holds a copy of the sample help, and the bookmarks once saved.
        std::filesystem::create_directories(Posix("program"));
        std::filesystem::copy(
            SAMPLE_HELP_DIR, Posix("program/Help"), std::filesystem::copy_options::recursive);
        m_realProgram = kernel::ModulePath(GetModuleHandleA(nullptr));
        kernel::SetProgramPathForTests(Posix("program/zq"));
    }

    void TearDown() override
    {
        kernel::SetProgramPathForTests(m_realProgram);
        TempFolderTest::TearDown();
    }

    std::string Url() const { return Str(m_viewer->GetContainer().GetLocationURL()); }
    std::string Title() const { return Str(m_viewer->GetContainer().GetTitle()); }

    std::string m_realProgram;
    DHelpViewerModal* m_viewer = nullptr;
};

TEST_F(HelpTour, FromTheAboutDialogThroughTheViewerAndItsDialogs)
{
    HWND host = host::CreateHostWindow(GetModuleHandleA(nullptr));
    ASSERT_NE(host, nullptr);
    testkit::PumpMessages();

    HWND about = nullptr;
    HWND seeAlso = nullptr;
    testkit::ModalScript script;
    script
        .Then([&](user::ModalLoop& loop) {
            about = loop.Window();
            char caption[32] = {};
            GetDlgItemTextA(about, IDC_ABOUT_HELP, caption, sizeof caption);
            EXPECT_STREQ(caption, "&Help");
            testkit::Click(testkit::MouseButton::Left, CentreOf(GetDlgItem(about, IDC_ABOUT_HELP)));
        })
        .Then([&](user::ModalLoop&) {
            m_viewer = ViewerOf(about);
            ASSERT_NE(m_viewer, nullptr);
            EXPECT_TRUE(Url().ends_with("/Help/dialog/zqabout.htm")) << Url();
            EXPECT_EQ(Title(), "About the Sample Host");
            seeAlso = m_viewer->GetBar().GetSeeAlsoButton().m_hWnd;
            EXPECT_TRUE(IsWindowEnabled(seeAlso));
            testkit::Click(testkit::MouseButton::Left, CentreOf(seeAlso));
        })
        .ChooseMenuItem(ID_SEEALSO_FIRST) // "Help contents"
        .Then([&](user::ModalLoop&) {
            EXPECT_TRUE(Url().ends_with("/Help/content.htm")) << Url();
            EXPECT_EQ(Title(), "Help Contents");
            EXPECT_TRUE(ClickLink(*m_viewer, "/Help/topics/viewer.htm"));
        })
        .Then([&](user::ModalLoop&) {
            EXPECT_TRUE(Url().ends_with("/Help/topics/viewer.htm")) << Url();
            EXPECT_EQ(Title(), "Using the Help Viewer");
            // What the Help button's timer does every 200 ms: Back now leads somewhere, Forward not.
            m_viewer->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, FALSE);
            testkit::PumpMessages();
            HWND bar = m_viewer->GetBar().m_hWnd;
            EXPECT_TRUE(SendMessageA(bar, TB_ISBUTTONENABLED, ID_HVIEW_BACK, 0));
            EXPECT_FALSE(SendMessageA(bar, TB_ISBUTTONENABLED, ID_HVIEW_FORWARD, 0));
            EXPECT_TRUE(testkit::SaveScreenshot(m_viewer->m_hWnd, Screenshot("help-viewer.png")));
            PostMessageA(m_viewer->m_hWnd, WM_COMMAND, ID_HVIEW_BACK, 0);
        })
        .Then([&](user::ModalLoop&) {
            EXPECT_TRUE(Url().ends_with("/Help/content.htm")) << Url();
            PostMessageA(m_viewer->m_hWnd, WM_COMMAND, ID_HIEW_ADDBMMK, 0);
        })
        .Then([&](user::ModalLoop& loop) {
            // The bookmarks dialog offers the page's title as the name.
            HWND bookmarks = loop.Window();
            char name[64] = {};
            GetDlgItemTextA(bookmarks, IDC_BOOKMARK_NAME, name, sizeof name);
            EXPECT_STREQ(name, "Help Contents");
        })
        .Click(IDC_BOOKMARK_ADD)
        .Then([&](user::ModalLoop& loop) {
            EXPECT_TRUE(testkit::SaveScreenshot(loop.Window(), Screenshot("help-bookmarks.png")));
            loop.End(IDCANCEL);
        })
        .Then([&](user::ModalLoop&) { PostMessageA(m_viewer->m_hWnd, WM_COMMAND, ID_HIEW_SEARCH, 0); })
        .Then([&](user::ModalLoop& loop) {
            HWND search = loop.Window();
            HWND tab = GetDlgItem(search, IDC_SEARCH_TAB);
            SendMessageA(tab, TCM_SETCURSEL, 1, 0);
            NMHDR change { tab, IDC_SEARCH_TAB, TCN_SELCHANGE };
            SendMessageA(search, WM_NOTIFY, IDC_SEARCH_TAB, reinterpret_cast<LPARAM>(&change));
            HWND page = PageWith(search, IDC_SEARCH_RESULTS);
            ASSERT_NE(page, nullptr);
            SetDlgItemTextA(page, IDC_SEARCH_TEXT, "Bookmarks");
            SendMessageA(page, WM_COMMAND, MAKEWPARAM(IDC_SEARCH_FIND, BN_CLICKED),
                reinterpret_cast<LPARAM>(GetDlgItem(page, IDC_SEARCH_FIND)));
            EXPECT_GT(SendDlgItemMessageA(page, IDC_SEARCH_RESULTS, LB_GETCOUNT, 0, 0), 0);
        })
        .Then([&](user::ModalLoop& loop) {
            EXPECT_TRUE(testkit::SaveScreenshot(loop.Window(), Screenshot("help-search.png")));
        })
        .Click(IDOK) // opens the first result
        .Then([&](user::ModalLoop&) {
            EXPECT_TRUE(Url().find("/Help/") != std::string::npos) << Url();
            EXPECT_FALSE(Url().ends_with("/Help/content.htm")) << Url();
            // The close box asks the Help button to close the viewer.
            testkit::Click(testkit::MouseButton::Left, CloseBoxOf(m_viewer->m_hWnd));
        })
        .Then([&](user::ModalLoop& loop) {
            EXPECT_EQ(ViewerOf(about), nullptr);
            loop.End(IDOK);
        });

    SendMessageA(host, WM_COMMAND, IDM_ABOUT, 0);
    EXPECT_EQ(script.PendingSteps(), 0u);
    EXPECT_TRUE(script.Errors().empty()) << script.Errors().front();

    // The bookmark was saved beside the program when the bookmarks dialog closed.
    help::BookmarkList saved;
    EXPECT_EQ(saved.Load(help::BookmarksPath()), help::ReadStatus::Ok);
    ASSERT_EQ(saved.Items().size(), 1u);
    EXPECT_EQ(Str(saved.Items()[0].name), "Help Contents");
    EXPECT_TRUE(Str(saved.Items()[0].url).ends_with("/Help/content.htm"));

    // The main window ends the program as it goes; the next test goes on.
    DestroyWindow(host);
    testkit::PumpMessages();
    MSG quit;
    PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
}

} // namespace
