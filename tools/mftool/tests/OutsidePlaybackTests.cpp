// Every kind of metafile mftool writes (the samples, conversions both ways and without a
// placeable header, a warped and an imported picture) drawn by Inkscape, LibreOffice Draw and
// wmf2gd as we draw it.
#include "OutsidePlayback.h"

namespace {

using tooltest::OutsideReader;
using tooltest::RunTool;

class OutsidePlaybackTest : public tooltest::ToolFolderTest { };

TEST_F(OutsidePlaybackTest, OutsideProgramsDrawWhatWeWrite)
{
    const std::vector<std::vector<std::string>> commands = {
        { "sample", "sample.wmf" },
        { "sample", "sample.emf" },
        { "convert", "sample.wmf", "sample-wmf.emf" },
        { "convert", "sample.emf", "sample-emf.wmf" },
        { "convert", "sample.wmf", "plain.wmf", "--plain" },
        { "convert", "plain.wmf", "plain-wmf.emf" },
        { "warp", "sample.wmf", "--envelope", "arch", "arch.wmf" },
        { "import", "sample.wmf", "imported.wmf" },
    };
    std::vector<std::string> files;
    for (const auto& args : commands) {
        const auto run = RunTool("mftool", args, m_folder);
        // The import leaves the sample's clip out, which its status says.
        ASSERT_EQ(run.status, args[0] == "import" ? 3 : 0) << args[1] << ": " << run.err;
        files.push_back(args[0] == "warp" ? args[4] : args[args[0] == "sample" ? 1 : 2]);
    }
    // Where a program lacks what a file needs: the least overlap it reaches, whether the aspect
    // holds, and why.
    struct Shortfall {
        const char* file;
        OutsideReader reader;
        double least;
        bool keepsAspect;
        const char* why;
    };
    constexpr char kUnfilled[] = "wmf2gd draws ellipses unfilled";
    const Shortfall shortfalls[] = {
        { "sample.wmf", OutsideReader::Wmf2gd, 0.8, true, kUnfilled },
        { "sample-emf.wmf", OutsideReader::Wmf2gd, 0.8, true, kUnfilled },
        { "arch.wmf", OutsideReader::Wmf2gd, 0.8, true, kUnfilled },
        { "plain.wmf", OutsideReader::Wmf2gd, 0.8, false,
            "wmf2gd draws ellipses unfilled, and sizes a picture without a placeable header by its own "
            "rule" },
    };
    for (const tooltest::OutsideComparison& c : tooltest::CompareOutsidePlayback(m_folder, files)) {
        SCOPED_TRACE(c.file + " drawn by " + tooltest::NameOf(c.reader));
        ASSERT_EQ(c.problem, "");
        const Shortfall* shortfall = nullptr;
        for (const Shortfall& s : shortfalls)
            if (c.file == s.file && c.reader == s.reader)
                shortfall = &s;
        EXPECT_GE(c.likeness.overlap, shortfall ? shortfall->least : 0.9)
            << (shortfall ? shortfall->why : "");
        if (!shortfall || shortfall->keepsAspect) {
            EXPECT_NEAR(c.likeness.aspectRatio, 1, 0.1);
        }
    }
}

// Inkscape's picture of shapes clipped between others, made a Windows metafile: every reader
// draws what follows a clip unclipped, and the clips hold, as our drawing of the enhanced one.
TEST_F(OutsidePlaybackTest, WhatFollowsAClipIsDrawnWhole)
{
    std::filesystem::copy_file(
        std::filesystem::path(MFTOOL_FIXTURE_DIR) / "clipped.emf", m_folder / "clipped.emf");
    auto run = RunTool("mftool", { "convert", "clipped.emf", "clipped.wmf" }, m_folder);
    ASSERT_EQ(run.status, 0) << run.err;
    run = RunTool("mftool", { "render", "clipped.emf", "enhanced.png", "--width", "400" }, m_folder);
    ASSERT_EQ(run.status, 0) << run.err;
    for (const tooltest::OutsideComparison& c :
        tooltest::CompareOutsidePlayback(m_folder, { "clipped.wmf" })) {
        SCOPED_TRACE(tooltest::NameOf(c.reader));
        ASSERT_EQ(c.problem, "");
        EXPECT_GE(c.likeness.overlap, 0.9);
    }
    const auto enhanced = testkit::ReadPicture((m_folder / "enhanced.png").string());
    const auto windows = testkit::ReadPicture((m_folder / "ours-clipped.png").string());
    ASSERT_TRUE(enhanced && windows);
    EXPECT_GE(tooltest::InkOverlapInPlace(*enhanced, *windows), 0.95);
}

} // namespace
