// helpbuild over tiny help folders, read back with the help library's readers.
#include "HelpBuilder.h"
#include "HtmlPage.h"
#include "WordIndex.h"

#include "HelpSearch.h"
#include "PageTitleFile.h"

#include <pravane/kernel/Faults.h>
#include <testkit/FileBytes.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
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
        fs::create_directories((m_dir / relative).parent_path());
        std::ofstream(m_dir / relative) << html;
    }
    std::string Path(const std::string& relative) const { return (m_dir / relative).string(); }

    bool Build(std::string& log)
    {
        std::ostringstream out;
        const bool built = helpbuild::BuildHelpFolder(m_dir.string(), out);
        log = out.str();
        return built;
    }
    help::HelpSearch Search() const
    {
        help::HelpSearch search;
        search.Load((m_dir.string() + "/").c_str());
        return search;
    }
    std::string TitleOf(const std::string& relative) const
    {
        help::PageTitle page;
        help::LoadPageTitle(Path(relative).c_str(), page);
        return Str(page.title);
    }

    fs::path m_dir;
};

bool Mentions(const std::string& log, const std::string& text)
{
    return log.find(text) != std::string::npos;
}

// Root reads every folder whatever its permissions; a test of unreadable folders gives up
// that power for its span (the effective set only, so it can be taken back).
class WithoutOverridingPermissions {
public:
    WithoutOverridingPermissions()
    {
        if (geteuid() != 0)
            return;
        __user_cap_header_struct header { _LINUX_CAPABILITY_VERSION_3, 0 };
        __user_cap_data_struct data[2] {};
        if (syscall(SYS_capget, &header, data) != 0)
            return;
        std::copy(std::begin(data), std::end(data), std::begin(m_saved));
        for (const int capability : { CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH })
            data[capability / 32].effective &= ~(1u << (capability % 32));
        m_dropped = syscall(SYS_capset, &header, data) == 0;
    }
    ~WithoutOverridingPermissions()
    {
        __user_cap_header_struct header { _LINUX_CAPABILITY_VERSION_3, 0 };
        if (m_dropped)
            syscall(SYS_capset, &header, m_saved);
    }
    WithoutOverridingPermissions(const WithoutOverridingPermissions&) = delete;
    WithoutOverridingPermissions& operator=(const WithoutOverridingPermissions&) = delete;

