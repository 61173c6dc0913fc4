// Metafiles read by other programs, and theirs read by us: libwmf's wmf2svg converts each
// Windows metafile mftool writes without complaint, and its SVG holds every shape of the sample
// with its colour; inkscape draws the enhanced sample as we draw it; and metafiles inkscape made
// from SVG drawings (the fixtures) draw as inkscape draws them.
#include "RunTool.h"
#include "SampleDrawing.h"

#include <testkit/FileBytes.h>
#include <testkit/Pictures.h>

#include <win32/Gdi.h>
#include <win32/GdiEnhMetafiles.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

namespace {

using tooltest::RunTool;

constexpr char kReader[] = "/usr/bin/wmf2svg";
constexpr char kInkscape[] = "/usr/bin/inkscape";
constexpr int kWidth = 400;

// Two pictures compared coarsely: each is cut into the same grid of 20 × 15 cells by
// proportion (so a pixel more or less in height does not matter), and the cells' mean colours
// compared. Anti-aliasing and a glyph's exact shape move a cell's mean a little; a shape
// missing, misplaced by more than a few pixels or of another colour moves it much.
struct Likeness {
    int worstCell = 0; // the largest difference of a channel's mean in one cell, 0..255
    double meanCell = 0; // that difference averaged over cells and channels
};

Likeness Compare(const testkit::Picture& a, const testkit::Picture& b)
{
    constexpr int kColumns = 20, kRows = 15;
    Likeness out;
    double total = 0;
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            double sums[2][3] = {};
            for (int which = 0; which < 2; ++which) {
                const testkit::Picture& s = which == 0 ? a : b;
                const LONG left = s.Width() * column / kColumns, right = s.Width() * (column + 1) / kColumns;
                const LONG top = s.Height() * row / kRows, bottom = s.Height() * (row + 1) / kRows;
                for (LONG y = top; y < bottom; ++y) {
                    for (LONG x = left; x < right; ++x) {
                        const uint32_t p = s.At(x, y);
                        for (int c = 0; c < 3; ++c)
                            sums[which][c] += (p >> (8 * c)) & 0xFF;
                    }
                }
                const double count = std::max<double>(1, double(right - left) * double(bottom - top));
                for (double& v : sums[which])
                    v /= count;
            }
            for (int c = 0; c < 3; ++c) {
                const double d = std::abs(sums[0][c] - sums[1][c]);
                out.worstCell = std::max(out.worstCell, static_cast<int>(d));
                total += d;
            }
        }
    }
    out.meanCell = total / (kColumns * kRows * 3);
    return out;
}

// Renders `metafile` (in the folder) with mftool and compares it with the PNG `reference`.
void ExpectDrawnLike(const std::filesystem::path& folder, const std::string& metafile,
    const std::filesystem::path& reference, int worstCell, double meanCell)
{
    ASSERT_EQ(RunTool("mftool", { "render", metafile, "ours.png", "--width", std::to_string(kWidth) }, folder)
                  .status,
        0);
    const auto ours = testkit::ReadPicture((folder / "ours.png").string());
    const auto theirs = testkit::ReadPicture(reference.string());
    ASSERT_TRUE(ours && theirs);
    EXPECT_NEAR(ours->Height(), theirs->Height(), 2);
    const Likeness likeness = Compare(*ours, *theirs);
    EXPECT_LE(likeness.worstCell, worstCell);
    EXPECT_LE(likeness.meanCell, meanCell);
}

class OutsideReaderTest : public tooltest::ToolFolderTest { };

// Runs wmf2svg on `wmf` in the folder; its status, its messages and the SVG.
tooltest::ToolRun ConvertToSvg(const std::filesystem::path& folder, const std::string& wmf, std::string& svg)
{
    const std::string command = std::string("cd '") + folder.string() + "' && " + kReader + " -o out.svg '"
        + wmf + "' > out.log 2>&1";
    tooltest::ToolRun run;
    run.status = WEXITSTATUS(std::system(command.c_str()));
    run.err = testkit::ReadWhole(folder / "out.log");
    svg = testkit::ReadWhole(folder / "out.svg");
    std::filesystem::remove(folder / "out.svg");
    std::filesystem::remove(folder / "out.log");
    return run;
}

