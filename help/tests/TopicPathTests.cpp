// Topic URLs, the program's folder, and the mapping from a viewer URL back to the page's files.
#include "CStringText.h"

#include "HelpPaths.h"

#include <zqhelp/HelpTopic.h>

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace {

using help::PagePathFromUrl;
using help::PageTitlePath;
using help::TopicUrl;

using helptest::Str;

struct TopicCase {
    const char* folder;
    int type;
    const char* name;
    const char* url;
};

constexpr TopicCase kTopics[] = {
    { "C:\\Apps\\Suite\\", 2, "chooscol.htm", "file://C|/Apps/Suite/Help/dialog/chooscol.htm" },
    { "C:\\Apps\\Suite\\", 3, "dialog/chooscol.htm", "file://C|/Apps/Suite/Help/dialog/chooscol.htm" },
    { "C:\\Apps\\Suite\\", 0, "", "file://C|/Apps/Suite/Help/content.htm" },
    { "C:\\Apps\\Suite\\", 0, "#top", "file://C|/Apps/Suite/Help/content.htm#top" },
    { "C:\\Apps\\Suite\\", 1, "main.htm", "file://C|/Apps/Suite/Help/window/main.htm" },
    { "C:\\Apps\\Suite\\", 4, "a/b.htm", "file://C|/Apps/Suite/Help/a/b.htm" },
    { "C:\\Apps\\Suite\\", -1, "a/b.htm", "file://C|/Apps/Suite/Help/a/b.htm" },
    { "C:\\", 2, ".htm", "file://C|/Help/dialog/.htm" },
    // A network share: its two backslashes give four slashes after "file:".
    { "\\\\server\\share\\Suite\\", 2, "x.htm", "file:////server/share/Suite/Help/dialog/x.htm" },
    // Blanks, '#' and '%' in the folder are escaped; the name stays a URL-relative path.
    { "C:\\My Apps\\#1 100%\\", 2, "x.htm", "file://C|/My%20Apps/%231%20100%25/Help/dialog/x.htm" },
};

TEST(TopicUrl, Table)
{
    for (const auto& t : kTopics) {
        SCOPED_TRACE(testing::Message() << t.folder << " type " << t.type << " " << t.name);
        EXPECT_EQ(Str(TopicUrl(t.folder, static_cast<DTopicType>(t.type), t.name)), t.url);
    }
}

TEST(TopicUrl, PageFilesRoundTripThroughTheViewerUrl)
{
    constexpr const char* kFolders[] = {
        "C:\\Apps\\Suite\\",
        "\\\\server\\share\\Suite\\",
        "C:\\My Apps\\",
        "C:\\Sharp#Apps\\",
        "C:\\100%\\",
        "C:\\50%20off\\",
        "C:\\Caf\xe9\\",
    };
    for (const char* folder : kFolders) {
        SCOPED_TRACE(folder);
        const CString url = TopicUrl(folder, TopicDialog, "chooscol.htm");
        const CString page = PagePathFromUrl(std::string_view(url, url.GetLength()));
        EXPECT_EQ(Str(page), std::string(folder) + "Help\\dialog\\chooscol.htm");
        EXPECT_EQ(Str(PageTitlePath(std::string_view(page, page.GetLength()))),
            std::string(folder) + "Help\\dialog\\chooscol.tfs");
    }
}

TEST(PagePathFromUrl, Table)
{
    struct Case {
        const char* url;
        const char* path;
    };
    constexpr Case kCases[] = {
        { "file://C|/Apps/Help/a.htm", "C:\\Apps\\Help\\a.htm" },
        { "file:///C:/Apps/Help/a.htm", "C:\\Apps\\Help\\a.htm" },
        { "file://server/share/a.htm", "\\\\server\\share\\a.htm" },
        { "file:\\\\server\\share\\a.htm", "\\\\server\\share\\a.htm" },
        { "file://C|/Help/a.htm#part", "C:\\Help\\a.htm" },
        { "file://C|/Help/100%/a%2", "C:\\Help\\100%\\a%2" }, // stray '%' kept
        { "FILE://C|/a.htm", "FILE://C|/a.htm" }, // the scheme's case matters
        { "http://example.com/a.htm", "http://example.com/a.htm" },
    };
    for (const auto& t : kCases) {
        SCOPED_TRACE(t.url);
        EXPECT_EQ(Str(PagePathFromUrl(t.url)), t.path);
    }
}

TEST(PageTitlePath, CutsAtTheLastDot)
{
    EXPECT_EQ(Str(PageTitlePath("C:\\Help\\dialog\\chooscol.htm")), "C:\\Help\\dialog\\chooscol.tfs");
    EXPECT_EQ(Str(PageTitlePath("C:\\Help\\a.b.html")), "C:\\Help\\a.b.tfs");
    EXPECT_EQ(Str(PageTitlePath("no-dot")), ".tfs");
}

TEST(DHelpTopic, GetTopicPathUsesTheProgramsFolder)
{
    char program[4096];
    ASSERT_GT(GetModuleFileNameA(nullptr, program, sizeof program), 0u);
    std::string folder(program);
    folder.resize(folder.rfind('\\') + 1);
    EXPECT_EQ(Str(help::ProgramFolder()), folder);

    DHelpTopic topic(TopicDialog, "HELPBOOKMARKS.htm");
    const std::string url = Str(topic.GetTopicPath());
    EXPECT_EQ(url.rfind("file://C|/", 0), 0u) << url;
    EXPECT_EQ(url, Str(TopicUrl(folder, TopicDialog, "HELPBOOKMARKS.htm")));

    // A default topic is the contents page; copies are independent.
    DHelpTopic contents;
    EXPECT_EQ(contents.m_type, TopicContents);
    EXPECT_TRUE(contents.m_name.IsEmpty());
    DHelpTopic copy(topic);
    copy.m_name = "other.htm";
    contents = copy;
    copy.m_type = TopicRelative;
    EXPECT_EQ(Str(topic.m_name), "HELPBOOKMARKS.htm");
    EXPECT_EQ(Str(contents.m_name), "other.htm");
    EXPECT_EQ(contents.m_type, TopicDialog);
}

} // namespace
