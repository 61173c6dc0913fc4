// Windows-style path resolution onto the POSIX tree, the reverse form and the path helpers.
#include <pravane/kernel/Paths.h>

#include <testkit/TempFolderTest.h>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

using kernel::ResolvePath;

class PathsTest : public testkit::TempFolderTest {
protected:
    void SetUp() override
    {
        testkit::TempFolderTest::SetUp();
        WriteText("Alpha/Beta.txt", "b");
        WriteText("dup/abc", "lower");
        WriteText("dup/ABC", "upper");
    }

    // The test folder as `\tmp\...`: a Windows path without its drive.
    std::string Rooted(std::string_view relative) const { return Windows(relative).substr(2); }
};

TEST_F(PathsTest, ResolvesEverySpellingToTheFileOnDisk)
{
    struct Case {
        std::string spelled, want;
    };
    const Case cases[] = {
        { Windows("alpha\\beta.TXT"), Posix("Alpha/Beta.txt") }, // drive, backslashes, case
        { "c:" + Posix("ALPHA/BETA.txt"), Posix("Alpha/Beta.txt") }, // lower-case drive, slashes
        { "D:" + Rooted("Alpha\\Beta.txt"), Posix("Alpha/Beta.txt") }, // every drive is the root
        { Rooted("alpha\\beta.txt"), Posix("Alpha/Beta.txt") }, // rooted, no drive
        { Posix("alpha/beta.txt"), Posix("Alpha/Beta.txt") }, // POSIX
        { "alpha\\beta.txt", Posix("Alpha/Beta.txt") }, // relative to the current folder
        { "C:alpha/beta.txt", Posix("Alpha/Beta.txt") }, // drive-relative
        { "alpha\\.\\..\\ALPHA\\\\beta.txt", Posix("Alpha/Beta.txt") }, // dots and doubled separators
        { "alpha\\", Posix("Alpha") }, // trailing separator
        { "ALPHA\\new.txt", Posix("Alpha/new.txt") }, // final component to be created
        { "ALPHA\\missing\\x.txt", Posix("Alpha/missing/x.txt") }, // nothing below a missing folder
        { "dup\\abc", Posix("dup/abc") }, // the exact spelling wins
        { "dup\\Abc", Posix("dup/ABC") }, // else the first in sorted order
        { "\\\\server\\share\\x", "/server/share/x" }, // network form
        { "C:\\..\\..", "/" }, // nothing above the root
        { "", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spelled);
        EXPECT_EQ(ResolvePath(c.spelled), c.want);
    }
}

// The resolver keeps folder listings between calls; changes made behind its back, by this
// process or a forked one, must still be seen at once.
TEST_F(PathsTest, SpellingsFollowEveryChangeToAFolder)
{
    namespace fs = std::filesystem;
    EXPECT_EQ(ResolvePath("alpha\\new.txt"), Posix("Alpha/new.txt")); // lists Alpha

    WriteText("Alpha/NEW.txt", "created");
    EXPECT_EQ(ResolvePath("alpha\\new.TXT"), Posix("Alpha/NEW.txt"));
    fs::rename(Posix("Alpha/NEW.txt"), Posix("Alpha/Renamed.txt"));
    EXPECT_EQ(ResolvePath("alpha\\new.txt"), Posix("Alpha/new.txt"));
    EXPECT_EQ(ResolvePath("alpha\\RENAMED.TXT"), Posix("Alpha/Renamed.txt"));
    fs::remove(Posix("Alpha/Renamed.txt"));
    EXPECT_EQ(ResolvePath("alpha\\renamed.txt"), Posix("Alpha/renamed.txt"));

    // A folder that is replaced does not answer with the old one's names.
    fs::remove_all(Posix("Alpha"));
    WriteText("alpha/Other.txt", "new folder");
    EXPECT_EQ(ResolvePath("ALPHA\\beta.txt"), Posix("alpha/beta.txt"));
    EXPECT_EQ(ResolvePath("ALPHA\\other.txt"), Posix("alpha/Other.txt"));

    // A child that looks up names in the same folder after making a file takes nothing away
    // from what the parent learns of the change.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        WriteText("alpha/Child.txt", "from the child");
        _exit(ResolvePath("alpha\\child.txt") == Posix("alpha/Child.txt") ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(ResolvePath("alpha\\CHILD.TXT"), Posix("alpha/Child.txt"));
}

TEST(Paths, ToWindowsPath)
{
    EXPECT_EQ(kernel::ToWindowsPath("/usr/lib/x.so"), "C:\\usr\\lib\\x.so");
    EXPECT_EQ(kernel::ToWindowsPath("/"), "C:\\");
    EXPECT_EQ(kernel::ToWindowsPath("a/b"), "a\\b");
}

TEST(Paths, SplittingHelpers)
{
    using V = std::vector<std::string_view>;
    EXPECT_EQ(kernel::SplitPath("C:\\dir/sub\\\\file.cgi"), (V { "C:", "dir", "sub", "file.cgi" }));
    EXPECT_EQ(kernel::FileNameOf("C:\\dir/sub\\file.cgi"), "file.cgi");
    EXPECT_EQ(kernel::FolderOf("C:\\dir/sub\\file.cgi"), "C:\\dir/sub");
    EXPECT_EQ(kernel::FolderOf("file.cgi"), "");

    struct Case {
        std::string_view path, extension, replaced;
    };
    constexpr Case cases[] = {
        { "C:\\dir\\user.dct", ".dct", "C:\\dir\\user.bak" },
        { "C:\\dir.v1\\name", "", "C:\\dir.v1\\name.bak" }, // a dot in a folder is no extension
        { "C:\\dir\\.profile", "", "C:\\dir\\.profile.bak" },
        { "a/b.tar.gz", ".gz", "a/b.tar.bak" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(kernel::ExtensionOf(c.path), c.extension);
        EXPECT_EQ(kernel::ReplaceExtension(c.path, ".bak"), c.replaced);
    }
}

TEST(Paths, Wildcards)
{
    struct Case {
        std::string_view pattern, name;
        bool matches;
    };
    constexpr Case cases[] = {
        { "*.*", "noextension", true },
        { "*.*", ".", true },
        { "*", "", true },
        { "*.dct", "USER.DCT", true },
        { "*.dct", "a.dct.bak", false },
        { "*.txt", "a.txt.txt", true },
        { "a?c", "ABC", true },
        { "a?c", "ac", false },
        { "*a*b", "xaYaab", true },
        { "a*", "ba", false },
        { "x", "X", true },
        { "x", "xy", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pattern << " ~ " << c.name);
        EXPECT_EQ(kernel::MatchesWildcard(c.pattern, c.name), c.matches);
    }
}