TEST_F(OutsideReaderTest, Wmf2svgReadsEveryWindowsMetafileWeWrite)
{
    // The setup script installs libwmf-bin with the test packages; without it this check fails.
    ASSERT_EQ(access(kReader, X_OK), 0)
        << kReader << " is missing: install libwmf-bin (./make.sh installs it)";
    ASSERT_EQ(RunTool("mftool", { "sample", "sample.wmf" }, m_folder).status, 0);
    ASSERT_EQ(RunTool("mftool", { "convert", "sample.wmf", "plain.wmf", "--plain" }, m_folder).status, 0);
    // What the sample draws, as wmf2svg names it: lines, shapes with their fills, text, the bitmap.
    const char* expected[] = { "<line ", "stroke:red", "<polyline ", "<rect ", "fill:green", "<ellipse ",
        "fill:gold", "<polygon ", "fill:darkorange", ">Pravane</text>", "<image ", "fill:darkmagenta" };
    for (const char* wmf : { "sample.wmf", "plain.wmf" }) {
        SCOPED_TRACE(wmf);
        std::string svg;
        const auto run = ConvertToSvg(m_folder, wmf, svg);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        for (const char* part : expected)
            EXPECT_NE(svg.find(part), std::string::npos) << part;
        // Two ellipses: the yellow one and the clipped purple one.
        EXPECT_NE(svg.find("<ellipse ", svg.find("<ellipse ") + 1), std::string::npos);
    }
}

// Inkscape reads an enhanced metafile of ours and draws what we draw. It places a picture by the
// header's bounds where we place it by its frame, so the sample is recorded here over a white
// box that makes both the same. The setup script installs inkscape with the test packages;
// without it this check fails.
TEST_F(OutsideReaderTest, InkscapeDrawsOurEnhancedMetafileAsWeDo)
{
    ASSERT_EQ(access(kInkscape, X_OK), 0)
        << kInkscape << " is missing: install inkscape (./make.sh installs it)";
    const std::string file = (m_folder / "sample.emf").string();
    HDC dc = CreateEnhMetaFileA(nullptr, file.c_str(), nullptr, nullptr);
    ASSERT_TRUE(dc);
    SetMapMode(dc, MM_ANISOTROPIC);
    SetViewportExtEx(dc, 600, 450, nullptr);
    SetWindowExtEx(dc, mftool::kSampleWindow.right, mftool::kSampleWindow.bottom, nullptr);
    SelectObject(dc, GetStockObject(NULL_PEN));
    Rectangle(dc, 0, 0, mftool::kSampleWindow.right + 1, mftool::kSampleWindow.bottom + 1);
    SelectObject(dc, GetStockObject(BLACK_PEN));
    mftool::DrawSample(dc);
    HENHMETAFILE emf = CloseEnhMetaFile(dc);
    ASSERT_TRUE(emf);
    DeleteEnhMetaFile(emf);
    const std::string command = std::string("cd '") + m_folder.string() + "' && " + kInkscape
        + " sample.emf --export-type=png --export-filename=inkscape.png --export-width="
        + std::to_string(kWidth)
        + " --export-background=white --export-background-opacity=1 > inkscape.log 2>&1";
    ASSERT_EQ(WEXITSTATUS(std::system(command.c_str())), 0) << testkit::ReadWhole(m_folder / "inkscape.log");
    ExpectDrawnLike(m_folder, "sample.emf", m_folder / "inkscape.png", 48, 3);
}

// Metafiles inkscape made from our SVG drawings (tests/fixtures, with the script that made them)
// draw as inkscape draws them.
TEST_F(OutsideReaderTest, InkscapesMetafilesDrawAsInkscapeDrawsThem)
{
    const std::filesystem::path fixtures = MFTOOL_FIXTURE_DIR;
    for (const char* name :
        { "shapes.emf", "shapes.wmf", "turned.emf", "turned.wmf", "lettered.emf", "lettered.wmf" }) {
        SCOPED_TRACE(name);
        std::filesystem::copy_file(fixtures / name, m_folder / name);
        ExpectDrawnLike(m_folder, name, fixtures / (std::string(name) + ".png"), 48, 3);
    }
}

