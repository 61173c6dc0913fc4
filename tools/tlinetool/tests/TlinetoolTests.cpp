// tlinetool through its command line: the contact sheets against their golden pictures, the
// presets listed, a rendered line, a stored line described, and refusals with their reasons.
#include "RunTool.h"
#include "StoredTextLine.h"
#include "ToolLocale.h"

#include <testkit/Pictures.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

namespace {

using tooltest::RunTool;
using tooltest::StoredLine;

using TlinetoolTest = tooltest::ToolFolderTest;

// The golden sheets were made by `tlinetool sheet` and looked at: every effect and every preset
// legible in its cell. Glyph edges may move by a pixel between font builds.
TEST_F(TlinetoolTest, SheetsMatchTheirGoldenPictures)
{
    const struct {
        std::vector<std::string> args;
        const char* golden;
    } sheets[] = {
        { { "sheet", "sheet.png" }, "sheet.png" },
        { { "sheet", "--presets", "presets-sheet.png" }, "presets-sheet.png" },
    };
    for (const auto& sheet : sheets) {
        SCOPED_TRACE(sheet.golden);
        const auto run = RunTool("tlinetool", sheet.args, m_folder);
        ASSERT_EQ(run.status, 0) << run.err;
        const testkit::PictureComparison comparison = testkit::ComparePngWithGolden(
            (m_folder / sheet.golden).string(), std::string(TLINE_GOLDEN_DIR) + "/" + sheet.golden, 16, 3000);
        if (!comparison.matches) {
            std::filesystem::copy_file(m_folder / sheet.golden,
                std::filesystem::path(TOOL_BIN_DIR) / ("tlinetool-actual-" + std::string(sheet.golden)),
                std::filesystem::copy_options::overwrite_existing);
        }
        EXPECT_TRUE(comparison.matches) << comparison.problem << " " << comparison.differingPixels
                                        << " pixels differ, the largest by " << comparison.largestDifference;
    }
}

TEST_F(TlinetoolTest, ListsThePresets)
{
    const auto run = RunTool("tlinetool", { "presets" }, m_folder);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 29);
    EXPECT_NE(
        run.out.find(" 1 Plain                    effect  0 p1    0 p2    0 p3 0 p4 0\n"), std::string::npos)
        << run.out;
    EXPECT_NE(
        run.out.find("10 Rotate Right             effect 33 p1   50 p2    0 p3 0 p4 0  p1: Rotate angle\n"),
        std::string::npos)
        << run.out;
    EXPECT_NE(
        run.out.find("29 Perspective Bottom Small effect 88 p1  -90 p2  -90 p3 0 p4 0  p1: Shift horizontally"
                     "  p2: Shift vertically\n"),
        std::string::npos)
        << run.out;
}

