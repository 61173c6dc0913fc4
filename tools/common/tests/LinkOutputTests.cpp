// A link named as a tool's output: every writer replaces the file the link names and keeps the
// link, whether it writes through the imaging kit, the kernel's replacement or the tools' own;
// but none follows another user's link in a shared folder such as /tmp.
#include "PixelBmp.h"
#include "RunTool.h"

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using testkit::ReadWhole;
using tooltest::kPixelBmp;
using tooltest::RunTool;

struct LinkedWriter {
    const char* tool;
    std::vector<std::string> args; // the output named `out` among them
    const char* out = "out.png";
};

const LinkedWriter kLinkedWriters[] = {
    { "imagetool", { "convert", "pixel.bmp", "out.png" } },
    { "imagetool", { "filter", "NegativeImage", "pixel.bmp", "out.png" } },
    { "wordtool", { "render", "doc.riff", "--width", "200", "out.png" } },
    { "itemtool", { "import", "--type", "2", "pixel.bmp", "out.item" }, "out.item" },
    { "blocksample", { "out.doc" }, "out.doc" },
    { "spelltool", { "add", "out.dct", "dogs" }, "out.dct" },
};

class LinkOutput : public tooltest::ToolFolderTest {
protected:
    void SetUp() override
    {
        ToolFolderTest::SetUp();
        std::ofstream(m_folder / "pixel.bmp", std::ios::binary)
            .write(reinterpret_cast<const char*>(kPixelBmp), sizeof kPixelBmp);
        std::ofstream(m_folder / "text.txt") << "A few words.\n";
        ASSERT_EQ(RunTool("wordtool", { "import", "text.txt", "doc.riff" }, m_folder).status, 0);
        ASSERT_EQ(RunTool("spelltool", { "add", "user.dct", "cats" }, m_folder).status, 0);
        fs::create_directory(m_folder / "kept");
    }

    // The old contents of the file the writer's output link names: a dictionary for spelltool,
    // which adds to the one there.
    void WriteOld(const LinkedWriter& writer, const fs::path& target) const
    {
        if (std::string_view(writer.tool) == "spelltool")
            fs::copy_file(m_folder / "user.dct", target, fs::copy_options::overwrite_existing);
        else
            std::ofstream(target) << "old";
    }
};

TEST_F(LinkOutput, EveryWriterReplacesTheFileTheLinkNames)
{
    for (const LinkedWriter& writer : kLinkedWriters) {
        SCOPED_TRACE(std::string(writer.tool) + " " + writer.args[0]);
        const fs::path target = m_folder / "kept" / "target";
        WriteOld(writer, target);
        const std::string old = ReadWhole(target);
        fs::create_symlink("kept/target", m_folder / writer.out);
        const auto run = RunTool(writer.tool, writer.args, m_folder);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_TRUE(fs::is_symlink(m_folder / writer.out));
        EXPECT_NE(ReadWhole(target), old);
        // Nothing is left beside the link or the file it names.
        EXPECT_EQ(std::distance(fs::directory_iterator(m_folder), {}), 6);
        EXPECT_EQ(std::distance(fs::directory_iterator(m_folder / "kept"), {}), 1);
        fs::remove(m_folder / writer.out);
        fs::remove(target);
    }
    // A link to nothing yet makes the file it names.
    fs::create_symlink("kept/made.png", m_folder / "out.png");
    EXPECT_EQ(RunTool("wordtool", { "render", "doc.riff", "--width", "200", "out.png" }, m_folder).status, 0);
    EXPECT_TRUE(fs::is_symlink(m_folder / "out.png"));
    EXPECT_EQ(tooltest::PngSize(m_folder / "kept" / "made.png").first, 200);
}

// In a sticky folder anyone may write to, another user's link is refused, whatever the
// machine's protection of such folders: the file it names stays, a link to nothing makes
// nothing. The user's own link there is followed as anywhere.
TEST_F(LinkOutput, NoWriterFollowsAnotherUsersLinkInASharedFolder)
{
    const uid_t other = geteuid() + 4242;
    fs::create_symlink("kept/target", m_folder / "probe");
    if (lchown((m_folder / "probe").c_str(), other, static_cast<gid_t>(-1)) != 0)
        GTEST_SKIP() << "giving a link to another user needs the superuser";
    fs::remove(m_folder / "probe");
    fs::permissions(m_folder, fs::perms::all | fs::perms::sticky_bit);
    for (const LinkedWriter& writer : kLinkedWriters) {
        for (const uid_t owner : { other, geteuid() }) {
            for (const char* named : { "target", "missing" }) {
                SCOPED_TRACE(testing::Message()
                    << writer.tool << " " << writer.args[0] << " through "
                    << (owner == other ? "another user's" : "the user's") << " link to " << named);
                const fs::path target = m_folder / "kept" / "target";
                WriteOld(writer, target);
                const std::string old = ReadWhole(target);
                fs::create_symlink(std::string("kept/") + named, m_folder / writer.out);
                ASSERT_EQ(lchown((m_folder / writer.out).c_str(), owner, static_cast<gid_t>(-1)), 0);
                const auto run = RunTool(writer.tool, writer.args, m_folder);
                if (owner == other) {
                    EXPECT_EQ(run.status, 1);
                    EXPECT_NE(
                        run.err.find("the link is another user's, in a shared folder"), std::string::npos)
                        << run.err;
                    EXPECT_EQ(ReadWhole(target), old);
                    EXPECT_FALSE(fs::exists(m_folder / "kept" / "missing"));
                } else {
                    EXPECT_EQ(run.status, 0) << run.err;
                    EXPECT_NE(
                        ReadWhole(m_folder / "kept" / named), named == std::string("target") ? old : "");
                }
                EXPECT_TRUE(fs::is_symlink(m_folder / writer.out));
                EXPECT_EQ(std::distance(fs::directory_iterator(m_folder), {}), 6);
                fs::remove(m_folder / writer.out);
                fs::remove(m_folder / "kept" / "missing");
            }
        }
    }
}

} // namespace
