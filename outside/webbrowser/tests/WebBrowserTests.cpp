// The control in a window on the virtual desktop: navigation, history, events and their order,
// refusals, links, new-window requests and the page as it shows.
#include <pravane/webbrowser/WebBrowser.h>

#include <testkit/Input.h>
#include <testkit/Pictures.h>
#include <testkit/Pump.h>

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class Recorder : public outside::WebBrowserEvents {
public:
    void CommandStateChange(int32_t command, bool enable) override
    {
        log.push_back("csc " + std::to_string(command) + (enable ? " on" : " off"));
    }
    void NavigateComplete(const std::string& url) override { log.push_back("nav " + url); }
    void TitleChange(const std::string& title) override { log.push_back("title " + title); }
    void NewWindow(const std::string& url, int32_t, const std::string& frame, bool& processed) override
    {
        log.push_back("new " + url + " " + frame);
        if (onNewWindow)
            onNewWindow(url, processed);
    }
    std::vector<std::string> log;
    std::function<void(const std::string&, bool&)> onNewWindow;
};

class WebBrowserTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A folder with a blank, '#' and '%' in its name: they must survive into URLs and back.
        m_dir = fs::temp_directory_path() / ("browser pages #1 %" + std::to_string(::getpid()));
        fs::create_directories(m_dir / "sub");
        Write("a.htm", "<title>Page A</title><p><a href='b.htm'>to b</a></p>");
        Write("b.htm",
            "<title>Page B</title><p><a href='sub/c.htm'>to c</a></p>"
            "<p><a href='sub/c.htm' target='help2'>c elsewhere</a></p><p><a "
            "href='http://example.com/'>web</a></p>");
        Write("sub/c.htm", "<title>Page C</title><p><a href='../a.htm'>back to a</a></p>");
        WNDCLASSA wc {};
        wc.lpfnWndProc = DefWindowProcA;
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        wc.lpszClassName = "BrowserTestHost";
        RegisterClassA(&wc);
        m_host = CreateWindowExA(0, "BrowserTestHost", "", WS_POPUP | WS_VISIBLE, 20, 30, 420, 260, nullptr,
            nullptr, nullptr, nullptr);
        m_hwnd = outside::CreateWebBrowserWindow(m_host, { 0, 0, 420, 260 }, 101);
        m_browser = outside::WebBrowserFromWindow(m_hwnd);
        ASSERT_NE(m_browser, nullptr);
        m_browser->SetEventSink(&m_events);
        testkit::PumpMessages();
    }
    void TearDown() override
    {
        DestroyWindow(m_host);
        testkit::PumpMessages();
        fs::remove_all(m_dir);
    }

    void Write(const std::string& name, const std::string& html) { std::ofstream(m_dir / name) << html; }
    std::string Path(const std::string& name) const { return (m_dir / name).string(); }
    // The page's URL as the control spells it after navigating to its POSIX path.
    std::string Url(const std::string& name) const
    {
        std::string url = "file://";
        for (const char c : Path(name)) {
            if (c == ' ')
                url += "%20";
            else if (c == '#')
                url += "%23";
            else if (c == '%')
                url += "%25";
            else
                url += c;
        }
        return url;
    }
    // A client point over the link with this text, found by scanning the window.
    POINT PointOnLink(const std::string& targetSuffix) const
    {
        for (LONG y = 0; y < 260; y += 2) {
            for (LONG x = 0; x < 400; x += 4) {
                if (m_browser->LinkAt({ x, y }).ends_with(targetSuffix))
                    return { x, y };
            }
        }
        ADD_FAILURE() << "no link to " << targetSuffix;
        return { -1, -1 };
    }

    fs::path m_dir;
    HWND m_host = nullptr;
    HWND m_hwnd = nullptr;
    outside::WebBrowser* m_browser = nullptr;
    Recorder m_events;
};

TEST_F(WebBrowserTest, NavigationRaisesTheEventsInOrder)
{
    ASSERT_EQ(m_browser->Navigate(Path("a.htm")), outside::NavigateError::None);
    const std::vector<std::string> first
        = { "csc 1 off", "csc 2 off", "nav " + Url("a.htm"), "title Page A", "csc 1 off", "csc 2 off" };
    EXPECT_EQ(m_events.log, first);
    EXPECT_EQ(m_browser->LocationURL(), Url("a.htm"));
    EXPECT_EQ(m_browser->LocationName(), "Page A");
    EXPECT_FALSE(m_browser->Busy());

    m_browser->Navigate(Url("b.htm"));
    m_events.log.clear();
    m_browser->GoBack();
    const std::vector<std::string> back
        = { "csc 1 on", "csc 2 off", "nav " + Url("a.htm"), "title Page A", "csc 1 on", "csc 2 off" };
    EXPECT_EQ(m_events.log, back);
}