    // False when the test runs as root and could not give the power up.
    bool Holds() const { return geteuid() != 0 || m_dropped; }

private:
    __user_cap_data_struct m_saved[2] {};
    bool m_dropped = false;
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

// Pages without a declared character set: UTF-8 when they are well-formed UTF-8, else the
// ANSI code page; declared sets and byte-order marks are followed. Titles, keywords and words
// come out in the ANSI code page (1252 here).
TEST_F(HelpBuildTest, CharacterSetOfEachPage)
{
    struct Case {
        const char* name;
        std::string html;
    };
    const Case kCases[] = {
        { "utf8",
            "<title>Caf\xC3\xA9</title><meta name=keywords "
            "content=\"na\xC3\xAFve\"><p>d\xC3\xA9j\xC3\xA0</p>" },
        { "ansi", "<title>Caf\xE9</title><meta name=keywords content=\"na\xEFve\"><p>d\xE9j\xE0</p>" },
        { "declared",
            "<meta charset=\"windows-1252\"><title>Caf\xE9</title><meta name=keywords "
            "content=\"na\xEFve\"><p>d\xE9j\xE0</p>" },
        { "bom",
            "\xEF\xBB\xBF<title>Caf\xC3\xA9</title><meta name=keywords "
            "content=\"na\xC3\xAFve\"><p>d\xC3\xA9j\xC3\xA0</p>" },
    };
    for (const Case& c : kCases)
        Page(std::string(c.name) + ".htm", "<html><head>" + c.html + "</body></html>");
    std::string log;
    ASSERT_TRUE(Build(log)) << log;
    help::HelpSearch search = Search();
    ASSERT_EQ(search.Index().size(), std::size(kCases));
    for (size_t i = 0; i < std::size(kCases); ++i) {
        SCOPED_TRACE(kCases[i].name);
        EXPECT_EQ(TitleOf(std::string(kCases[i].name) + ".tfs"), "Caf\xE9");
        EXPECT_EQ(Str(search.Index()[i].keyword), "na\xEFve");
    }
    EXPECT_EQ(search.Find("D\xC9J\xC0 caf\xE9").size(), std::size(kCases));
}

// The index names each page so that the name opens it: in the code page when it can be spelled
// there, else as the file system holds it.
TEST_F(HelpBuildTest, TopicsNameTheirPagesWhateverTheirFileNames)
{
    const struct {
        const char* file;
        const char* topic;
    } kCases[] = {
        { "a-caf\xC3\xA9.htm", "a-caf\xE9.htm" }, // UTF-8 the page holds
        { "b-caf\xE9.htm", "b-caf\xE9.htm" }, // not UTF-8: as stored
        { "c-\xC4\x80.htm", "c-\xC4\x80.htm" }, // a character the page lacks: as stored
    };
    for (const auto& c : kCases)
        Page(c.file, "<html><head><title>T</title></head><body>x</body></html>");
    std::string log;
    ASSERT_TRUE(Build(log)) << log;
    help::HelpSearch search = Search();
    std::vector<std::string> topics;
    for (const auto& entry : search.Index())
        topics.push_back(Str(entry.topic));
    std::sort(topics.begin(), topics.end());
    ASSERT_EQ(topics.size(), std::size(kCases));
    for (size_t i = 0; i < std::size(kCases); ++i)
        EXPECT_EQ(topics[i], kCases[i].topic);
}

// The word list holds the words as the search cuts what is typed.
TEST_F(HelpBuildTest, WordsWithApostrophesAndHyphensAreFound)
{
    Page("a.htm", "<title>Post</title><p>Don't send e-mail to the X-ray room.</p>");
    Page("b.htm",
        "<meta charset=utf-8><title>Quotes</title><p>Don\xE2\x80\x99t \xE2\x80\x9Cquote\xE2\x80\x9D me.</p>");
    std::string log;
    ASSERT_TRUE(Build(log)) << log;
    const help::HelpSearch search = Search();
    EXPECT_EQ(search.Find("don't"), (std::vector<UINT> { 0, 1 }));
    EXPECT_EQ(search.Find("E-mail x-ray"), std::vector<UINT> { 0 });
    EXPECT_EQ(search.Find("\"quote\""), std::vector<UINT> { 1 });
    EXPECT_TRUE(search.Find("mail").empty()); // "e-mail" is one word
}

// One page with thousands of keywords made the word list grow with words times keywords
// (600 MB for 3,000 keywords and 50,000 words): each word names a page by its first entries.
TEST_F(HelpBuildTest, ManyKeywordsKeepTheWordListSmall)
{
    std::string keywords;
    for (int k = 0; k < 3000; ++k)
        keywords += "keyword" + std::to_string(k) + ", ";
    std::string words;
    for (int w = 0; w < 5000; ++w)
        words += "word" + std::to_string(w) + " ";
    Page(
        "big.htm", "<title>Big</title><meta name=keywords content=\"" + keywords + "\"><p>" + words + "</p>");
    Page("small.htm", "<title>Small</title><p>word7</p>");
    std::string log;
    ASSERT_TRUE(Build(log)) << log;
    EXPECT_TRUE(Mentions(log, "big.htm: warning: 3000 keywords")) << log;
    EXPECT_LT(fs::file_size(Path("Help.wls")), 1'000'000u); // 60 MB before
    const help::HelpSearch search = Search();
    ASSERT_EQ(search.Index().size(), 3001u); // every keyword stays in the index
    const std::vector<UINT> found = search.Find("word7");
    ASSERT_EQ(found.size(), helpbuild::WordIndex::kMaxEntriesPerPage + 1);
    EXPECT_EQ(Str(search.Index()[found.front()].topic), "big.htm");
    EXPECT_EQ(found.back(), 3000u);
}

// What a build cannot use is left out with a warning, and the build goes on.
TEST_F(HelpBuildTest, WarnsAboutWhatItSkipsAndGoesOn)
{
    Page("a.htm",
        "<title>A</title><link rel=see-also href=\"gone.htm\"><link rel=see-also href=\"SUB/B.HTM\">"
        "<p>alpha</p>");
    Page("sub/b.htm", "<p>no title</p>");
    Page("locked/c.htm", "<title>C</title>");
    Page("d.htm", "<title>D</title><meta name=keywords content=\"delta\">");
    // Bytes its converter refuses: libxml2 would complain on standard error.
    Page("e.htm",
        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=shift_jis\"><title>E\x81</title>");
    fs::permissions(m_dir / "locked", fs::perms::none);
    fs::permissions(m_dir / "d.htm", fs::perms::none);
    std::string log;
    bool built = false;
    {
        WithoutOverridingPermissions unprivileged;
        if (!unprivileged.Holds())
            GTEST_SKIP() << "cannot give up root's access to every file";
        testing::internal::CaptureStderr();
        built = Build(log);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    }
    fs::permissions(m_dir / "locked", fs::perms::owner_all);
    ASSERT_TRUE(built) << log;
    EXPECT_TRUE(Mentions(log, "helpbuild: locked: warning: cannot read the folder (permission denied)"))
        << log;
    EXPECT_TRUE(Mentions(log, "helpbuild: d.htm: warning: cannot read the page (permission denied)")) << log;
    EXPECT_TRUE(Mentions(log, "helpbuild: sub/b.htm: warning: no title and no keywords")) << log;
    EXPECT_TRUE(Mentions(
        log, "helpbuild: a.htm: warning: see-also link to gone.htm, which is not in the help folder"))
        << log;
    EXPECT_FALSE(Mentions(log, "SUB/B.HTM")) << log; // the viewer finds it whatever its case
    const help::HelpSearch search = Search();
    ASSERT_EQ(search.Index().size(), 2u);
    EXPECT_EQ(Str(search.Index()[0].keyword), "A");
    EXPECT_EQ(Str(search.Index()[1].topic), "e.htm");
}

// What is named as a page but is no file to read is named, and the rest is built.
TEST_F(HelpBuildTest, WhatIsNamedAsAPageButCannotBeReadIsNamed)
{
    Page("a.htm", "<title>A</title>");
    Page("folder.htm/inner.htm", "<title>Inner</title>");
    ASSERT_EQ(mkfifo((m_dir / "pipe.htm").c_str(), 0600), 0);
    fs::create_symlink("gone.htm", m_dir / "dangling.htm");
    std::string log;
    ASSERT_TRUE(Build(log)) << log;
    EXPECT_TRUE(Mentions(log,
        "helpbuild: pipe.htm: warning: is not a regular file (a pipe, device or socket); "
        "it is left out"))
        << log;
    EXPECT_TRUE(Mentions(log,
        "helpbuild: dangling.htm: warning: a link to nothing (its target does not exist); it is left out"))
        << log;
    EXPECT_TRUE(
        Mentions(log, "helpbuild: folder.htm: warning: is a folder, not a page; the pages in it are read"))
        << log;
    const help::HelpSearch search = Search();
    ASSERT_EQ(search.Index().size(), 2u);
}

// Two pages whose title files would have one name are named, and neither is shown with the
// other's title; a page whose name the viewer reads as part of a link is named.
TEST_F(HelpBuildTest, PagesSharingATitleFileOrNamedAsLinksAreNamed)
{
    Page("page.htm", "<title>First</title>");
    Page("page.html", "<title>Second</title>");
    Page("a#b.htm", "<title>Hash</title>");
    Page("c%41.htm", "<title>Escape</title>");
    std::string log;
    ASSERT_TRUE(Build(log)) << log;
    EXPECT_TRUE(Mentions(log,
        "helpbuild: page.html: warning: its title file page.tfs is also page.htm's: the page is left out of "
        "the index"))
        << log;
    EXPECT_TRUE(Mentions(log, "helpbuild: a#b.htm: warning: its name holds \"#\"")) << log;
    EXPECT_TRUE(Mentions(log, "helpbuild: c%41.htm: warning: its name holds \"%41\"")) << log;
    EXPECT_EQ(TitleOf("page.tfs"), "First");
    const help::HelpSearch search = Search();
    for (const auto& entry : search.Index())
        EXPECT_NE(Str(entry.topic), "page.html");
}

// A rebuild leaves files that would not change as they are; a failed one leaves every file
// as it was and nothing beside them.
TEST_F(HelpBuildTest, RebuildsReplaceOnlyWhatChanges)
{
    Page("a.htm", "<title>A</title><p>one</p>");
    Page("b.htm", "<title>B</title><p>two</p>");
    std::string log;
    ASSERT_TRUE(Build(log)) << log;
    const auto inode = [&](const char* name) {
        struct stat st { };
        stat(Path(name).c_str(), &st);
        return st.st_ino;
    };
    const ino_t a = inode("a.tfs");
    const ino_t b = inode("b.tfs");
    Page("b.htm", "<title>B again</title><p>two</p>");
    ASSERT_TRUE(Build(log)) << log;
    EXPECT_EQ(inode("a.tfs"), a);
    EXPECT_NE(inode("b.tfs"), b);
    EXPECT_EQ(TitleOf("b.tfs"), "B again");
    const ino_t bAgain = inode("b.tfs");
    Page("b.htm", "<title>B agaiN</title><p>two</p>"); // the same size, other bytes
    ASSERT_TRUE(Build(log)) << log;
    EXPECT_NE(inode("b.tfs"), bAgain);
    EXPECT_EQ(TitleOf("b.tfs"), "B agaiN");

    Page("a.htm", "<title>A changed</title><p>one</p>");
    const auto names = [&] {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(m_dir))
            found.push_back(entry.path().filename().string());
        std::sort(found.begin(), found.end());
        return found;
    };
    const std::vector<std::string> before = names();
    {
        // a.tfs, Help.idx and Help.wls change; the third new file cannot be made.
        kernel::ScopedFaults faults;
        kernel::InjectFault(kernel::Fault::FileOpen, 3);
        EXPECT_FALSE(Build(log));
    }
    EXPECT_TRUE(Mentions(log, "Help.wls: cannot write")) << log;
    EXPECT_EQ(TitleOf("a.tfs"), "A");
    EXPECT_EQ(names(), before);
}

