// Every kind of metafile mftool writes (the samples, conversions both ways and without a
// placeable header, a warped and an imported picture) drawn by Inkscape, LibreOffice Draw and
// wmf2gd as we draw it.
#include "OutsidePlayback.h"

namespace {

using tooltest::OutsideReader;
using tooltest::RunTool;

class OutsidePlaybackTest : public tooltest::ToolFolderTest {
protected:
    // Copies a fixture into the folder under `name`.
    void Fixture(const char* fixture, const std::string& name)
    {
        std::filesystem::copy_file(std::filesystem::path(MFTOOL_FIXTURE_DIR) / fixture, m_folder / name);
    }
    // A reader's drawing of a file the comparison ran over; mftool's is "ours-STEM.png".
    std::optional<testkit::Picture> DrawnBy(OutsideReader reader, const std::string& file) const
    {
        const std::string stem = std::filesystem::path(file).stem().string();
        return testkit::ReadPicture((m_folder / tooltest::NameOf(reader) / (stem + ".png")).string());
    }
};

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

// The dashes of a drawing along its most inked row, as the share of its box of ink across where
// each starts and how long it is; a gap of a pixel (anti-aliasing) does not end a dash.
std::vector<std::pair<double, double>> DashesAcross(const testkit::Picture& picture)
{
    LONG row = 0, most = -1;
    for (LONG y = 0; y < picture.Height(); ++y) {
        LONG inked = 0;
        for (LONG x = 0; x < picture.Width(); ++x)
            inked += tooltest::IsInk(picture.At(x, y));
        if (inked > most) {
            row = y;
            most = inked;
        }
    }
    std::vector<std::pair<LONG, LONG>> runs; // first and last column
    for (LONG x = 0; x < picture.Width(); ++x) {
        if (!tooltest::IsInk(picture.At(x, row)))
            continue;
        if (!runs.empty() && x - runs.back().second <= 2)
            runs.back().second = x;
        else
            runs.push_back({ x, x });
    }
    std::vector<std::pair<double, double>> dashes;
    if (runs.empty())
        return dashes;
    const double left = runs.front().first, across = runs.back().second + 1 - left;
    for (const auto& [first, last] : runs)
        dashes.push_back({ (first - left) / across, (last + 1 - first) / across });
    return dashes;
}

// Inkscape's picture of a line of width 10 dashed 30, 20, 10: the pattern alternates across its
// end, so we draw its dashes where Inkscape draws them (10, where the 10 and the next 30 ran
// together before), and so do Inkscape and wmf2gd from the Windows metafile it converts to.
TEST_F(OutsidePlaybackTest, AnOddDashPatternIsDrawnWhereInkscapeDrawsIt)
{
    Fixture("odd-dashes.emf", "dashes.emf");
    auto run = RunTool("mftool", { "convert", "dashes.emf", "dashes-converted.wmf" }, m_folder);
    ASSERT_EQ(run.status, 0) << run.err;
    for (const tooltest::OutsideComparison& c :
        tooltest::CompareOutsidePlayback(m_folder, { "dashes.emf", "dashes-converted.wmf" }))
        ASSERT_EQ(c.problem, "") << c.file << " drawn by " << tooltest::NameOf(c.reader);
    const auto inkscapes = DrawnBy(OutsideReader::Inkscape, "dashes.emf");
    ASSERT_TRUE(inkscapes);
    const auto expected = DashesAcross(*inkscapes);
    ASSERT_EQ(expected.size(), 10u);
    struct Drawing {
        const char* name;
        std::optional<testkit::Picture> picture;
    };
    const Drawing drawings[] = {
        { "ours of the enhanced metafile", testkit::ReadPicture((m_folder / "ours-dashes.png").string()) },
        { "ours of the Windows metafile",
            testkit::ReadPicture((m_folder / "ours-dashes-converted.png").string()) },
        { "Inkscape's of the Windows metafile", DrawnBy(OutsideReader::Inkscape, "dashes-converted.wmf") },
        { "wmf2gd's of the Windows metafile", DrawnBy(OutsideReader::Wmf2gd, "dashes-converted.wmf") },
    };
    for (const Drawing& d : drawings) {
        SCOPED_TRACE(d.name);
        ASSERT_TRUE(d.picture);
        const auto dashes = DashesAcross(*d.picture);
        ASSERT_EQ(dashes.size(), expected.size()) << testing::PrintToString(dashes);
        for (size_t i = 0; i < dashes.size(); ++i) {
            EXPECT_NEAR(dashes[i].first, expected[i].first, 0.015) << i;
            EXPECT_NEAR(dashes[i].second, expected[i].second, 0.015) << i;
        }
    }
}

// Two clip rectangles that do not meet leave an empty clip, which hides the red rectangle drawn
// over the whole picture: the Windows metafile it converts to writes it as a clip rectangle of no
// area, which every reader plays as empty (an empty region they took for no clip); the blue
// rectangle before the clip is drawn.
TEST_F(OutsidePlaybackTest, AnEmptyClipHidesWhatFollowsItInEveryReader)
{
    Fixture("empty-clip.emf", "empty-clip.emf");
    auto run = RunTool("mftool", { "convert", "empty-clip.emf", "empty-clip.wmf" }, m_folder);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    for (const tooltest::OutsideComparison& c :
        tooltest::CompareOutsidePlayback(m_folder, { "empty-clip.wmf" })) {
        SCOPED_TRACE(tooltest::NameOf(c.reader));
        ASSERT_EQ(c.problem, "");
        EXPECT_GE(c.likeness.overlap, 0.9);
        const auto drawn = DrawnBy(c.reader, c.file);
        ASSERT_TRUE(drawn);
        long red = 0, blue = 0;
        for (LONG y = 0; y < drawn->Height(); ++y)
            for (LONG x = 0; x < drawn->Width(); ++x) {
                const uint32_t p = drawn->At(x, y);
                const int r = int(p >> 16 & 0xFF), g = int(p >> 8 & 0xFF), b = int(p & 0xFF);
                red += r > 160 && g < 96 && b < 96;
                blue += b > 160 && r < 96;
            }
        EXPECT_EQ(red, 0);
        EXPECT_GT(blue, 1000);
    }
}

// LibreOffice sizes a Windows metafile by its placeable header, whose box it takes in the records'
// own units: a converted picture's box is its window, with the units per inch that keep the
// enhanced frame, so it draws every converted picture at the size it draws its source (it drew
// them at a quarter and a half when the box was the frame in 0.01 mm). It draws each on a page,
// so the size is that of the ink.
TEST_F(OutsidePlaybackTest, LibreOfficeDrawsAConvertedPictureAtItsSourcesSize)
{
    ASSERT_EQ(RunTool("mftool", { "sample", "sample.emf" }, m_folder).status, 0);
    Fixture("clipped.emf", "clipped.emf");
    Fixture("large.emf", "large.emf");
    std::vector<std::string> files;
    for (const char* stem : { "sample", "clipped", "large" }) {
        const std::string converted = std::string(stem) + "-converted.wmf";
        const auto run = RunTool("mftool", { "convert", std::string(stem) + ".emf", converted }, m_folder);
        ASSERT_EQ(run.status, 0) << run.err;
        files.insert(files.end(), { std::string(stem) + ".emf", converted });
    }
    tooltest::CompareOutsidePlayback(m_folder, files);
    for (size_t i = 0; i < files.size(); i += 2) {
        SCOPED_TRACE(files[i]);
        const auto source = DrawnBy(OutsideReader::LibreOffice, files[i]);
        const auto converted = DrawnBy(OutsideReader::LibreOffice, files[i + 1]);
        ASSERT_TRUE(source && converted);
        const auto sourceInk = tooltest::InkBox(*source), convertedInk = tooltest::InkBox(*converted);
        ASSERT_TRUE(sourceInk && convertedInk);
        EXPECT_NEAR(double(gdi::Width(*convertedInk)) / gdi::Width(*sourceInk), 1, 0.05);
        EXPECT_NEAR(double(gdi::Height(*convertedInk)) / gdi::Height(*sourceInk), 1, 0.05);
    }
}

} // namespace