TEST_F(WebBrowserTest, KeepsTheHistoryAsABrowserDoes)
{
    struct Step {
        std::function<void(outside::WebBrowser&)> act;
        const char* page;
        bool back, forward;
    };
    const auto go = [this](const char* name) {
        return [this, name](outside::WebBrowser& b) { b.Navigate(Url(name)); };
    };
    const Step steps[] = {
        { go("a.htm"), "a.htm", false, false }, { go("b.htm"), "b.htm", true, false },
        { go("sub/c.htm"), "sub/c.htm", true, false }, { [](auto& b) { b.GoBack(); }, "b.htm", true, true },
        { [](auto& b) { b.GoBack(); }, "a.htm", false, true },
        { [](auto& b) { b.GoBack(); }, "a.htm", false, true }, // nothing further back
        { [](auto& b) { b.GoForward(); }, "b.htm", true, true },
        { go("a.htm"), "a.htm", true, false }, // a new page ends the forward part
        { [](auto& b) { b.GoForward(); }, "a.htm", true, false },
        { [](auto& b) { b.GoBack(); }, "b.htm", true, true },
        { [](auto& b) { b.GoHome(); }, "a.htm", true, false }, // home: the first page
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(testing::Message() << "step " << i);
        m_events.log.clear();
        steps[i].act(*m_browser);
        EXPECT_EQ(m_browser->LocationURL(), Url(steps[i].page));
        // The last two reports give the state a host shows.
        if (m_events.log.size() >= 2) {
            EXPECT_EQ(m_events.log[m_events.log.size() - 2],
                std::string("csc 1 ") + (steps[i].forward ? "on" : "off"));
            EXPECT_EQ(m_events.log.back(), std::string("csc 2 ") + (steps[i].back ? "on" : "off"));
        }
    }
}

TEST_F(WebBrowserTest, RefusesWhatIsNotALocalPage)
{
    m_browser->Navigate(Path("a.htm"));
    m_events.log.clear();
    struct Case {
        std::string url;
        outside::NavigateError want;
    };
    const Case cases[] = {
        { "http://example.com/a.htm", outside::NavigateError::NotLocal },
        { "https://example.com/", outside::NavigateError::NotLocal },
        { "ftp://example.com/x", outside::NavigateError::NotLocal },
        { "javascript:alert(1)", outside::NavigateError::NotLocal },
        { Url("missing.htm"), outside::NavigateError::Unreadable },
        { Url("sub"), outside::NavigateError::Unreadable }, // a folder
        { Url("a.htm").substr(0, Url("a.htm").size() - 5) + "%00a.htm", outside::NavigateError::BadUrl },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(m_browser->Navigate(c.url), c.want);
        EXPECT_STRNE(outside::DescribeNavigateError(c.want), "");
    }
    EXPECT_TRUE(m_events.log.empty());
    EXPECT_EQ(m_browser->LocationURL(), Url("a.htm"));

    // A web link in a page is refused too: the page stays.
    m_browser->Navigate(Url("b.htm"));
    m_events.log.clear();
    EXPECT_TRUE(m_browser->ClickAt(PointOnLink("example.com/")));
    EXPECT_TRUE(m_events.log.empty());
    EXPECT_EQ(m_browser->LocationURL(), Url("b.htm"));
}

