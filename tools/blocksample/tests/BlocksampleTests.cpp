// blocksample through its command line: the new document replaces the old file only once it
// is whole, a write that fails leaves the old file as it was, and only a missing path or a
// regular file is replaced, with the reason when not.
#include "FileSizeLimit.h"
#include "RunTool.h"

#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using testkit::ReadWhole;
using tooltest::RunTool;

class BlocksampleTest : public tooltest::ToolFolderTest {
protected:
    void Write(const fs::path& path, const std::string& text)
    {
        std::ofstream(path, std::ios::binary) << text;
    }
};

TEST_F(BlocksampleTest, ReplacesTheOldFileWhole)
{
    Write(m_folder / "doc.riff", "an older document");
    const auto run = RunTool("blocksample", { "doc.riff" }, m_folder);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "Wrote doc.riff, titled \"Sample page\"\n");
    EXPECT_EQ(ReadWhole(m_folder / "doc.riff").substr(0, 4), "RIFF");
    EXPECT_EQ(std::distance(fs::directory_iterator(m_folder), {}), 1); // no temporary left
}

TEST_F(BlocksampleTest, FailedWriteKeepsTheOldFile)
{
    Write(m_folder / "doc.riff", "an older document");
    tooltest::ToolRun run;
    {
        tooltest::FileSizeLimit limit(128); // the document takes 204 bytes
        run = RunTool("blocksample", { "doc.riff" }, m_folder);
    }
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err.rfind("blocksample: doc.riff: writing failed: ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find("nothing was replaced"), std::string::npos) << run.err;
    EXPECT_EQ(ReadWhole(m_folder / "doc.riff"), "an older document");
    EXPECT_EQ(std::distance(fs::directory_iterator(m_folder), {}), 1);
}

TEST_F(BlocksampleTest, ReplacesOnlyARegularFile)
{
    fs::create_directory(m_folder / "folder");
    Write(m_folder / "kept", "kept");
    fs::create_symlink("kept", m_folder / "link");
    struct Case {
        std::string path;
        const char* reason;
    };
    const Case kCases[] = {
        { "folder", "is a folder" },
        { "/dev/null", "is not a regular file" },
        { "missing/doc.riff", "no such folder" },
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.path);
        const auto run = RunTool("blocksample", { c.path }, m_folder);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "blocksample: " + c.path + ": " + c.reason + "\n");
    }
    EXPECT_EQ(ReadWhole(m_folder / "kept"), "kept");
    // A link is followed: the file it names is replaced and the link stays.
    EXPECT_EQ(RunTool("blocksample", { "link" }, m_folder).status, 0);
    EXPECT_TRUE(fs::is_symlink(m_folder / "link"));
    EXPECT_EQ(ReadWhole(m_folder / "kept").rfind("RIFF", 0), 0u);
    struct stat st;
    ASSERT_EQ(stat("/dev/null", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    EXPECT_EQ(std::distance(fs::directory_iterator(m_folder), {}), 3);
}

} // namespace