TEST_F(TlinetoolTest, RendersThroughAnEnvelopeAndRefusesBadOptions)
{
    auto run = RunTool("tlinetool",
        { "render", "--text", "Arch", "--effect", "11", "--envelope", "arch", "--size", "300x120", "a.png" },
        m_folder);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(tooltest::PngSize(m_folder / "a.png"), std::make_pair(300, 120));
    // The rectangle is the straight line, under the name every tool takes and the old one.
    for (const char* name : { "rectangle", "rect" }) {
        run = RunTool("tlinetool",
            { "render", "--text", "Arch", "--envelope", name, "--size", "300x120",
                name + std::string(".PNG") },
            m_folder);
        ASSERT_EQ(run.status, 0) << name << ": " << run.err;
    }
    ASSERT_EQ(
        RunTool("tlinetool", { "render", "--text", "Arch", "--size", "300x120", "s.png" }, m_folder).status,
        0);
    EXPECT_EQ(testkit::ReadWhole(m_folder / "rectangle.PNG"), testkit::ReadWhole(m_folder / "s.png"));
    EXPECT_EQ(testkit::ReadWhole(m_folder / "rect.PNG"), testkit::ReadWhole(m_folder / "s.png"));

    const struct {
        std::vector<std::string> args;
        const char* reason;
    } refusals[] = {
        { { "render", "--text", "x", "--size", "10", "b.png" }, "WIDTHxHEIGHT" },
        { { "render", "--text", "x", "--size", "0x10", "b.png" }, "the size must be" },
        { { "render", "--text", "x", "--envelope", "star", "--size", "10x10", "b.png" },
            "no envelope named star" },
        { { "render", "--text", "x", "--effect", "100", "--size", "10x10", "b.png" }, "0 to 99" },
        { { "render", "--text", "x", "--effect", "abc", "--size", "10x10", "b.png" }, "0 to 99" },
        { { "render", "--text", "x", "--effect", "4x", "--size", "10x10", "b.png" }, "0 to 99" },
        { { "render", "--text", "x", "--size", "10x10junk", "b.png" }, "WIDTHxHEIGHT" },
        { { "render", "--size", "10x10", "b.png" }, "needs --text" },
        // The pictures are PNG files: a name that says another form is refused, not given PNG bytes.
        { { "render", "--text", "x", "--size", "10x10", "b.wmf" },
            "cannot write b.wmf: .wmf names another form; this command writes a PNG picture (.png)" },
        { { "render", "--text", "x", "--size", "10x10", "b.bmp" },
            "cannot write b.bmp: .bmp names another form; this command writes a PNG picture (.png)" },
        { { "render", "--text", "x", "--size", "10x10", "b" },
            "cannot write b: the name must end in the extension of what this command writes, a PNG picture "
            "(.png)" },
        { { "sheet", "b.wmf" },
            "cannot write b.wmf: .wmf names another form; this command writes a PNG picture (.png)" },
        { { "sheet", "--presets", "b.bmp" },
            "cannot write b.bmp: .bmp names another form; this command writes a PNG picture (.png)" },
        { { "paint", "x" }, "unknown command" },
        { { "presets", "extra" }, "unknown command" },
    };
    for (const auto& refusal : refusals) {
        SCOPED_TRACE(refusal.reason);
        run = RunTool("tlinetool", refusal.args, m_folder);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find(refusal.reason), std::string::npos) << run.err;
    }
    for (const char* name : { "b.png", "b.wmf", "b.bmp", "b" })
        EXPECT_FALSE(std::filesystem::exists(m_folder / name)) << name;
}

TEST_F(TlinetoolTest, DumpsAStoredLine)
{
    const std::string stored = StoredLine("Hello", [](DTLine& line) {
        line.m_effect.nEffect = 11;
        line.SetPlaneColor(1, 1, 0x0000FF);
    });
    std::ofstream(m_folder / "line.dtl", std::ios::binary) << stored;

    auto run = RunTool("tlinetool", { "dump", "line.dtl" }, m_folder);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("text: \"Hello\"\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("effect: 11 (base 1, mode 1, 2 planes)"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("plane 1: outline 00000000 fill 000000FF width 1\n"), std::string::npos)
        << run.out;

    std::ofstream(m_folder / "short.dtl", std::ios::binary) << stored.substr(0, 40);
    run = RunTool("tlinetool", { "dump", "short.dtl" }, m_folder);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("damaged"), std::string::npos) << run.err;
    std::ofstream(m_folder / "other.dtl", std::ios::binary) << "RIFF";
    run = RunTool("tlinetool", { "dump", "other.dtl" }, m_folder);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("not a stored text line"), std::string::npos) << run.err;
}

