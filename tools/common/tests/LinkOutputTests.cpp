// A link named as a tool's output: every writer replaces the file the link names and keeps the
// link, whether it writes through the imaging kit, the kernel's replacement or the tools' own.
#include "PixelBmp.h"
#include "RunTool.h"

namespace {

namespace fs = std::filesystem;
using testkit::ReadWhole;
using tooltest::kPixelBmp;
using tooltest::RunTool;

class LinkOutput : public tooltest::ToolFolderTest { };

TEST_F(LinkOutput, EveryWriterReplacesTheFileTheLinkNames)
{
    std::ofstream(m_folder / "pixel.bmp", std::ios::binary)
        .write(reinterpret_cast<const char*>(kPixelBmp), sizeof kPixelBmp);
    std::ofstream(m_folder / "text.txt") << "A few words.\n";
    ASSERT_EQ(RunTool("wordtool", { "import", "text.txt", "doc.riff" }, m_folder).status, 0);
    fs::create_directory(m_folder / "kept");
    struct Writer {
        const char* tool;
        std::vector<std::string> args; // the output last
    };
    const Writer kWriters[] = {
        { "imagetool", { "convert", "pixel.bmp", "out.png" } },
        { "imagetool", { "filter", "NegativeImage", "pixel.bmp", "out.png" } },
        { "wordtool", { "render", "doc.riff", "--width", "200", "out.png" } },
        { "itemtool", { "import", "--type", "2", "pixel.bmp", "out.png" } },
        { "blocksample", { "out.png" } },
    };
    for (const Writer& writer : kWriters) {
        SCOPED_TRACE(std::string(writer.tool) + " " + writer.args[0]);
        const fs::path target = m_folder / "kept" / "target";
        std::ofstream(target) << "old";
        fs::create_symlink("kept/target", m_folder / "out.png");
        const auto run = RunTool(writer.tool, writer.args, m_folder);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_TRUE(fs::is_symlink(m_folder / "out.png"));
        EXPECT_NE(ReadWhole(target), "old");
        // Nothing is left beside the link or the file it names.
        EXPECT_EQ(std::distance(fs::directory_iterator(m_folder), {}), 5);
        EXPECT_EQ(std::distance(fs::directory_iterator(m_folder / "kept"), {}), 1);
        fs::remove(m_folder / "out.png");
        fs::remove(target);
    }
    // A link to nothing yet makes the file it names.
    fs::create_symlink("kept/made.png", m_folder / "out.png");
    EXPECT_EQ(RunTool("wordtool", { "render", "doc.riff", "--width", "200", "out.png" }, m_folder).status, 0);
    EXPECT_TRUE(fs::is_symlink(m_folder / "out.png"));
    EXPECT_EQ(tooltest::PngSize(m_folder / "kept" / "made.png").first, 200);
}

} // namespace
