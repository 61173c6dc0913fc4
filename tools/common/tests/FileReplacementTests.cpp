// Replacing an output file: the new contents appear whole in one step with the old file's
// permissions, a run that never commits leaves the old file alone, and only a missing path or a
// regular file the user may write is replaced, with the reason when not.
#include "RunTool.h"

#include <tools/FileReplacement.h>

#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

class FileReplacementTest : public tooltest::ToolFolderTest {
protected:
    void Write(const fs::path& path, const std::string& text)
    {
        std::ofstream(path, std::ios::binary) << text;
    }

    // Every entry of the folder, so that a stray temporary shows.
    std::vector<std::string> Entries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(FileReplacementTest, ReplacesWholeKeepingPermissions)
{
    const fs::path target = m_folder / "out.bin";
    Write(target, "old contents");
    ASSERT_EQ(chmod(target.c_str(), 0640), 0);
    {
        tools::FileReplacement output(target.string(), "test");
        ASSERT_TRUE(output.IsReady()) << output.Problem();
        EXPECT_EQ(fs::path(output.TemporaryPath()).parent_path(), fs::canonical(m_folder));
        Write(output.TemporaryPath(), "new");
        EXPECT_EQ(testkit::ReadWhole(target), "old contents"); // untouched until the commit
        EXPECT_TRUE(output.Commit()) << output.Problem();
    }
    EXPECT_EQ(testkit::ReadWhole(target), "new");
    struct stat st;
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(Entries(), std::vector<std::string> { "out.bin" });
}

TEST_F(FileReplacementTest, NewFileTakesTheUsualPermissions)
{
    const mode_t mask = umask(022);
    {
        tools::FileReplacement output((m_folder / "new.bin").string(), "test");
        Write(output.TemporaryPath(), "x");
        EXPECT_TRUE(output.Commit()) << output.Problem();
    }
    umask(mask);
    struct stat st;
    ASSERT_EQ(stat((m_folder / "new.bin").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u);
}

// Contents held in memory replace the temporary's whole contents; a refused replacement writes
// nothing and keeps its first reason.
TEST_F(FileReplacementTest, WritesContentsHeldInMemory)
{
    const fs::path target = m_folder / "out.bin";
    Write(target, "old and longer contents");
    const std::string text = "new";
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    {
        tools::FileReplacement output(target.string(), "test");
        Write(output.TemporaryPath(), "a longer first attempt");
        ASSERT_TRUE(output.Write(bytes)) << output.Problem();
        EXPECT_TRUE(output.Commit()) << output.Problem();
    }
    EXPECT_EQ(testkit::ReadWhole(target), "new");
    tools::FileReplacement refused((m_folder / "missing/out.bin").string(), "test");
    EXPECT_FALSE(refused.Write(bytes));
    EXPECT_EQ(refused.Problem(), "no such folder");
    EXPECT_EQ(Entries(), std::vector<std::string> { "out.bin" });
}

TEST_F(FileReplacementTest, UncommittedLeavesTheOldFile)
{
    const fs::path target = m_folder / "out.bin";
    Write(target, "old contents");
    {
        tools::FileReplacement output(target.string(), "test");
        Write(output.TemporaryPath(), "half");
    } // a writer that failed returns without committing
    EXPECT_EQ(testkit::ReadWhole(target), "old contents");
    EXPECT_EQ(Entries(), std::vector<std::string> { "out.bin" });
}

TEST_F(FileReplacementTest, RefusesWhatIsNotARegularFile)
{
    fs::create_directory(m_folder / "folder");
    Write(m_folder / "file", "kept");
    fs::create_symlink(m_folder / "file", m_folder / "link");
    ASSERT_EQ(mkfifo((m_folder / "pipe").c_str(), 0644), 0);
    fs::create_symlink(m_folder / "pipe", m_folder / "to-pipe"); // refused for what it names
    struct Case {
        fs::path path;
        const char* problem;
    };
    const Case kCases[] = {
        { m_folder / "folder", "is a folder" },
        { m_folder / "folder/", "is a folder" },
        { m_folder / "pipe", "is not a regular file" },
        { m_folder / "to-pipe", "is not a regular file" },
        { "/dev/null", "is not a regular file" },
        { m_folder / "missing/out.bin", "no such folder" },
        { m_folder / "file/out.bin", "a part of the path is not a folder" },
    };
    const std::vector<std::string> before = Entries();
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.path.string());
        tools::FileReplacement output(c.path.string(), "test");
        EXPECT_FALSE(output.IsReady());
        EXPECT_EQ(output.Problem(), c.problem);
        EXPECT_FALSE(output.Commit());
    }
    EXPECT_EQ(Entries(), before);
    EXPECT_EQ(testkit::ReadWhole(m_folder / "file"), "kept");
    EXPECT_TRUE(fs::is_symlink(m_folder / "link"));
}

// A file with no write bit is read-only to the superuser too; a folder the user may not write
// binds only others.
TEST_F(FileReplacementTest, RefusesWhatTheUserMayNotWrite)
{
    const fs::path target = m_folder / "read-only";
    Write(target, "kept");
    ASSERT_EQ(chmod(target.c_str(), 0444), 0);
    EXPECT_EQ(tools::FileReplacement(target.string(), "test").Problem(), "permission denied");
    EXPECT_EQ(testkit::ReadWhole(target), "kept");
    if (geteuid() == 0)
        GTEST_SKIP() << "a folder's permissions do not bind the superuser";
    ASSERT_EQ(chmod(m_folder.c_str(), 0555), 0);
    EXPECT_EQ(tools::FileReplacement((m_folder / "new").string(), "test").Problem(), "permission denied");
    EXPECT_EQ(Entries(), std::vector<std::string> { "read-only" });
}

} // namespace
