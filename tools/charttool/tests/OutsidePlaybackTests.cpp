// Charts charttool writes as metafiles, drawn by Inkscape, LibreOffice Draw and wmf2gd as we
// draw them.
#include "OutsidePlayback.h"

namespace {

using tooltest::RunTool;

class ChartOutsidePlaybackTest : public tooltest::ToolFolderTest { };

TEST_F(ChartOutsidePlaybackTest, OutsideProgramsDrawOurCharts)
{
    // Flat clustered bars and solid bars, in both kinds of metafile.
    const std::pair<const char*, const char*> charts[] = {
        { "1102", "bars.emf" },
        { "1102", "bars-wmf.wmf" },
        { "1105", "solid.emf" },
        { "1105", "solid-wmf.wmf" },
    };
    std::vector<std::string> files;
    for (const auto& [subtype, file] : charts) {
        const auto run
            = RunTool("charttool", { "render", "--subtype", subtype, "--size", "400x300", file }, m_folder);
        ASSERT_EQ(run.status, 0) << file << ": " << run.err;
        files.push_back(file);
    }
    for (const tooltest::OutsideComparison& c : tooltest::CompareOutsidePlayback(m_folder, files)) {
        SCOPED_TRACE(c.file + " drawn by " + tooltest::NameOf(c.reader));
        ASSERT_EQ(c.problem, "");
        EXPECT_GE(c.likeness.overlap, 0.9);
        EXPECT_NEAR(c.likeness.aspectRatio, 1, 0.1);
    }
}

} // namespace
