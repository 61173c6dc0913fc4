// A help folder anyone may write to, such as one in /tmp: a page another user planted there as
// a link to this user's private page is not read, so nothing of it reaches the files anyone can
// read; the user's own link there is read as any page.
#include "HelpBuilder.h"

#include "HelpSearch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

TEST(HelpBuildLinks, APrivatePageIsNotReadThroughAnotherUsersLink)
{
    const fs::path root = fs::temp_directory_path() / ("helpbuild-links-" + std::to_string(getpid()));
    fs::remove_all(root);
    const fs::path shared = root / "shared";
    const fs::path home = root / "home";
    fs::create_directories(shared);
    fs::create_directories(home);
    std::ofstream(shared / "open.htm") << "<title>Open</title><p>everyone</p>";
    std::ofstream(home / "secret.htm") << "<title>Secret</title><meta name=keywords content=\"hidden\">"
                                          "<p>xylophone</p>";
    fs::permissions(home / "secret.htm", fs::perms::owner_read | fs::perms::owner_write);
    fs::permissions(home, fs::perms::owner_all);
    fs::permissions(shared, fs::perms::all | fs::perms::sticky_bit);
    const uid_t other = geteuid() + 4242;
    fs::create_symlink(home / "secret.htm", shared / "planted.htm");
    if (lchown((shared / "planted.htm").c_str(), other, static_cast<gid_t>(-1)) != 0) {
        fs::remove_all(root);
        GTEST_SKIP() << "giving a link to another user needs the superuser";
    }
    for (const uid_t owner : { other, geteuid() }) {
        SCOPED_TRACE(owner == other ? "another user's link" : "the user's own link");
        ASSERT_EQ(lchown((shared / "planted.htm").c_str(), owner, static_cast<gid_t>(-1)), 0);
        std::ostringstream log;
        ASSERT_TRUE(helpbuild::BuildHelpFolder(shared.string(), log)) << log.str();
        help::HelpSearch search;
        search.Load((shared.string() + "/").c_str());
        const bool read = owner != other;
        EXPECT_EQ(search.Index().size(), read ? 2u : 1u); // open.htm's entry, and the secret page's
        EXPECT_EQ(search.Find("xylophone").empty(), !read);
        EXPECT_EQ(fs::exists(shared / "planted.tfs"), read);
        EXPECT_EQ(
            log.str().find("planted.htm: warning: cannot read the page (the link is another user's, in a "
                           "shared folder)")
                != std::string::npos,
            !read)
            << log.str();
        fs::remove(shared / "planted.tfs");
    }
    fs::remove_all(root);
}

} // namespace
