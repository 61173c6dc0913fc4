// helpbuild over tiny help folders, read back with the help library's readers.
#include "HelpBuilder.h"
#include "HtmlPage.h"

#include "HelpSearch.h"
#include "PageTitleFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string Str(const CString& s)
{
    return std::string(s, s.GetLength());
}

class HelpBuildTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_dir = fs::temp_directory_path()
            / ("helpbuild-" + std::to_string(getpid()) + "-"
                + testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir / "sub");
    }
    void TearDown() override { fs::remove_all(m_dir); }

    void Page(const std::string& relative, const std::string& html)
    {
        std::ofstream(m_dir / relative) << html;
    }
    std::string Path(const std::string& relative) const { return (m_dir / relative).string(); }

    fs::path m_dir;
};

TEST_F(HelpBuildTest, PagesGiveTitleFilesIndexAndWordList)
{
    Page("a.htm", R"(<html><head><meta charset="utf-8"><title> Alpha
        Page </title><meta name="keywords" content="alpha, , beta gamma ">
        <link rel="see-also" href="sub/b.htm" title="The  B page">
        <link rel="SEE-ALSO" href="../outside.htm" title="Outside">
        <link rel="see-also" href="sub/with blank.htm" title="Blank">
        <script>var hidden = 1;</script></head>
        <body><h1>Shared words</h1><p>Unique to A, café.</p></body></html>)");
    Page("sub/b.htm", R"(<html><head><title>B Title</title>
        <link rel="see-also" href="../a.htm"></head><body><p>SHARED here</p></body></html>)");
    Page("sub/none.html", "<html><body><p>Shared but without a title or keywords</p></body></html>");
    Page("notes.txt", "not a page");

    std::ostringstream log;
    ASSERT_TRUE(helpbuild::BuildHelpFolder(m_dir.string(), log)) << log.str();
    EXPECT_NE(log.str().find("../outside.htm"), std::string::npos) << log.str();
    EXPECT_NE(log.str().find("with blank"), std::string::npos) << log.str();

    help::PageTitle a;
    ASSERT_EQ(help::LoadPageTitle(Path("a.tfs").c_str(), a), help::ReadStatus::Ok);
    EXPECT_EQ(Str(a.title), "Alpha Page");
    ASSERT_EQ(a.seeAlso.size(), 1u);
    EXPECT_EQ(Str(help::SeeAlsoLine(a.seeAlso[0])), "sub/b.htm The B page");

    help::PageTitle b;
    ASSERT_EQ(help::LoadPageTitle(Path("sub/b.tfs").c_str(), b), help::ReadStatus::Ok);
    EXPECT_EQ(Str(b.title), "B Title");
    ASSERT_EQ(b.seeAlso.size(), 1u);
    EXPECT_EQ(Str(help::SeeAlsoLine(b.seeAlso[0])), "a.htm a.htm");
    EXPECT_TRUE(fs::exists(Path("sub/none.tfs")));

    // Index: a's keywords, then b's title standing in for keywords; the untitled page has none.
    help::HelpSearch search;
    search.Load((m_dir.string() + "/").c_str());
    const auto& index = search.Index();
    ASSERT_EQ(index.size(), 3u);
    EXPECT_EQ(Str(index[0].keyword), "alpha");
    EXPECT_EQ(Str(index[1].keyword), "beta gamma");
    EXPECT_EQ(Str(index[2].keyword), "B Title");
    EXPECT_EQ(Str(index[2].topic), "sub/b.htm");

    EXPECT_EQ(search.Find("shared"), (std::vector<UINT> { 0, 1, 2 }));
    EXPECT_EQ(search.Find("Unique SHARED"), (std::vector<UINT> { 0, 1 }));
    EXPECT_EQ(search.Find("caf\xe9"), (std::vector<UINT> { 0, 1 }));
    EXPECT_EQ(search.Find("page"), (std::vector<UINT> { 0, 1 })); // title words count
    EXPECT_TRUE(search.Find("hidden").empty()); // script text does not
    EXPECT_TRUE(search.Find("without").empty()); // a page with no entries
}

TEST_F(HelpBuildTest, MissingFolderFails)
{
    std::ostringstream log;
    EXPECT_FALSE(helpbuild::BuildHelpFolder(Path("nothing"), log));
    EXPECT_FALSE(log.str().empty());
}

TEST(ResolveHelpLink, Table)
{
    struct Case {
        const char* page;
        const char* href;
        const char* topic;
    };
    constexpr Case kCases[] = {
        { "content.htm", "dialog/x.htm", "dialog/x.htm" },
        { "dialog/a.htm", "b.htm", "dialog/b.htm" },
        { "dialog/a.htm", "../topics/./c.htm", "topics/c.htm" },
        { "dialog/a.htm", "..\\c.htm", "c.htm" },
        { "dialog/a.htm", "../../c.htm", "" },
        { "a.htm", "/etc/passwd", "" },
        { "a.htm", "http://example.com/x.htm", "" },
        { "a.htm", "", "" },
    };
    for (const auto& t : kCases) {
        SCOPED_TRACE(std::string(t.page) + " " + t.href);
        EXPECT_EQ(helpbuild::ResolveHelpLink(t.page, t.href), t.topic);
    }
}

// The sample help folder that the build makes beside the programs.
TEST(SampleHelpFolder, BookmarksTopicIsTitledAndFound)
{
    const std::string folder = SAMPLE_HELP_DIR;
    help::PageTitle page;
    ASSERT_EQ(
        help::LoadPageTitle((folder + "/dialog/HELPBOOKMARKS.tfs").c_str(), page), help::ReadStatus::Ok);
    EXPECT_EQ(Str(page.title), "Bookmarks");
    EXPECT_FALSE(page.seeAlso.empty());

    help::HelpSearch search;
    search.Load((folder + "/").c_str());
    bool found = false;
    for (const UINT topic : search.Find("bookmarks delete"))
        found = found || Str(search.Index()[topic].topic) == "dialog/HELPBOOKMARKS.htm";
    EXPECT_TRUE(found);
}

} // namespace
