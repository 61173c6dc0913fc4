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
    // chart, a high-low chart with ribbons, a Pie-Pie chart with a cut sector and a Multiple chart
    // of tilted pies, in both kinds of metafile.
    std::ofstream(m_folder / "lines.csv") << ",North,South\nJan,5,12\nFeb,22,7\nMar,6,3\nApr,14,12\n";
    const std::vector<std::string> bars { "--subtype", "1102" };
    const std::vector<std::string> solids { "--subtype", "1105" };
    const std::vector<std::string> lines { "--type", "line", "--data", "lines.csv", "--view", "50,0,0",
        "--curve", "2" };
    const std::vector<std::string> areas { "--type", "line", "--subtype", "2", "--data", "lines.csv",
        "--view", "30,40,50" };
    const std::vector<std::string> hilo { "--type", "hilo", "--subtype", "3" };
    const std::vector<std::string> linkedPies { "--type", "pie", "--subtype", "1", "--cut", "3" };
    const std::vector<std::string> tiltedPies { "--type", "pie", "--subtype", "3" };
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
        { &linkedPies, "pie-pie.emf" },
        { &linkedPies, "pie-pie-wmf.wmf" },
        { &tiltedPies, "pies.emf" },
        { &tiltedPies, "pies-wmf.wmf" },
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
        // A pie chart's texts are a few pixels high at this size: LibreOffice draws a Windows
        // metafile at a fifth of that on its page and wmf2gd draws small texts at a floor size
        // of its own, so their boxes of ink are not ours. Inkscape draws them as we do.
        if (c.file.starts_with("pie") && c.reader != tooltest::OutsideReader::Inkscape)
            continue;
        EXPECT_GE(c.likeness.overlap, 0.9);
        // wmf2gd draws the high-low chart's ink where we do, but stretches its box of ink, which
        // leaves wide margins in the frame, over the whole picture.
        if (c.file != "hilo-wmf.wmf" || c.reader != tooltest::OutsideReader::Wmf2gd) {
            EXPECT_NEAR(c.likeness.aspectRatio, 1, 0.1);
        }
    }
}

// Inkscape places an enhanced metafile on its page by the bounds in its header, the box of all it
// draws: each chart must come out where our bitmap of it has it, not only alike once both are cut
// to their ink (LibreOffice puts a metafile on a page of its own size, so only the likeness above
// is asked of it).
TEST_F(ChartOutsidePlaybackTest, InkscapeDrawsOurEnhancedChartsInPlace)
{
    const std::vector<std::string> kinds[] = { { "--type", "line" },
        { "--type", "line", "--view", "50,0,50" }, { "--subtype", "1105" }, { "--type", "hilo" } };
    std::string all;
    for (size_t i = 0; i < std::size(kinds); ++i) {
        for (const char* extension : { ".png", ".emf" }) {
            const std::string name
                = (extension == std::string(".png") ? "ours" : "chart") + std::to_string(i) + extension;
            std::vector<std::string> args { "render", "--size", "640x480", name };
            args.insert(args.begin() + 1, kinds[i].begin(), kinds[i].end());
            const auto run = RunTool("charttool", args, m_folder);
            ASSERT_EQ(run.status, 0) << name << ": " << run.err;
        }
        all += " chart" + std::to_string(i) + ".emf";
    }
    const std::string command = "cd '" + m_folder.string()
        + "' && env HOME=inkscape-home timeout 300 inkscape" + all
        + " --export-type=png --export-width=640 --export-background=white"
          " --export-background-opacity=1 > inkscape.log 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << testkit::ReadWhole(m_folder / "inkscape.log");
    for (size_t i = 0; i < std::size(kinds); ++i) {
        SCOPED_TRACE(kinds[i].back());
        const auto ours = testkit::ReadPicture((m_folder / ("ours" + std::to_string(i) + ".png")).string());
        const auto theirs
            = testkit::ReadPicture((m_folder / ("chart" + std::to_string(i) + ".png")).string());
        ASSERT_TRUE(ours && theirs) << "Inkscape drew no picture";
        EXPECT_GE(tooltest::InkOverlapInPlace(*ours, *theirs), 0.8);
    }
}

// A Windows metafile's placeable header holds its box in 16-bit fields: a chart of 6000 x 1500
// pixels, past what 2,540 units per inch hold, keeps its 4:1 box at fewer units per inch, and
// every reader draws it at 4:1, our embedding as LibreOffice and Inkscape do.
TEST_F(ChartOutsidePlaybackTest, AWideWindowsMetafileKeepsItsAspect)
{
    auto run = RunTool("charttool", { "render", "--size", "6000x1500", "wide.wmf" }, m_folder);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string file = testkit::ReadWhole(m_folder / "wide.wmf");
    ASSERT_GT(file.size(), 22u);
    auto word = [&](size_t at) { return uint8_t(file[at]) | uint8_t(file[at + 1]) << 8; };
    EXPECT_EQ(std::vector<int>({ word(6), word(8), word(10), word(12), word(14) }),
        std::vector<int>({ 0, 0, 30000, 7500, 480 }))
        << "the box and its units per inch";

    ASSERT_EQ(RunTool("embedtool", { "new", "--picture", "wide.wmf", "doc.riff" }, m_folder).status, 0);
    run = RunTool("embedtool", { "render", "doc.riff", "embedded.png" }, m_folder);
    ASSERT_EQ(run.status, 0) << run.err;
    const auto [width, height] = tooltest::PngSize(m_folder / "embedded.png");
    ASSERT_GT(height, 0);
    EXPECT_NEAR(double(width) / height, 4.0, 0.02) << width << " x " << height;
    // Inkscape's page is the placeable box; LibreOffice puts the picture on a page of its own, so
    // the box of its ink is compared with ours, which mftool draws at the header's aspect. (How
    // alike the drawings are is asked of charts of a common size above.)
    for (const tooltest::OutsideComparison& c : tooltest::CompareOutsidePlayback(m_folder, { "wide.wmf" })) {
        SCOPED_TRACE(tooltest::NameOf(c.reader));
        ASSERT_EQ(c.problem, "");
        EXPECT_NEAR(c.likeness.aspectRatio, 1, 0.1);
    }
    EXPECT_EQ(tooltest::PngSize(m_folder / "ours-wide.png"), std::make_pair(400, 100));
    EXPECT_EQ(tooltest::PngSize(m_folder / "inkscape" / "wide.png"), std::make_pair(400, 100));
}

} // namespace
