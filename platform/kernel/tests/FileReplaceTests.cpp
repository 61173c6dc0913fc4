// Whole-file replacement: a fault at each step leaves the old file and no temporary, with an
// error naming the step; a new file's name is never taken twice; modes and links are kept; and
// temporaries that killed processes left are removed by the next replacement. The same holds
// for many files replaced by name in a folder opened once.
#include <pravane/kernel/FileReplace.h>
#include <pravane/kernel/FolderReplace.h>

#include <testkit/FileMark.h>
#include <testkit/TempFolderTest.h>

#include <pravane/kernel/Faults.h>
#include <pravane/kernel/FileUpdateLock.h>
#include <win32/WinError.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using kernel::ReplaceStep;

class FileReplaceTest : public testkit::TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        std::filesystem::create_directory(Posix("out"));
        m_target = Posix("out/target.txt");
        WriteText("out/target.txt", "old contents");
    }

    // Every name in the target's folder, so that a stray temporary shows.
    std::vector<std::string> Entries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(Posix("out")))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string m_target;
};

enum class Naming { Unnamed, Named };

struct FaultCase {
    kernel::Fault fault;
    ReplaceStep step;
    const char* words;
};
constexpr FaultCase kFaults[] = {
    { kernel::Fault::FileOpen, ReplaceStep::Create, "cannot make a temporary file beside " },
    { kernel::Fault::FileWrite, ReplaceStep::Write, "cannot write the new contents of " },
    { kernel::Fault::FileSync, ReplaceStep::Sync, "cannot sync the new contents of " },
    { kernel::Fault::FileRename, ReplaceStep::Rename, "cannot put the new contents in place at " },
};

TEST_F(FileReplaceTest, AFaultAtEachStepLeavesTheOldFile)
{
    for (const FaultCase& c : kFaults) {
        for (Naming naming : { Naming::Unnamed, Naming::Named }) {
            SCOPED_TRACE(testing::Message() << c.words << (naming == Naming::Named ? " (named)" : ""));
            kernel::ScopedFaults faults;
            kernel::InjectFault(c.fault);
            {
                kernel::FileReplace replace(m_target);
                if (naming == Naming::Named)
                    replace.TemporaryPath();
                EXPECT_FALSE(replace.Write(std::string_view("new contents")) && replace.Commit());
                EXPECT_EQ(replace.FailedStep(), c.step);
                EXPECT_EQ(replace.Problem(), c.words + m_target + ": Input/output error");
                EXPECT_NE(replace.Win32Error(), static_cast<DWORD>(ERROR_SUCCESS));
                EXPECT_EQ(Entries(), std::vector<std::string> { "target.txt" })
                    << "the temporary is gone at once";
            }
            EXPECT_EQ(ReadText("out/target.txt"), "old contents");
        }
    }
}

// In a folder opened once for many files, a fault at a file's step leaves that file as it was
// and no temporary, while the files before it stay replaced.
TEST_F(FileReplaceTest, AFaultAtEachStepInAnOpenFolderLeavesTheOldFile)
{
    for (const FaultCase& c : kFaults) {
        SCOPED_TRACE(c.words);
        kernel::ReplaceFolder folder(Posix("out"), "test");
        ASSERT_TRUE(folder.IsOpen());
        kernel::FolderFileReplace made(folder, "made.txt");
        ASSERT_TRUE(made.Write(std::string_view("made")) && made.Commit()) << made.Problem();
        kernel::ScopedFaults faults;
        kernel::InjectFault(c.fault);
        {
            kernel::FolderFileReplace replace(folder, "target.txt");
            EXPECT_FALSE(replace.Write(std::string_view("new contents")) && replace.Commit());
            EXPECT_EQ(replace.FailedStep(), c.step);
            EXPECT_EQ(replace.Problem(), c.words + m_target + ": Input/output error");
            EXPECT_NE(replace.Win32Error(), static_cast<DWORD>(ERROR_SUCCESS));
            EXPECT_EQ(Entries(), (std::vector<std::string> { "made.txt", "target.txt" }));
        }
        EXPECT_EQ(ReadText("out/target.txt"), "old contents");
        EXPECT_EQ(ReadText("out/made.txt"), "made");
        EXPECT_TRUE(folder.Sync());
    }
}

