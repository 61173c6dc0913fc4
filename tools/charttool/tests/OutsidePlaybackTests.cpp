// Charts charttool writes as metafiles, drawn by Inkscape, LibreOffice Draw and wmf2gd as we
// draw them.
#include "OutsidePlayback.h"

#include <fstream>
#include <string>
#include <vector>

namespace {

using tooltest::RunTool;

class ChartOutsidePlaybackTest : public tooltest::ToolFolderTest { };

TEST_F(ChartOutsidePlaybackTest, OutsideProgramsDrawOurCharts)
{
    // Flat clustered bars and solid bars, a flat line chart with signs and a curve, a 3D area
    // chart and a high-low chart with ribbons, in both kinds of metafile.
    std::ofstream(m_folder / "lines.csv") << ",North,South\nJan,5,12\nFeb,22,7\nMar,6,3\nApr,14,12\n";
    const std::vector<std::string> bars { "--subtype", "1102" };
    const std::vector<std::string> solids { "--subtype", "1105" };
    const std::vector<std::string> lines { "--type", "line", "--data", "lines.csv", "--view", "50,0,0",
        "--curve", "2" };
    const std::vector<std::string> areas { "--type", "line", "--subtype", "2", "--data", "lines.csv",
        "--view", "30,40,50" };
    const std::vector<std::string> hilo { "--type", "hilo", "--subtype", "3" };
    const std::pair<const std::vector<std::string>*, const char*> charts[] = {
        { &bars, "bars.emf" },
        { &bars, "bars-wmf.wmf" },
        { &solids, "solid.emf" },
        { &solids, "solid-wmf.wmf" },
        { &lines, "lines.emf" },
        { &lines, "lines-wmf.wmf" },
        { &areas, "areas.emf" },
        { &areas, "areas-wmf.wmf" },
        { &hilo, "hilo.emf" },
        { &hilo, "hilo-wmf.wmf" },
    };
    std::vector<std::string> files;
    for (const auto& [options, file] : charts) {
        std::vector<std::string> args { "render", "--size", "400x300", file };
        args.insert(args.begin() + 1, options->begin(), options->end());
        const auto run = RunTool("charttool", args, m_folder);
        ASSERT_EQ(run.status, 0) << file << ": " << run.err;
        files.push_back(file);
    }
    for (const tooltest::OutsideComparison& c : tooltest::CompareOutsidePlayback(m_folder, files)) {
        SCOPED_TRACE(c.file + " drawn by " + tooltest::NameOf(c.reader));
        ASSERT_EQ(c.problem, "");
        EXPECT_GE(c.likeness.overlap, 0.9);
        // wmf2gd draws the high-low chart's ink where we do, but stretches its box of ink, which
        // leaves wide margins in the frame, over the whole picture.
        if (c.file != "hilo-wmf.wmf" || c.reader != tooltest::OutsideReader::Wmf2gd) {
            EXPECT_NEAR(c.likeness.aspectRatio, 1, 0.1);
        }
    }
}

} // namespace