// A page's file in a subfolder that fails at any step of its replacement fails the build and
// leaves every file as it was, with no temporary; a folder sync that fails at the end fails it
// too, though the new files are in place.
TEST_F(HelpBuildTest, AFaultAtAnyStepLeavesTheFilesAsTheyWere)
{
    Page("sub/a.htm", "<title>A</title><p>one</p>");
    std::string log;
    ASSERT_TRUE(Build(log)) << log;
    Page("sub/a.htm", "<title>A changed</title><p>one</p>");
    const auto names = [&] {
        std::vector<std::string> found;
        for (const auto& entry : fs::recursive_directory_iterator(m_dir))
            found.push_back(entry.path().lexically_relative(m_dir).string());
        std::sort(found.begin(), found.end());
        return found;
    };
    const std::vector<std::string> before = names();
    for (const kernel::Fault fault : { kernel::Fault::FileOpen, kernel::Fault::FileWrite,
             kernel::Fault::FileSync, kernel::Fault::FileRename }) {
        SCOPED_TRACE(static_cast<int>(fault));
        kernel::ScopedFaults faults;
        kernel::InjectFault(fault); // at sub/a.tfs, the first file written and put in place
        EXPECT_FALSE(Build(log));
        EXPECT_TRUE(Mentions(log, "a.tfs")) << log;
        EXPECT_EQ(TitleOf("sub/a.tfs"), "A");
        EXPECT_EQ(names(), before);
    }

    // The page's title file and the folders are synced before the index and word list are put
    // in place: a failure there leaves those as they were. A folder that got a new file is named
    // by it, in the words of every writer; one that got none (the top one, here) by itself.
    const std::string index = testkit::ReadWhole(m_dir / "Help.idx");
    const struct {
        int sync; // sub/a.tfs's is the first, then the top folder's and sub's
        std::string says;
    } folderSyncs[] = {
        { 2, m_dir.string() + ": could not be synced: Input/output error" },
        { 3, "sub/a.tfs: written, but its folder could not be synced: Input/output error" },
    };
    for (const auto& c : folderSyncs) {
        SCOPED_TRACE(c.sync);
        const std::string title = "A at sync " + std::to_string(c.sync);
        Page("sub/a.htm", "<title>" + title + "</title><p>two</p>");
        kernel::ScopedFaults faults;
        kernel::InjectFault(kernel::Fault::FileSync, c.sync);
        EXPECT_FALSE(Build(log));
        EXPECT_TRUE(Mentions(log, c.says)) << log;
        EXPECT_EQ(TitleOf("sub/a.tfs"), title);
        EXPECT_EQ(testkit::ReadWhole(m_dir / "Help.idx"), index);
    }
    Page("sub/a.htm", "<title>A once more</title><p>three</p>");
    kernel::ScopedFaults faults;
    kernel::InjectFault(kernel::Fault::FileSync, 6); // sub/a.tfs, two folders, Help.idx, Help.wls
    EXPECT_FALSE(Build(log));
    EXPECT_TRUE(Mentions(log, ": written, but its folder could not be synced: Input/output error")) << log;
    EXPECT_EQ(TitleOf("sub/a.tfs"), "A once more");
    EXPECT_NE(testkit::ReadWhole(m_dir / "Help.idx"), index);
}