// A name that is free takes the new file in one link: a fault at any step leaves no file and
// no temporary, and a file made at the name in the meantime is replaced whole.
TEST_F(FileReplaceTest, AFreeNameInAnOpenFolderTakesTheNewFileWhole)
{
    kernel::ReplaceFolder folder(Posix("out"), "test");
    for (const FaultCase& c : kFaults) {
        SCOPED_TRACE(c.words);
        kernel::ScopedFaults faults;
        kernel::InjectFault(c.fault);
        kernel::FolderFileReplace replace(folder, "new.txt");
        EXPECT_FALSE(replace.Write(std::string_view("new")) && replace.Commit());
        EXPECT_EQ(replace.FailedStep(), c.step);
        EXPECT_EQ(Entries(), std::vector<std::string> { "target.txt" });
    }
    kernel::FolderFileReplace replace(folder, "new.txt");
    ASSERT_TRUE(replace.Write(std::string_view("new")));
    WriteText("out/new.txt", "made in the meantime");
    EXPECT_TRUE(replace.Commit()) << replace.Problem();
    EXPECT_EQ(ReadText("out/new.txt"), "new");
    EXPECT_EQ(Entries(), (std::vector<std::string> { "new.txt", "target.txt" }));
}

// Syncing the new contents together, a few files a sync each and many by one sync of their
// file system: a sync fault fails the file it falls on alone, and every other file is put in
// place with its own contents.
TEST_F(FileReplaceTest, SyncingTogetherFailsOnlyTheFileAFaultFallsOn)
{
    for (const int count : { 3, 100 }) {
        SCOPED_TRACE(count);
        kernel::ReplaceFolder folder(Posix("out"), "test");
        std::vector<std::unique_ptr<kernel::FolderFileReplace>> replacements;
        std::vector<kernel::FolderFileReplace*> pending;
        for (int i = 0; i < count; ++i) {
            const std::string name = "file" + std::to_string(i) + ".txt";
            replacements.push_back(std::make_unique<kernel::FolderFileReplace>(folder, name));
            ASSERT_TRUE(replacements.back()->Write(name)) << replacements.back()->Problem();
            pending.push_back(replacements.back().get());
        }
        {
            kernel::ScopedFaults faults;
            kernel::InjectFault(kernel::Fault::FileSync, 2);
            kernel::FolderFileReplace::SyncTogether(pending);
        }
        for (int i = 0; i < count; ++i) {
            const std::string name = "file" + std::to_string(i) + ".txt";
            EXPECT_EQ(replacements[i]->Commit(), i != 1) << name;
            if (i == 1) {
                EXPECT_EQ(replacements[i]->FailedStep(), ReplaceStep::Sync);
                EXPECT_FALSE(fs::exists(Posix("out/" + name)));
            } else {
                EXPECT_EQ(ReadText("out/" + name), name);
            }
        }
        EXPECT_TRUE(folder.Sync());
        EXPECT_EQ(Entries().size(), static_cast<size_t>(count)) << "the files but one, and target.txt";
        for (int i = 0; i < count; ++i)
            fs::remove(Posix("out/file" + std::to_string(i) + ".txt"));
    }
}