// The Windows metafile with the empty member of its polygon set taken out: the set's count and
// the sizes of the record and of the metafile one word less.
std::string WithoutEmptyMember(std::string file)
{
    constexpr size_t kFirstRecord = 22 + 18; // after the placeable and metafile headers
    for (size_t at = kFirstRecord; at + 6 <= file.size();) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(file.data());
        const uint32_t words = kernel::LoadLE<uint32_t>(bytes + at);
        const uint16_t function = kernel::LoadLE<uint16_t>(bytes + at + 4);
        if (words < 3 || function == 0)
            break;
        if (function == META_POLYPOLYGON) {
            const uint16_t members = kernel::LoadLE<uint16_t>(bytes + at + 6);
            for (size_t member = 0; member < members; ++member) {
                const size_t count = at + 8 + 2 * member;
                if (kernel::LoadLE<uint16_t>(bytes + count) != 0)
                    continue;
                const uint32_t metafileWords = kernel::LoadLE<uint32_t>(bytes + 22 + 6);
                file.erase(count, 2);
                testkit::PatchLE(file, at, words - 1);
                testkit::PatchLE(file, at + 6, static_cast<uint16_t>(members - 1));
                testkit::PatchLE(file, 22 + 6, metafileWords - 1);
                return file;
            }
        }
        at += size_t { words } * 2;
    }
    ADD_FAILURE() << "no polygon set with an empty member";
    return file;
}

// Inkscape writes the "ü" of its text made polygons as one set whose second member is empty:
// the letter is drawn as the same set without that member draws it, in the Windows metafile and
// when made an enhanced one.
TEST_F(OutsideReaderTest, ALetterWithAnEmptyMemberIsDrawn)
{
    const std::filesystem::path fixtures = MFTOOL_FIXTURE_DIR;
    const std::string lettered = testkit::ReadWhole(fixtures / "lettered.wmf");
    std::ofstream(m_folder / "with.wmf", std::ios::binary) << lettered;
    std::ofstream(m_folder / "without.wmf", std::ios::binary) << WithoutEmptyMember(lettered);
    for (const char* name : { "with", "without" }) {
        const std::string wmf = std::string(name) + ".wmf";
        auto run
            = RunTool("mftool", { "render", wmf, std::string(name) + ".png", "--width", "400" }, m_folder);
        ASSERT_EQ(run.status, 0) << run.err;
        run = RunTool("mftool", { "convert", wmf, std::string(name) + ".emf" }, m_folder);
        ASSERT_EQ(run.status, 0) << run.err;
        run = RunTool("mftool",
            { "render", std::string(name) + ".emf", std::string(name) + "-emf.png", "--width", "400" },
            m_folder);
        ASSERT_EQ(run.status, 0) << run.err;
    }
    for (const char* suffix : { ".png", "-emf.png" }) {
        SCOPED_TRACE(suffix);
        const std::string with = testkit::ReadWhole(m_folder / ("with" + std::string(suffix)));
        EXPECT_FALSE(with.empty());
        EXPECT_TRUE(with == testkit::ReadWhole(m_folder / ("without" + std::string(suffix))));
    }
}

TEST_F(OutsideReaderTest, AnImportedMetafileHasPolygonsInPlaceOfText)
{
    ASSERT_EQ(access(kReader, X_OK), 0)
        << kReader << " is missing: install libwmf-bin (./make.sh installs it)";
    ASSERT_EQ(RunTool("mftool", { "sample", "sample.wmf" }, m_folder).status, 0);
    // Status 3: the sample's clip is left out.
    ASSERT_EQ(RunTool("mftool", { "import", "sample.wmf", "imported.wmf" }, m_folder).status, 3);
    std::string before, after;
    ASSERT_EQ(ConvertToSvg(m_folder, "sample.wmf", before).status, 0);
    const auto run = ConvertToSvg(m_folder, "imported.wmf", after);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_NE(before.find("</text>"), std::string::npos);
    EXPECT_EQ(after.find("</text>"), std::string::npos);
    EXPECT_EQ(after.find("<ellipse "), std::string::npos);
    // The shapes keep their colours as polygons; the bitmap stays a picture.
    for (const char* part : { "<polygon ", "fill:green", "fill:gold", "fill:darkorange", "<image " })
        EXPECT_NE(after.find(part), std::string::npos) << part;
}

} // namespace