// Every changed file waits for its place with its new contents open; a folder of more pages
// than the process may open files still builds, with each page's title in place.
TEST_F(HelpBuildTest, ALargeFolderBuildsWithinTheDescriptorLimit)
{
    constexpr int kPages = 320;
    for (int i = 0; i < kPages; ++i)
        Page("p" + std::to_string(i) + ".htm", "<title>T" + std::to_string(i) + "</title><p>w</p>");
    rlimit old {};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &old), 0);
    rlimit lower = old;
    lower.rlim_cur = std::min<rlim_t>(old.rlim_cur, 300);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &lower), 0);
    std::string log;
    const bool built = Build(log);
    setrlimit(RLIMIT_NOFILE, &old);
    ASSERT_TRUE(built) << log;
    EXPECT_EQ(TitleOf("p0.tfs"), "T0");
    EXPECT_EQ(TitleOf("p319.tfs"), "T319");
}

TEST_F(HelpBuildTest, MissingFolderFails)
{
    std::ostringstream log;
    EXPECT_FALSE(helpbuild::BuildHelpFolder(Path("nothing"), log));
    EXPECT_FALSE(log.str().empty());
}

// Text between two pieces of markup is read as one run, as the parser's tree would hold it:
// references stay inside a word, comments and instructions end one. Elements nested past the
// parser's depth limit end the page's text.
TEST(ParseHtmlPage, WordsAndTitlesFromTheMarkup)
{
    struct Case {
        const char* name;
        std::string html;
        const char* title;
        const char* words;
    };
    std::string deep = "<p>before</p>";
    for (int i = 0; i < 300; ++i)
        deep += "<div>";
    deep += "deep";
    const Case kCases[] = {
        { "references", "<p>don&#39;t e&#45;mail a&amp;b x&#65;y</p>", "", "don't e-mail a b xay" },
        { "comments", "<p>ab<!-- c -->cd<?x y?>ef</p>", "", "ab cd ef" },
        { "nested title", "<title>Two<b> Parts</b></title><title>Other</title>", "Two Parts",
            "two parts other" },
        { "prefixed title", "<x:title>Name spaced</x:title>", "Name spaced", "name spaced" },
        { "hidden", "<script>var a;</script><style>p{}</style><p>shown</p>", "", "shown" },
        { "too deep", deep, "", "before" },
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        helpbuild::HtmlPage page;
        std::string words;
        ASSERT_TRUE(helpbuild::ParseHtmlPage(c.html, "a.htm", page,
            [&](std::string_view word) { words += (words.empty() ? "" : " ") + std::string(word); }));
        EXPECT_EQ(page.title, c.title);
        EXPECT_EQ(words, c.words);
    }
}