// Replacing by name in an open folder keeps modes, follows links and tells a failed sync of
// the folder; a folder that does not open fails every replacement in it at its first step.
TEST_F(FileReplaceTest, AnOpenFolderKeepsModesFollowsLinksAndTellsAFailedSync)
{
    ASSERT_EQ(chmod(m_target.c_str(), 0640), 0);
    fs::create_symlink(m_target, Posix("out/link.txt"));
    kernel::ReplaceFolder folder(Posix("out"), "test");
    for (const char* name : { "link.txt", "fresh.txt" }) {
        kernel::FolderFileReplace replace(folder, name);
        EXPECT_TRUE(replace.Write(std::string_view(name)) && replace.Commit()) << replace.Problem();
    }
    EXPECT_TRUE(fs::is_symlink(Posix("out/link.txt")));
    EXPECT_EQ(ReadText("out/target.txt"), "link.txt");
    EXPECT_EQ(ReadText("out/fresh.txt"), "fresh.txt");
    struct stat st;
    ASSERT_EQ(stat(m_target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(Entries(), (std::vector<std::string> { "fresh.txt", "link.txt", "target.txt" }));
    {
        kernel::ScopedFaults faults;
        kernel::InjectFault(kernel::Fault::FileSync);
        EXPECT_FALSE(folder.Sync());
        EXPECT_EQ(folder.Errno(), EIO);
    }
    EXPECT_TRUE(folder.Sync());

    kernel::ReplaceFolder missing(Posix("missing"), "test");
    EXPECT_FALSE(missing.IsOpen());
    kernel::FolderFileReplace replace(missing, "file.txt");
    EXPECT_FALSE(replace.Write(std::string_view("x")) || replace.Commit());
    EXPECT_EQ(replace.FailedStep(), ReplaceStep::Create);
    EXPECT_EQ(replace.Errno(), ENOENT);
}

// The folder's sync comes after the rename: the new file stays, and the failure is told, also
// to callers of a component that answers the replacement as done; the next commit forgets it.
TEST_F(FileReplaceTest, AFailedFolderSyncKeepsTheNewFile)
{
    kernel::ScopedFaults faults;
    kernel::InjectFault(kernel::Fault::FileSync, 2);
    kernel::FileReplace replace(m_target);
    ASSERT_TRUE(replace.Write(std::string_view("new")));
    EXPECT_TRUE(replace.Commit());
    EXPECT_EQ(replace.FailedStep(), ReplaceStep::SyncFolder);
    EXPECT_EQ(kernel::LastFolderSyncError(), EIO);
    EXPECT_EQ(ReadText("out/target.txt"), "new");
    EXPECT_EQ(Entries(), std::vector<std::string> { "target.txt" });

    kernel::FileReplace again(m_target);
    ASSERT_TRUE(again.Write(std::string_view("again")));
    EXPECT_TRUE(again.Commit());
    EXPECT_EQ(kernel::LastFolderSyncError(), 0);
}

TEST_F(FileReplaceTest, KeepingTheTargetRefusesATakenName)
{
    for (Naming naming : { Naming::Unnamed, Naming::Named }) {
        SCOPED_TRACE(naming == Naming::Named ? "named" : "unnamed");
        const kernel::ReplaceOptions keep { .existing = kernel::ExistingTarget::Keep };
        kernel::FileReplace taken(m_target, keep);
        if (naming == Naming::Named)
            taken.TemporaryPath();
        EXPECT_FALSE(taken.Write(std::string_view("new")) && taken.Commit());
        EXPECT_EQ(taken.FailedStep(), ReplaceStep::Rename);
        EXPECT_EQ(taken.Win32Error(), static_cast<DWORD>(ERROR_FILE_EXISTS));
        EXPECT_EQ(ReadText("out/target.txt"), "old contents");

        const std::string fresh = naming == Naming::Named ? "out/named.txt" : "out/unnamed.txt";
        kernel::FileReplace made(Posix(fresh), keep);
        if (naming == Naming::Named)
            made.TemporaryPath();
        EXPECT_TRUE(made.Write(std::string_view("made")) && made.Commit()) << made.Problem();
        EXPECT_EQ(ReadText(fresh), "made");
    }
    EXPECT_EQ(Entries(), (std::vector<std::string> { "named.txt", "target.txt", "unnamed.txt" }));
}

// A replaced file keeps its mode and stays where a link points; the link stays a link.
TEST_F(FileReplaceTest, KeepsModesAndFollowsLinks)
{
    ASSERT_EQ(chmod(m_target.c_str(), 0640), 0);
    fs::create_symlink(m_target, Posix("out/link.txt"));
    const std::vector<uint8_t> bytes = { 'v', 'i', 'a' };
    ASSERT_TRUE(kernel::ReplaceFileContents(Posix("out/link.txt"), bytes));
    EXPECT_TRUE(fs::is_symlink(Posix("out/link.txt")));
    EXPECT_EQ(ReadText("out/target.txt"), "via");
    struct stat st;
    ASSERT_EQ(stat(m_target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);

    // A link to nothing yet, by a name relative to its folder, makes the file it names.
    fs::create_directory(Posix("out/sub"));
    fs::create_symlink("../made.txt", Posix("out/sub/dangling.txt"));
    ASSERT_TRUE(kernel::ReplaceFileContents(Posix("out/sub/dangling.txt"), bytes));
    EXPECT_TRUE(fs::is_symlink(Posix("out/sub/dangling.txt")));
    EXPECT_EQ(ReadText("out/made.txt"), "via");
    fs::remove_all(Posix("out/sub"));
    fs::remove(Posix("out/made.txt"));
    // A loop of links is refused, saying so, and stays.
    fs::create_symlink("loop.txt", Posix("out/loop.txt"));
    EXPECT_FALSE(kernel::ReplaceFileContents(Posix("out/loop.txt"), bytes));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANT_RESOLVE_FILENAME));
    EXPECT_EQ(kernel::FileReplace(Posix("out/loop.txt")).Problem(),
        "cannot replace " + Posix("out/loop.txt") + ": Too many levels of symbolic links");
    EXPECT_TRUE(fs::is_symlink(Posix("out/loop.txt")));
    fs::remove(Posix("out/loop.txt"));

    // Windows spellings resolve as every file function's do; a missing folder is a clear error.
    EXPECT_TRUE(kernel::ReplaceFileContents(Windows("out\\TARGET.TXT"), bytes));
    EXPECT_FALSE(kernel::ReplaceFileContents(Posix("missing/file.txt"), bytes));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

// A target that is no regular file is refused before anything is made, whether named directly
// or through a link, and stays what it was: a rename would put a regular file in its place.
TEST_F(FileReplaceTest, RefusesATargetThatIsNoRegularFile)
{
    ASSERT_EQ(mkfifo(Posix("out/pipe").c_str(), 0644), 0);
    fs::create_symlink(Posix("out/pipe"), Posix("out/to-pipe"));
    fs::create_directory(Posix("out/folder"));
    struct Case {
        std::string name;
        int error;
        const char* words;
    };
    const Case kCases[] = {
        { "pipe", EPERM, "it is not a regular file" },
        { "to-pipe", EPERM, "it is not a regular file" },
        { "folder", EISDIR, "it is a folder" },
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        kernel::FileReplace replace(Posix("out/" + c.name));
        EXPECT_FALSE(replace.IsReady());
        EXPECT_FALSE(replace.Write(std::string_view("new")) || replace.Commit());
        EXPECT_EQ(replace.FailedStep(), ReplaceStep::Kind);
        EXPECT_EQ(replace.Errno(), c.error);
        EXPECT_EQ(replace.Problem(), "cannot replace " + replace.Target() + ": " + c.words);

        kernel::ReplaceFolder folder(Posix("out"), "test");
        kernel::FolderFileReplace named(folder, c.name);
        EXPECT_FALSE(named.Write(std::string_view("new")) || named.Commit());
        EXPECT_EQ(named.FailedStep(), ReplaceStep::Kind);
    }
    // Made a pipe after the replacement began: the rename is refused too.
    {
        kernel::FileReplace replace(Posix("out/late"));
        ASSERT_TRUE(replace.Write(std::string_view("new")));
        ASSERT_EQ(mkfifo(Posix("out/late").c_str(), 0644), 0);
        EXPECT_FALSE(replace.Commit());
        EXPECT_EQ(replace.FailedStep(), ReplaceStep::Kind);
    }
    EXPECT_TRUE(fs::is_fifo(Posix("out/pipe")));
    EXPECT_TRUE(fs::is_fifo(Posix("out/late")));
    EXPECT_TRUE(fs::is_symlink(Posix("out/to-pipe")));
    EXPECT_TRUE(fs::is_directory(Posix("out/folder")));
    EXPECT_EQ(Entries(), (std::vector<std::string> { "folder", "late", "pipe", "target.txt", "to-pipe" }));
    EXPECT_EQ(ReadText("out/target.txt"), "old contents");

    // A device node, even for the superuser: only constructed, never written or committed.
    kernel::FileReplace device("/dev/null");
    EXPECT_FALSE(device.IsReady());
    EXPECT_EQ(device.FailedStep(), ReplaceStep::Kind);
    EXPECT_EQ(device.Win32Error(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_FALSE(kernel::ReplaceFileContents(Posix("out/pipe"), std::vector<uint8_t> { 'x' }));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

// A link in a sticky folder anyone may write to is followed only when it is the user's or the
// folder owner's, whatever the machine's protection of such folders: another user's link there
// makes nothing and replaces nothing, whether it is the last name or a folder on the way; and a
// reader is not led through it either.
TEST_F(FileReplaceTest, FollowsALinkInASharedFolderOnlyWhereTheSystemWould)
{
    const uid_t me = geteuid();
    const uid_t other = me + 4242;
    fs::create_directory(Posix("shared"));
    fs::create_symlink(m_target, Posix("shared/probe"));
    if (lchown(Posix("shared/probe").c_str(), other, static_cast<gid_t>(-1)) != 0)
        GTEST_SKIP() << "giving a link to another user needs the superuser";
    struct Case {
        mode_t folderMode;
        uid_t folderOwner;
        uid_t linkOwner;
        bool followed;
    };
    const Case kCases[] = {
        { 01777, me, other, false }, { 01777, me, me, true }, // the user's own link
        { 01777, other, other, true }, // the folder owner's
        { 0777, me, other, true }, // not sticky: the folder's owner cannot be told from others
        { 01775, me, other, true }, // not everyone's to write in
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << std::oct << c.folderMode << std::dec << " folder of "
                                        << c.folderOwner << ", link of " << c.linkOwner);
        fs::remove_all(Posix("shared"));
        fs::create_directory(Posix("shared"));
        ASSERT_EQ(chmod(Posix("shared").c_str(), c.folderMode), 0);
        ASSERT_EQ(chown(Posix("shared").c_str(), c.folderOwner, static_cast<gid_t>(-1)), 0);
        const struct {
            const char* name;
            const char* to; // under the test's folder
            const char* through; // the path written, under the shared folder
            const char* lands; // the file the write lands in when the link is followed
        } kLinks[] = {
            { "out.txt", "out/target.txt", "out.txt", "out/target.txt" },
            { "dangling.txt", "out/made.txt", "dangling.txt", "out/made.txt" },
            { "folder", "out", "folder/target.txt", "out/target.txt" },
        };
        for (const auto& link : kLinks) {
            SCOPED_TRACE(link.name);
            const std::string path = Posix("shared/") + link.name;
            fs::create_symlink(Posix(link.to), path);
            ASSERT_EQ(lchown(path.c_str(), c.linkOwner, static_cast<gid_t>(-1)), 0);
            WriteText("out/target.txt", "old contents");
            kernel::FileReplace replace(Posix("shared/") + link.through);
            const bool written = replace.Write(std::string_view("new")) && replace.Commit();
            EXPECT_EQ(written, c.followed) << replace.Problem();
            const bool made = std::string_view(link.lands) == "out/made.txt";
            EXPECT_EQ(Exists(link.lands), c.followed || !made);
            EXPECT_EQ(Exists(link.lands) ? ReadText(link.lands) : "",
                c.followed ? "new"
                    : made ? ""
                           : "old contents");
            EXPECT_TRUE(fs::is_symlink(path));
            if (!c.followed) {
                EXPECT_EQ(replace.FailedStep(), ReplaceStep::Link);
                EXPECT_EQ(replace.Win32Error(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
                EXPECT_EQ(replace.Problem(),
                    "cannot replace " + (fs::canonical(Posix("shared")) / link.name).string()
                        + ": the link is another user's, in a shared folder");
            }
            // A reader follows the same links, and no other.
            const kernel::ReplaceTarget read = kernel::FindLinkedFile(Posix("shared/") + link.through);
            EXPECT_EQ(read.refused, c.followed ? ReplaceStep::None : ReplaceStep::Link);
            if (c.followed) {
                EXPECT_EQ(
                    read.path, (fs::canonical(Posix("out")) / fs::path(link.lands).filename()).string());
            }
            fs::remove(Posix("out/made.txt"));
        }
    }
    EXPECT_EQ(Entries(), std::vector<std::string> { "target.txt" });
}

// A file the user may not write is left as it is: one with no write bit at all is read-only to
// the superuser too, as the platform's read-only attribute is. Only a name that must be new
// still learns that it is taken.
TEST_F(FileReplaceTest, LeavesAReadOnlyFileAsItIs)
{
    ASSERT_EQ(chmod(m_target.c_str(), 0444), 0);
    fs::create_symlink(m_target, Posix("out/link.txt"));
    for (const char* name : { "target.txt", "link.txt" }) {
        SCOPED_TRACE(name);
        kernel::FileReplace replace(Posix("out/") + name);
        EXPECT_FALSE(replace.Write(std::string_view("new")) || replace.Commit());
        EXPECT_EQ(replace.FailedStep(), ReplaceStep::Target);
        EXPECT_EQ(replace.Errno(), EACCES);
        EXPECT_EQ(replace.Problem(), "cannot replace " + replace.Target() + ": Permission denied");
        EXPECT_EQ(replace.Target(), fs::canonical(m_target).string());
        EXPECT_FALSE(kernel::ReplaceFileContents(Posix("out/") + name, std::vector<uint8_t> { 'x' }));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));

        kernel::ReplaceFolder folder(Posix("out"), "test");
        kernel::FolderFileReplace named(folder, name);
        EXPECT_FALSE(named.Write(std::string_view("new")) || named.Commit());
        EXPECT_EQ(named.FailedStep(), ReplaceStep::Target);
    }
    kernel::FileReplace keep(m_target, { .existing = kernel::ExistingTarget::Keep });
    EXPECT_FALSE(keep.Write(std::string_view("new")) && keep.Commit());
    EXPECT_EQ(keep.Win32Error(), static_cast<DWORD>(ERROR_FILE_EXISTS));

    // Made read-only after the replacement began: the rename is refused too.
    ASSERT_EQ(chmod(m_target.c_str(), 0644), 0);
    kernel::FileReplace late(m_target);
    ASSERT_TRUE(late.Write(std::string_view("new")));
    ASSERT_EQ(chmod(m_target.c_str(), 0444), 0);
    EXPECT_FALSE(late.Commit());
    EXPECT_EQ(late.FailedStep(), ReplaceStep::Target);

    EXPECT_EQ(ReadText("out/target.txt"), "old contents");
    EXPECT_EQ(Entries(), (std::vector<std::string> { "link.txt", "target.txt" }));
}

// A file marked immutable or append-only may not be replaced by anyone, the superuser included:
// it is refused before anything is made, in the system's words, and not as a file of another
// kind, whether named directly or through a link, and at the rename when marked meanwhile.
TEST_F(FileReplaceTest, LeavesAnImmutableOrAppendOnlyFileAsItIs)
{
    fs::create_symlink(m_target, Posix("out/link.txt"));
    for (const testkit::FileMark mark : { testkit::FileMark::Immutable, testkit::FileMark::AppendOnly }) {
        SCOPED_TRACE(mark == testkit::FileMark::Immutable ? "immutable" : "append-only");
        {
            const testkit::ScopedFileMark marked(m_target, mark);
            if (!marked.IsSet())
                GTEST_SKIP() << "the file system or the user cannot mark a file immutable or append-only";
            for (const char* name : { "target.txt", "link.txt" }) {
                SCOPED_TRACE(name);
                kernel::FileReplace replace(Posix("out/") + name);
                EXPECT_FALSE(replace.Write(std::string_view("new")) || replace.Commit());
                EXPECT_EQ(replace.FailedStep(), ReplaceStep::Target);
                EXPECT_EQ(replace.Errno(), EPERM);
                EXPECT_EQ(replace.Problem(),
                    "cannot replace " + fs::canonical(m_target).string()
                        + ": the file may not be changed (Operation not permitted)");
                EXPECT_FALSE(kernel::ReplaceFileContents(Posix("out/") + name, std::vector<uint8_t> { 'x' }));
                EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));

                kernel::ReplaceFolder folder(Posix("out"), "test");
                kernel::FolderFileReplace named(folder, name);
                EXPECT_FALSE(named.Write(std::string_view("new")) || named.Commit());
                EXPECT_EQ(named.FailedStep(), ReplaceStep::Target);
            }
        }
        kernel::FileReplace late(m_target);
        kernel::ReplaceFolder folder(Posix("out"), "test");
        kernel::FolderFileReplace lateNamed(folder, "target.txt");
        ASSERT_TRUE(late.Write(std::string_view("new")) && lateNamed.Write(std::string_view("new")));
        const testkit::ScopedFileMark marked(m_target, mark);
        EXPECT_FALSE(late.Commit());
        EXPECT_EQ(late.FailedStep(), ReplaceStep::Target);
        EXPECT_FALSE(lateNamed.Commit());
        EXPECT_EQ(lateNamed.FailedStep(), ReplaceStep::Target);
    }
    EXPECT_EQ(ReadText("out/target.txt"), "old contents");
    EXPECT_EQ(Entries(), (std::vector<std::string> { "link.txt", "target.txt" }));
}

// In a folder marked immutable or append-only a temporary could be made but never renamed or
// removed: a replacement there, of a file or of a new name, is refused before anything is made,
// with the folder's own reason.
TEST_F(FileReplaceTest, RefusesAFolderMarkedImmutableOrAppendOnly)
{
    for (const testkit::FileMark mark : { testkit::FileMark::Immutable, testkit::FileMark::AppendOnly }) {
        SCOPED_TRACE(mark == testkit::FileMark::Immutable ? "immutable" : "append-only");
        const testkit::ScopedFileMark marked(Posix("out"), mark);
        if (!marked.IsSet())
            GTEST_SKIP() << "the file system or the user cannot mark a folder immutable or append-only";
        for (const char* name : { "target.txt", "new.txt" }) {
            SCOPED_TRACE(name);
            for (const auto existing : { kernel::ExistingTarget::Replace, kernel::ExistingTarget::Keep }) {
                kernel::FileReplace replace(Posix("out/") + name, { .existing = existing });
                replace.TemporaryPath();
                EXPECT_FALSE(replace.Write(std::string_view("new")) || replace.Commit());
                EXPECT_EQ(replace.FailedStep(), ReplaceStep::Folder);
                EXPECT_EQ(replace.Problem(),
                    "cannot replace " + replace.Target()
                        + ": its folder is marked immutable or append-only (Operation not permitted)");
            }
            EXPECT_FALSE(kernel::ReplaceFileContents(Posix("out/") + name, std::vector<uint8_t> { 'x' }));
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));

            kernel::ReplaceFolder folder(Posix("out"), "test");
            kernel::FolderFileReplace named(folder, name);
            EXPECT_FALSE(named.Write(std::string_view("new")) || named.Commit());
            EXPECT_EQ(named.FailedStep(), ReplaceStep::Folder);
        }
    }
    EXPECT_EQ(ReadText("out/target.txt"), "old contents");
    EXPECT_EQ(Entries(), std::vector<std::string> { "target.txt" });
}

