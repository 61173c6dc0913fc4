// URLs of the browser: which ones are local, how links resolve and which file a URL names.
#include "WebBrowserUrl.h"

#include <gtest/gtest.h>

namespace {

using outside::UrlKind;

TEST(WebBrowserUrl, ClassifiesOnlyFileUrlsAndPathsAsLocal)
{
    struct Case {
        const char* url;
        UrlKind want;
    };
    const Case cases[] = {
        { "file://C|/a/b.htm", UrlKind::File },
        { "FILE:///a/b.htm", UrlKind::File },
        { "C:\\a\\b.htm", UrlKind::LocalPath },
        { "c:/a/b.htm", UrlKind::LocalPath },
        { "/a/b.htm", UrlKind::LocalPath },
        { "http://example.com/", UrlKind::OtherScheme },
        { "https://example.com/x.htm", UrlKind::OtherScheme },
        { "javascript:alert(1)", UrlKind::OtherScheme },
        { "mailto:someone@example.com", UrlKind::OtherScheme },
        { "topics/viewer.htm", UrlKind::Relative },
        { "../a.htm#top", UrlKind::Relative },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(outside::ClassifyUrl(c.url), c.want);
    }
}

TEST(WebBrowserUrl, MapsFileUrlsToDecodedPaths)
{
    struct Case {
        const char* url;
        const char* want; // nullptr: names no file
    };
    const Case cases[] = {
        { "file://C|/a/b.htm", "C:\\a\\b.htm" },
        { "file:///C:/a/b.htm", "C:\\a\\b.htm" },
        { "file:///c|/a/b.htm", "c:\\a\\b.htm" },
        { "file:/C:/a/b.htm", "C:\\a\\b.htm" },
        { "file:///a/b.htm", "\\a\\b.htm" },
        { "file://localhost/a/b.htm", "\\a\\b.htm" },
        { "file://server/share/b.htm", "\\\\server\\share\\b.htm" },
        // Escapes decode after the fragment and query are cut, so an escaped '#' is a name.
        { "file://C|/My%20Help/b.htm#part", "C:\\My Help\\b.htm" },
        { "file://C|/No%231/%25x.htm?q=1", "C:\\No#1\\%x.htm" },
        { "file://C|/a/100%.htm", "C:\\a\\100%.htm" },
        { "file://C|/a/%00.htm", nullptr },
        { "file://C|/a/", nullptr },
        { "http://example.com/a.htm", nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        const auto path = outside::FilePathFromUrl(c.url);
        if (c.want)
            EXPECT_EQ(path.value_or("(none)"), c.want);
        else
            EXPECT_FALSE(path.has_value()) << *path;
    }
}

TEST(WebBrowserUrl, ResolvesLinksAgainstThePage)
{
    struct Case {
        const char* base;
        const char* href;
        const char* want;
    };
    const Case cases[] = {
        { "file://C|/h/Help/content.htm", "topics/viewer.htm", "file://C|/h/Help/topics/viewer.htm" },
        { "file://C|/h/Help/topics/viewer.htm", "../content.htm", "file://C|/h/Help/content.htm" },
        { "file://C|/h/Help/topics/viewer.htm", "../../../../x.htm", "file://C|/x.htm" },
        { "file://C|/h/Help/a.htm", "./b/./c.htm", "file://C|/h/Help/b/c.htm" },
        { "file:///C:/h/a.htm", "/root.htm", "file:///root.htm" },
        { "file://C|/h/My%20Help/a.htm", "b%20c.htm#s", "file://C|/h/My%20Help/b%20c.htm#s" },
        { "file://C|/h/a.htm#old", "#new", "file://C|/h/a.htm#new" },
        { "file://C|/h/a.htm", "http://example.com/x", "http://example.com/x" },
        { "file://C|/h/a.htm", "//server/share/x.htm", "file://server/share/x.htm" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.base) + " + " + c.href);
        EXPECT_EQ(outside::ResolveUrl(c.base, c.href), c.want);
    }
}

TEST(WebBrowserUrl, EncodesPathsIntoFileUrls)
{
    EXPECT_EQ(outside::FileUrlFromPath("C:\\My Help #1\\100%.htm"), "file:///C:/My%20Help%20%231/100%25.htm");
    EXPECT_EQ(outside::FileUrlFromPath("/usr/share/a.htm"), "file:///usr/share/a.htm");
    EXPECT_EQ(outside::FilePathFromUrl(outside::FileUrlFromPath("C:\\My Help #1\\100%.htm")).value(),
        "C:\\My Help #1\\100%.htm");
}

} // namespace