// The line holds the code page's bytes; the command line and the output speak the locale's.
TEST_F(TlinetoolTest, TextCrossesTheCommandLineInTheLocalesEncoding)
{
    if (!tooltest::ToolLocale::Exists("C.UTF-8"))
        GTEST_SKIP() << "the system has no C.UTF-8 locale";
    const char page[] = "Gr\374\337e"; // "Grüße" in the code page, as the C locale passes it
    const char utf8[] = "Gr\303\274\303\237e";
    {
        tooltest::ToolLocale locale("C");
        ASSERT_EQ(
            RunTool("tlinetool", { "render", "--text", page, "--size", "200x60", "c.png" }, m_folder).status,
            0);
    }
    tooltest::ToolLocale locale("C.UTF-8");
    const auto run
        = RunTool("tlinetool", { "render", "--text", utf8, "--size", "200x60", "u.png" }, m_folder);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(testkit::ReadWhole(m_folder / "u.png"), testkit::ReadWhole(m_folder / "c.png"));

    std::ofstream(m_folder / "line.dtl", std::ios::binary) << StoredLine(page);
    const auto dump = RunTool("tlinetool", { "dump", "line.dtl" }, m_folder);
    EXPECT_NE(dump.out.find("text: \"" + std::string(utf8) + "\"\n"), std::string::npos) << dump.out;

    const struct {
        const char* text;
        const char* reason;
    } refusals[] = {
        { "Gr\xc3", "not text in the locale's encoding" },
        { "\xc4\x80", "U+0100" }, // a character the code page lacks
    };
    for (const auto& refusal : refusals) {
        SCOPED_TRACE(refusal.reason);
        const auto refused = RunTool(
            "tlinetool", { "render", "--text", refusal.text, "--size", "20x20", "b.png" }, m_folder);
        EXPECT_EQ(refused.status, 2);
        EXPECT_NE(refused.err.find(refusal.reason), std::string::npos) << refused.err;
    }
    for (const char* name : { "b.png", "b.wmf", "b.bmp", "b" })
        EXPECT_FALSE(std::filesystem::exists(m_folder / name)) << name;
}

// A line of Hebrew letters, in a code page that holds them, is drawn as stored: its letters are
// named, status 3, the picture written all the same.
// A face that is not installed is drawn in another, which is named; the face named is taken.
TEST_F(TlinetoolTest, AFaceThatIsNotInstalledIsNamedWithTheOneDrawn)
{
    const auto missing = RunTool("tlinetool",
        { "render", "--text", "Text", "--font", "No Such Font", "--size", "200x60", "m.png" }, m_folder);
    EXPECT_EQ(missing.status, 3);
    const std::string said
        = "tlinetool: m.png: no face \"No Such Font\" is installed; the line is drawn in \"";
    ASSERT_EQ(missing.err.rfind(said, 0), 0u) << missing.err;
    EXPECT_TRUE(std::filesystem::exists(m_folder / "m.png"));
    const std::string drawn = missing.err.substr(said.size(), missing.err.size() - said.size() - 2);
    ASSERT_FALSE(drawn.empty());
    const auto installed = RunTool(
        "tlinetool", { "render", "--text", "Text", "--font", drawn, "--size", "200x60", "i.png" }, m_folder);
    EXPECT_EQ(installed.status, 0) << installed.err;
    EXPECT_EQ(installed.err, "");
}

TEST_F(TlinetoolTest, RightToLeftTextIsNamed)
{
    tooltest::ToolLocale locale("C"); // the page's bytes pass as they are
    setenv("PRAVANE_ACP", "1255", 1);
    const auto hebrew = RunTool(
        "tlinetool", { "render", "--text", "\xF9\xEC\xE5\xED", "--size", "200x60", "h.png" }, m_folder);
    const auto latin
        = RunTool("tlinetool", { "render", "--text", "shalom", "--size", "200x60", "l.png" }, m_folder);
    unsetenv("PRAVANE_ACP");
    EXPECT_EQ(hebrew.status, 3);
    EXPECT_EQ(hebrew.err,
        "tlinetool: h.png: right-to-left text is drawn left to right in the order stored, Arabic letters "
        "unjoined: U+05E9 U+05DC U+05D5 U+05DD\n");
    EXPECT_TRUE(std::filesystem::exists(m_folder / "h.png"));
    EXPECT_EQ(latin.status, 0) << latin.err;
}

} // namespace