// A writer that opens the temporary by name may put a file of its own there: that file is the
// one synced and renamed into place.
TEST_F(FileReplaceTest, WritersMayReplaceTheNamedTemporary)
{
    kernel::FileReplace replace(m_target);
    const std::string temporary = replace.TemporaryPath();
    ASSERT_FALSE(temporary.empty());
    EXPECT_EQ(fs::path(temporary).parent_path(), fs::path(Posix("out")));
    WriteText("out/other.txt", "their own");
    fs::rename(Posix("out/other.txt"), temporary);
    EXPECT_TRUE(replace.Commit()) << replace.Problem();
    EXPECT_EQ(ReadText("out/target.txt"), "their own");
    EXPECT_EQ(Entries(), std::vector<std::string> { "target.txt" });
}

// The id of a process that has ended: a child that exits at once.
pid_t EndedProcess()
{
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    int status = 0;
    waitpid(child, &status, 0);
    return child;
}

// A killed writer leaves its named temporary; the next replacement of the same owner in the
// folder removes it, and leaves those of live processes and of other owners alone.
TEST_F(FileReplaceTest, RemovesTemporariesThatKilledWritersLeft)
{
    const pid_t child = fork();
    if (child == 0) {
        kernel::FileReplace replace(m_target, kernel::ReplaceOptions { .owner = "tool" });
        replace.TemporaryPath();
        kill(getpid(), SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    const std::string dead = std::to_string(EndedProcess());
    const std::string live = std::to_string(getppid());
    const std::vector<std::string> kept = { ".other-" + dead + "-abcdef", ".tool-" + live + "-abcdef",
        ".tool-" + dead + "-abcdefg", ".tool-x" + dead + "-abcdef" };
    for (const std::string& name : kept)
        WriteText("out/" + name, "");
    WriteText("out/.tool-" + dead + "-AbC123", "");
    std::vector<std::string> before = Entries();
    ASSERT_EQ(before.size(), kept.size() + 3) << "the killed writer left its temporary";

    kernel::FileReplace replace(m_target, kernel::ReplaceOptions { .owner = "tool" });
    replace.TemporaryPath();
    ASSERT_TRUE(replace.Write(std::string_view("new")) && replace.Commit()) << replace.Problem();
    std::vector<std::string> after = kept;
    after.push_back("target.txt");
    std::sort(after.begin(), after.end());
    EXPECT_EQ(Entries(), after);
}

// Where the file system makes unnamed files, a replacement in progress shows no name at all,
// so a kill then leaves nothing behind.
TEST_F(FileReplaceTest, UnnamedTemporariesLeaveNothingBehind)
{
    const int probe = open(Posix("out").c_str(), O_TMPFILE | O_RDWR, 0600);
    if (probe < 0)
        GTEST_SKIP() << "the file system makes no unnamed files";
    close(probe);
    const pid_t child = fork();
    if (child == 0) {
        kernel::FileReplace replace(m_target);
        replace.Write(std::string_view("half"));
        kill(getpid(), SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_EQ(Entries(), std::vector<std::string> { "target.txt" });
    EXPECT_EQ(ReadText("out/target.txt"), "old contents");
}

} // namespace

namespace {

// Processes that each read a counter, add one and replace the file under the lock, many times
// at once, lose no increment.
TEST_F(FileReplaceTest, UpdatesUnderTheLockTakeTurns)
{
    constexpr int kProcesses = 8;
    constexpr int kIncrements = 100;
    WriteText("out/counter.txt", "0");
    const std::string counter = Posix("out/counter.txt");
    std::vector<pid_t> children;
    for (int p = 0; p < kProcesses; ++p) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int i = 0; i < kIncrements; ++i) {
                kernel::FileUpdateLock lock(counter, kernel::MissingFile::Fail);
                std::ifstream in(counter);
                int value = -1;
                in >> value;
                kernel::FileReplace replace(
                    counter, kernel::ReplaceOptions { .durability = kernel::Durability::Unsynced });
                if (!lock.IsHeld() || value < 0 || !replace.Write(std::to_string(value + 1))
                    || !replace.Commit())
                    _exit(1);
            }
            _exit(0);
        }
        children.push_back(child);
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_EQ(ReadText("out/counter.txt"), std::to_string(kProcesses * kIncrements));
}

} // namespace