// The parser's library is loaded at the first page; a process where it does not load (a
// broken copy found first on the library path) gets the unreadable page's refusal, not a crash.
TEST_F(WebBrowserTest, APageIsUnreadableWhenTheParserDoesNotLoad)
{
    const fs::path libraries = m_dir / "broken libxml2";
    fs::create_directories(libraries);
    std::ofstream(libraries / "libxml2.so.2") << "not a library";
    const char* const inherited = std::getenv("LD_LIBRARY_PATH");
    const std::optional<std::string> saved = inherited ? std::optional<std::string>(inherited) : std::nullopt;
    // An empty entry would name the current folder.
    const std::string rest = saved && !saved->empty() ? ":" + *saved : "";
    setenv("LD_LIBRARY_PATH", (libraries.string() + rest).c_str(), 1);
    // The child starts afresh, so that the loader reads the path above.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const outside::NavigateError error = m_browser->Navigate(Path("a.htm"));
            const bool refused = error == outside::NavigateError::Unreadable && m_events.log.empty()
                && m_browser->LocationURL().empty();
            fs::remove_all(m_dir); // the child's own pages: its TearDown does not run
            std::exit(refused ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
    if (saved)
        setenv("LD_LIBRARY_PATH", saved->c_str(), 1);
    else
        unsetenv("LD_LIBRARY_PATH");
}

TEST_F(WebBrowserTest, AsksForANewWindowOnceAndShowsThePageInPlace)
{
    m_browser->Navigate(Url("b.htm"));
    const POINT elsewhere = PointOnLink("c.htm"); // the first link to c
    const POINT targeted = [&] {
        // The second link to c, the one with a target, is on the next paragraph: past a gap.
        bool gap = false;
        for (LONG y = elsewhere.y; y < 260; y += 2) {
            const bool onLink = m_browser->LinkAt({ elsewhere.x, y }).ends_with("c.htm");
            gap = gap || !onLink;
            if (gap && onLink)
                return POINT { elsewhere.x, y };
        }
        return POINT { -1, -1 };
    }();

    // A host that navigates in place with the target frame and says it processed the request,
    // as the help viewer does: one request, one navigation.
    m_events.onNewWindow = [this](const std::string& url, bool& processed) {
        m_browser->Navigate(url);
        m_browser->ClickAt({ 0, 0 });
        processed = true;
    };
    m_events.log.clear();
    ASSERT_TRUE(m_browser->ClickAt(targeted));
    EXPECT_EQ(m_events.log.front(), "new " + Url("sub/c.htm") + " help2");
    EXPECT_EQ(std::count_if(
                  m_events.log.begin(), m_events.log.end(), [](auto& e) { return e.starts_with("new "); }),
        1);
    EXPECT_EQ(std::count_if(
                  m_events.log.begin(), m_events.log.end(), [](auto& e) { return e.starts_with("nav "); }),
        1);
    EXPECT_EQ(m_browser->LocationURL(), Url("sub/c.htm"));

    // A host that leaves the request unprocessed: the page is shown in place.
    m_browser->GoBack();
    m_events.onNewWindow = nullptr;
    m_events.log.clear();
    ASSERT_TRUE(m_browser->ClickAt(targeted));
    EXPECT_EQ(m_events.log.at(0), "new " + Url("sub/c.htm") + " help2");
    EXPECT_EQ(m_events.log.at(3), "nav " + Url("sub/c.htm"));
    EXPECT_EQ(m_browser->LocationURL(), Url("sub/c.htm"));
}

TEST_F(WebBrowserTest, AClickOnALinkOfTheSampleHelpFollowsIt)
{
    const std::string help = OUTSIDE_SAMPLE_HELP;
    ASSERT_EQ(m_browser->Navigate(help + "/content.htm"), outside::NavigateError::None);
    EXPECT_EQ(m_browser->LocationName(), "Help Contents");
    const POINT pt = PointOnLink("topics/viewer.htm");
    EXPECT_EQ(m_browser->LinkAt({ -5, pt.y }), "");
    m_events.log.clear();
    // A press that starts off the link and ends on it follows nothing.
    testkit::MouseDown(testkit::MouseButton::Left, testkit::ClientPoint(m_hwnd, 2, pt.y));
    testkit::MouseUp(testkit::MouseButton::Left, testkit::ClientPoint(m_hwnd, pt.x, pt.y));
    testkit::PumpMessages();
    EXPECT_TRUE(m_events.log.empty());
    testkit::Click(testkit::MouseButton::Left, testkit::ClientPoint(m_hwnd, pt.x, pt.y));
    testkit::PumpMessages();
    EXPECT_EQ(m_browser->LocationURL(), "file://" + help + "/topics/viewer.htm");
    EXPECT_NE(
        std::find(m_events.log.begin(), m_events.log.end(), "nav file://" + help + "/topics/viewer.htm"),
        m_events.log.end());
    m_browser->GoBack();
    EXPECT_EQ(m_browser->LocationURL(), "file://" + help + "/content.htm");
}

TEST_F(WebBrowserTest, ShowsAScrollBarOnlyForALongPage)
{
    std::string longPage = "<title>Long</title>";
    for (int i = 0; i < 40; ++i)
        longPage += "<p>Paragraph " + std::to_string(i) + "</p>";
    Write("long.htm", longPage);
    m_browser->Navigate(Path("a.htm"));
    EXPECT_EQ(GetWindowLongA(m_hwnd, GWL_STYLE) & WS_VSCROLL, 0);
    m_browser->Navigate(Path("long.htm"));
    EXPECT_NE(GetWindowLongA(m_hwnd, GWL_STYLE) & WS_VSCROLL, 0);
    SendMessageA(m_hwnd, WM_VSCROLL, SB_PAGEDOWN, 0);
    EXPECT_GT(GetScrollPos(m_hwnd, SB_VERT), 0);
    m_browser->GoBack();
    EXPECT_EQ(GetWindowLongA(m_hwnd, GWL_STYLE) & WS_VSCROLL, 0);
}

TEST_F(WebBrowserTest, DrawsTheSamplePage)
{
    // sample.htm has headings, a paragraph with bold and italic words, a list and a link.
    ASSERT_EQ(
        m_browser->Navigate(std::string(OUTSIDE_TEST_DATA) + "/sample.htm"), outside::NavigateError::None);
    testkit::PumpMessages();
    // sample.png was written from this window and checked by eye; small tolerance for glyph
    // rasterising differences between FreeType builds.
    const auto result = testkit::CompareWithGolden(
        m_host, std::string(OUTSIDE_GOLDEN_DIR) + "/sample.png", OUTSIDE_OUTPUT_DIR, 8, 40);
    EXPECT_TRUE(result.matches) << result.problem << " " << result.differingPixels << " pixels differ, see "
                                << result.actualPath;
}

} // namespace