// What the help files' code page cannot hold is named wherever it stands: titles, keywords,
// see-also captions and the body's words (the first character a page's text lacks).
TEST(ParseHtmlPage, TextOutsideTheCodePageIsNamed)
{
    const std::string kCannotHold = ", which the help files' code page (1252) cannot hold: ";
    const std::string kStoredAsMark = kCannotHold + "it is stored with \"?\" in its place";
    const struct {
        std::string html;
        std::string title;
        std::vector<std::string> warnings;
    } kCases[] = {
        { "<title>Done \xE2\x9C\x93</title>", "Done ?",
            { "the title \"Done \xE2\x9C\x93\" holds U+2713" + kStoredAsMark } },
        { "<title>Caf\xC3\xA9</title><p>na\xC3\xAFve</p>", "Caf\xE9", {} },
        { "<meta name=keywords content=\"\xD0\x9C\xD0\xBE, Athens\">", "",
            { "the keywords \"\xD0\x9C\xD0\xBE, Athens\" holds U+041C" + kStoredAsMark } },
        { "<link rel=see-also href=b.htm title=\"\xCE\x91\">", "",
            { "the see-also caption \"\xCE\x91\" holds U+0391" + kStoredAsMark } },
        { "<p>\xCE\x91\xCE\xB8</p><p>\xD0\x9C</p>", "",
            { "the page's text holds U+0391" + kCannotHold + "words holding it are not in the word list" } },
        // Separators the page lacks (a minus sign, a thin space, box drawing) become "?", which
        // separates words as they did: only a letter, digit or mark that cuts a word is named.
        { "<p>a\xE2\x88\x92"
          "b c\xE2\x80\x89"
          "d \xE2\x94\x80\xE2\x94\x80</p>",
            "", {} },
        { "<p>x \xE2\x88\x92 cafe\xCC\x81</p>", "",
            { "the page's text holds U+0301" + kCannotHold + "words holding it are not in the word list" } },
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.html);
        helpbuild::HtmlPage page;
        ASSERT_TRUE(helpbuild::ParseHtmlPage(c.html, "a.htm", page, [](std::string_view) {}));
        EXPECT_EQ(page.title, c.title);
        EXPECT_EQ(page.warnings, c.warnings);
    }
}

// A page nested past the parser's depth keeps the text before it and says the rest is lost.
TEST(ParseHtmlPage, APageCutAtTheNestingLimitIsNamed)
{
    std::string html = "<title>Deep</title><p>before</p>";
    for (int i = 0; i < 300; ++i)
        html += "<div>";
    html += "inside";
    helpbuild::HtmlPage page;
    std::vector<std::string> words;
    ASSERT_TRUE(
        helpbuild::ParseHtmlPage(html, "a.htm", page, [&](std::string_view w) { words.emplace_back(w); }));
    ASSERT_EQ(page.warnings.size(), 1u);
    EXPECT_NE(page.warnings[0].find("nested deeper than"), std::string::npos) << page.warnings[0];
    EXPECT_NE(std::find(words.begin(), words.end(), "before"), words.end());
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
