// Charts drawn into pictures by charttool: every format, its refusals, a Windows metafile that
// another program reads, and the contact sheet against its golden picture.
#include "ChartPicture.h"
#include "OutsidePlayback.h"
#include "RunTool.h"

#include <testkit/Pictures.h>
#include <windows.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>
#include <unistd.h>

namespace {

using testkit::ReadWhole;
using tooltest::RunTool;

class ChartPictureTest : public tooltest::ToolFolderTest { };

uint32_t U32At(const std::string& bytes, size_t offset)
{
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i)
        value |= static_cast<uint32_t>(static_cast<uint8_t>(bytes.at(offset + i))) << (8 * i);
    return value;
}

struct Refusal {
    std::vector<std::string> args;
    int status;
    const char* says;
};

template <size_t N>
void ExpectRefusals(const Refusal (&refusals)[N], const std::filesystem::path& folder)
{
    for (const Refusal& t : refusals) {
        SCOPED_TRACE(t.says);
        const auto run = RunTool("charttool", t.args, folder);
        EXPECT_EQ(run.status, t.status);
        EXPECT_NE(run.err.find(t.says), std::string::npos) << run.err;
    }
}

TEST_F(ChartPictureTest, RendersEveryFormat)
{
    for (const char* name : { "chart.png", "chart.BMP", "chart.wmf", "chart.emf" }) {
        SCOPED_TRACE(name);
        const auto run
            = RunTool("charttool", { "render", "--subtype", "1105", "--size", "320x240", name }, m_folder);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, "");
    }
    const std::string png = ReadWhole(m_folder / "chart.png");
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    EXPECT_EQ(png.substr(16, 4), std::string("\0\0\x01\x40", 4)) << "the width, big-endian";
    const std::string bmp = ReadWhole(m_folder / "chart.BMP");
    ASSERT_GT(bmp.size(), 54u);
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    EXPECT_EQ(U32At(bmp, 18), 320u);
    EXPECT_EQ(U32At(bmp, 22), 240u);
    EXPECT_EQ(bmp.size(), 54u + 960 * 240);
    const std::string wmf = ReadWhole(m_folder / "chart.wmf");
    ASSERT_GT(wmf.size(), 40u);
    EXPECT_EQ(U32At(wmf, 0), 0x9AC6CDD7u) << "the placeable header";
    const std::string emf = ReadWhole(m_folder / "chart.emf");
    ASSERT_GT(emf.size(), 44u);
    EXPECT_EQ(U32At(emf, 0), 1u) << "the header record";
    EXPECT_EQ(emf.substr(40, 4), " EMF");
    // The chart fills its frame: its bounds (in pixels) span most of 320 x 240, not one pixel at
    // the origin.
    const int32_t left = int32_t(U32At(emf, 8)), top = int32_t(U32At(emf, 12));
    const int32_t right = int32_t(U32At(emf, 16)), bottom = int32_t(U32At(emf, 20));
    EXPECT_GT(right - left, 160) << left << " " << right;
    EXPECT_GT(bottom - top, 120) << top << " " << bottom;
    EXPECT_EQ(U32At(emf, 32), 8467u) << "the frame's width in 0.01 mm";
}

// An enhanced metafile's bounds are the inclusive box of its picture's pixels at every size, its
// frame the picture at 96 to the inch, and the header's size of the reference device in
// micrometres puts the frame onto exactly the picture's pixels.
TEST_F(ChartPictureTest, EnhancedMetafileBoundsAreItsPicture)
{
    const SIZE kSizes[] = { { 100, 100 }, { 320, 240 }, { 2000, 2000 }, { 300, 8000 }, { 8000, 300 },
        { 1234, 4321 }, { 8000, 8000 } };
    for (const SIZE size : kSizes) {
        const std::string dimensions = std::to_string(size.cx) + "x" + std::to_string(size.cy);
        SCOPED_TRACE(dimensions);
        const auto run = RunTool("charttool", { "render", "--size", dimensions, "chart.emf" }, m_folder);
        ASSERT_EQ(run.status, 0) << run.err;
        const std::string emf = ReadWhole(m_folder / "chart.emf");
        ASSERT_GT(emf.size(), 88u);
        std::vector<int32_t> fields;
        for (size_t at = 8; at < 88; at += 4)
            fields.push_back(int32_t(U32At(emf, at)));
        // rclBounds at 8, rclFrame at 24, szlDevice at 72, szlMillimeters at 80.
        EXPECT_EQ(std::vector<int32_t>(fields.begin(), fields.begin() + 4),
            std::vector<int32_t>({ 0, 0, size.cx - 1, size.cy - 1 }));
        EXPECT_EQ(fields[6], MulDiv(size.cx, 2540, 96));
        EXPECT_EQ(fields[7], MulDiv(size.cy, 2540, 96));
        ASSERT_GE(U32At(emf, 4), 108u) << "the header with the device's micrometres";
        const int32_t micrometres[] = { int32_t(U32At(emf, 100)), int32_t(U32At(emf, 104)) };
        EXPECT_EQ(MulDiv(fields[6], fields[16] * 10, micrometres[0]), size.cx);
        EXPECT_EQ(MulDiv(fields[7], fields[17] * 10, micrometres[1]), size.cy);
    }
}

// A spreadsheet's blank cell is a missing value, as "NA" is: a bar or pie chart draws nothing for
// it, as for 0 (not the largest bar or the whole pie), and a line chart leaves it out, where 0
// would be a drop to zero.
TEST_F(ChartPictureTest, EmptyCellsAreMissingValues)
{
    std::ofstream(m_folder / "empty.csv") << ",A,B\nJan,5,3\nFeb,,4\nMar,4\n";
    std::ofstream(m_folder / "na.csv") << ",A,B\nJan,5,3\nFeb,NA,4\nMar,4,NA\n";
    std::ofstream(m_folder / "zero.csv") << ",A,B\nJan,5,3\nFeb,0,4\nMar,4,0\n";
    for (const char* type : { "bar", "pie", "line" }) {
        SCOPED_TRACE(type);
        std::map<std::string, std::string> pictures;
        for (const char* table : { "empty", "na", "zero" }) {
            const std::string picture = std::string(table) + ".png";
            const auto run = RunTool("charttool",
                { "render", "--type", type, "--data", std::string(table) + ".csv", "--size", "320x240",
                    picture },
                m_folder);
            ASSERT_EQ(run.status, 0) << run.err;
            pictures[table] = ReadWhole(m_folder / picture);
        }
        EXPECT_EQ(pictures["empty"], pictures["na"]);
        if (type == std::string("line"))
            EXPECT_NE(pictures["empty"], pictures["zero"]);
        else
            EXPECT_EQ(pictures["empty"], pictures["zero"]);
    }
}

TEST_F(ChartPictureTest, RendersAChartOfATable)
{
    std::ofstream(m_folder / "table.csv") << ",North,South\nQ1,1.5,-2\nQ2,4,3\n";
    const auto run = RunTool(
        "charttool", { "render", "--data", "table.csv", "--size", "200x150", "table.png" }, m_folder);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_GT(ReadWhole(m_folder / "table.png").size(), 100u);
}

// A stored chart draws as the options that made it draw it; a bar or line chart with its legend,
// a box of each series' colour along the foot, where the picture of a pie chart has none.
TEST_F(ChartPictureTest, RendersAStoredChartWithItsLegend)
{
    std::ofstream(m_folder / "table.csv") << ",North,South\nQ1,3,5\nQ2,4,2\nQ3,6,1\n";
    const std::vector<std::string> line { "--type", "line", "--data", "table.csv", "--view", "50,0,50" };
    const std::vector<std::string> pie { "--type", "pie", "--data", "table.csv" };
    // The pixels of each colour in the picture's lowest eighth.
    auto footColours = [&](const std::string& name) {
        std::map<uint32_t, int> colours;
        const auto picture = testkit::ReadPicture((m_folder / name).string());
        EXPECT_TRUE(picture) << name;
        if (picture)
            for (LONG y = picture->Height() * 7 / 8; y < picture->Height(); ++y)
                for (LONG x = 0; x < picture->Width(); ++x)
                    ++colours[picture->At(x, y)];
        return colours;
    };
    for (const auto* options : { &line, &pie }) {
        SCOPED_TRACE((*options)[1]);
        std::vector<std::string> create { "create", "chart.riff" };
        create.insert(create.begin() + 1, options->begin(), options->end());
        ASSERT_EQ(RunTool("charttool", create, m_folder).status, 0);
        std::vector<std::string> render { "render", "--size", "400x300", "options.png" };
        render.insert(render.begin() + 1, options->begin(), options->end());
        auto run = RunTool("charttool", render, m_folder);
        ASSERT_EQ(run.status, 0) << run.err;
        run = RunTool("charttool", { "render", "chart.riff", "--size", "400x300", "stored.png" }, m_folder);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(ReadWhole(m_folder / "stored.png"), ReadWhole(m_folder / "options.png"));
        const auto colours = footColours("stored.png");
        const bool legend = options == &line;
        for (const uint32_t series : { 0xFF0000u, 0x00FF00u }) {
            const auto found = colours.find(series);
            EXPECT_EQ(found != colours.end() && found->second > 200, legend) << std::hex << series;
        }
    }

    // A stored chart is drawn as it is; one without a table has nothing to draw.
    ASSERT_EQ(RunTool("charttool", { "create", "--settings-only", "bare.riff" }, m_folder).status, 0);
    const Refusal kRefusals[] = {
        { { "render", "--type", "bar", "chart.riff", "--size", "10x10", "out.png" }, 2,
            "render draws a stored chart as it is" },
        { { "render", "bare.riff", "--size", "10x10", "out.png" }, 1,
            "bare.riff holds a chart without a table" },
        { { "render", "missing.riff", "--size", "10x10", "out.png" }, 1,
            "cannot read a chart from missing.riff" },
        { { "render", "a.riff", "b.riff", "--size", "10x10", "out.png" }, 2,
            "render takes an optional chart document and one output file" },
    };
    ExpectRefusals(kRefusals, m_folder);
    EXPECT_FALSE(std::filesystem::exists(m_folder / "out.png"));
}

TEST_F(ChartPictureTest, RendersHighLowViews)
{
    // Each flag changes the picture.
    const std::vector<std::vector<std::string>> runs = {
        { "--type", "hilo", "--subtype", "3" },
        { "--type", "hilo", "--subtype", "3", "--show-depth" },
        { "--type", "hilo", "--subtype", "3", "--full-rotation" },
    };
    std::vector<std::string> pictures;
    for (size_t i = 0; i < runs.size(); ++i) {
        const std::string name = "hilo" + std::to_string(i) + ".png";
        std::vector<std::string> args { "render", "--size", "200x150", name };
        args.insert(args.begin() + 1, runs[i].begin(), runs[i].end());
        const auto run = RunTool("charttool", args, m_folder);
        ASSERT_EQ(run.status, 0) << run.err;
        pictures.push_back(ReadWhole(m_folder / name));
    }
    EXPECT_NE(pictures[0], pictures[1]);
    EXPECT_NE(pictures[0], pictures[2]);
}

// Data the engine will not draw gives its reason and no picture in any format, where it gave a
// blank one and success.
TEST_F(ChartPictureTest, RefusesDataTheEngineWillNotDraw)
{
    struct Refused {
        const char* type;
        const char* table;
        const char* says;
    };
    const Refused kRefused[] = {
        { "line", ",A,B\nQ1,1,2\n", "the chart cannot be drawn: Line Chart requires more than 1 columns" },
        { "hilo", ",A,B\nHigh,5,9\nLow,7,1\nClose,6,4\nDepth,2,3\n", "a high value less than the low value" },
        { "hilo", ",A\nHigh,5\nLow,-1\nClose,2\nDepth,1\n", "erroneous negative value(s)" },
        { "hilo", ",A\nHigh,2e6\nLow,1\nClose,2\nDepth,1\n", "a float between 0.0  and 1000000.0" },
        { "hilo", ",A\nHigh,NA\nLow,1\nClose,2\nDepth,1\n", "a float between 0.0  and 1000000.0" },
        { "bar", ",A,B\n", "table.csv: the table has no categories" },
        { "hilo", ",A,B\n\n", "table.csv: the table has no categories" },
    };
    for (const Refused& r : kRefused) {
        SCOPED_TRACE(std::string(r.type) + " " + r.table);
        std::ofstream(m_folder / "table.csv") << r.table;
        for (const char* picture : { "out.png", "out.bmp", "out.wmf", "out.emf" }) {
            const auto run = RunTool("charttool",
                { "render", "--type", r.type, "--data", "table.csv", "--size", "200x150", picture },
                m_folder);
            EXPECT_EQ(run.status, 1) << picture;
            EXPECT_NE(run.err.find(r.says), std::string::npos) << run.err;
            EXPECT_FALSE(std::filesystem::exists(m_folder / picture));
        }
    }
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(m_folder))
        left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string> { "table.csv" }) << "no temporary file left behind";
}

TEST_F(ChartPictureTest, FitsPrintEverySeries)
{
    std::ofstream(m_folder / "line.csv") << ",Up,Two\n1,2,7\n2,4,NA\n3,6,9\n";
    const auto run = RunTool("charttool", { "fit", "--curve", "1", "--data", "line.csv" }, m_folder);
    ASSERT_EQ(run.status, 0) << run.err;
    for (const char* line : { "series 1: curve 1 fit 1 nCoef 2\n", "  c0 1\n", "  c1 -2\n", "  yMinCurve 2\n",
             "  yMaxCurve 6\n", "  dSlope 2\n", "series 2: curve 1 fit 0 nCoef 0\n" })
        EXPECT_NE(run.out.find(line), std::string::npos) << line << run.out;
}

// The properties dialog of a stored chart, on its Style tab: a picture of the whole dialog.
TEST_F(ChartPictureTest, PicturesThePropertiesDialog)
{
    ASSERT_EQ(RunTool("charttool", { "create", "--type", "hilo", "chart.riff" }, m_folder).status, 0);
    const auto run = RunTool("charttool", { "dialog", "--tab", "1", "chart.riff", "dialog.png" }, m_folder);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string png = ReadWhole(m_folder / "dialog.png");
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    const uint32_t width = static_cast<uint8_t>(png[18]) << 8 | static_cast<uint8_t>(png[19]);
    EXPECT_GT(width, 600u) << "the dialog, not its preview alone";
}

TEST_F(ChartPictureTest, RefusesWhatItCannotDraw)
{
    const Refusal kRefusals[] = {
        { { "render", "out.png" }, 2, "render needs --size WxH" },
        { { "render", "--size", "0x10", "out.png" }, 2, "--size takes WxH, each 1 to 8192, not \"0x10\"" },
        { { "render", "--size", "10x9000", "out.png" }, 2, "not \"10x9000\"" },
        { { "render", "--size", "10", "out.png" }, 2, "not \"10\"" },
        { { "render", "--size", "10x10", "out.gif" }, 2,
            "cannot write out.gif: .gif names another form; this command writes a picture or a metafile "
            "(.png, "
            ".bmp, .wmf or .emf)" },
        { { "render", "--size", "10x10", "out" }, 2, "cannot write out: the name must end in the extension" },
        { { "render", "--size", "10x10", "a.riff", "b.png", "c.png" }, 2,
            "render takes an optional chart document and one output file" },
        { { "render", "--view", "50,120,3", "--size", "10x10", "out.png" }, 2,
            "--view takes SHFX,SHFY,BWDT, each 0 to 100, not \"50,120,3\"" },
        { { "render", "--view", "50,12", "--size", "10x10", "out.png" }, 2, "not \"50,12\"" },
        { { "render", "--curve", "7", "--size", "10x10", "out.png" }, 2, "--curve takes 0 to 6, not \"7\"" },
        { { "fit", "--curve", "2" }, 2, "fit takes --curve N and --data FILE.csv" },
        { { "sheet", "out.bmp" }, 2, ".bmp names another form; this command writes a PNG picture (.png)" },
        { { "dialog", "--tab", "3", "out.png" }, 2, "--tab takes 0, 1 or 2, not \"3\"" },
        { { "dialog", "out.bmp" }, 2, ".bmp names another form; this command writes a PNG picture (.png)" },
        { { "dialog", "missing.riff", "out.png" }, 1, "cannot read a chart from missing.riff" },
    };
    ExpectRefusals(kRefusals, m_folder);
    EXPECT_FALSE(std::filesystem::exists(m_folder / "out.png"));
}

TEST_F(ChartPictureTest, Wmf2svgReadsARenderedChart)
{
    constexpr char kReader[] = "/usr/bin/wmf2svg";
    // The setup script installs libwmf-bin with the test packages; without it this check fails.
    ASSERT_EQ(access(kReader, X_OK), 0)
        << kReader << " is missing: install libwmf-bin (./make.sh installs it)";
    struct Case {
        std::vector<std::string> options;
        std::vector<std::string> texts; // in the SVG
        std::vector<std::string> fills; // of polygons
        bool drawnByInkscape; // the SVG drawn by Inkscape is compared with our drawing of the WMF
    };
    // Faces of the series colours, the labels and the legend's series names of the sample chart;
    // every sector colour of a Pie-Pie chart, its first sector cut out.
    const Case cases[] = {
        { { "--subtype", "1102" },
            { "<polygon ", "fill:red", "fill:blue", ">A</text>", ">20</text>", ">Z1</text>", ">Z4</text>" },
            {}, false },
        { { "--subtype", "1105" },
            { "<polygon ", "fill:red", "fill:blue", ">A</text>", ">20</text>", ">Z1</text>", ">Z4</text>" },
            {}, false },
        { { "--type", "pie", "--subtype", "1", "--cut", "3" }, { ">A</text>" },
            { "red", "lime", "navy", "yellow", "purple", "aqua", "green" }, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options[c.options.size() - 1]);
        std::vector<std::string> args { "render", "--size", "400x300", "chart.wmf" };
        args.insert(args.begin() + 1, c.options.begin(), c.options.end());
        ASSERT_EQ(RunTool("charttool", args, m_folder).status, 0);
        const std::string command = std::string("cd '") + m_folder.string() + "' && " + kReader
            + " -o chart.svg chart.wmf > out.log 2>&1";
        EXPECT_EQ(WEXITSTATUS(std::system(command.c_str())), 0);
        EXPECT_EQ(ReadWhole(m_folder / "out.log"), "");
        const std::string svg = ReadWhole(m_folder / "chart.svg");
        for (const std::string& text : c.texts)
            EXPECT_NE(svg.find(text), std::string::npos) << text;
        std::set<std::string> filled;
        for (size_t at = svg.find("<polygon "); at != std::string::npos; at = svg.find("<polygon ", at + 1)) {
            const std::string element = svg.substr(at, svg.find("/>", at) - at);
            const size_t fill = element.find(" fill:");
            if (fill != std::string::npos)
                filled.insert(element.substr(fill + 6, element.find(';', fill) - fill - 6));
        }
        for (const std::string& fill : c.fills)
            EXPECT_TRUE(filled.count(fill)) << "a polygon filled " << fill;
        if (!c.drawnByInkscape)
            continue;
        const std::string inkscape = std::string("cd '") + m_folder.string()
            + "' && env HOME=inkscape-home timeout 300 inkscape chart.svg --export-type=png "
              "--export-width=400"
              " --export-background=white --export-background-opacity=1 > inkscape.log 2>&1";
        EXPECT_EQ(WEXITSTATUS(std::system(inkscape.c_str())), 0) << ReadWhole(m_folder / "inkscape.log");
        ASSERT_EQ(
            RunTool("mftool", { "render", "chart.wmf", "ours.png", "--width", "400" }, m_folder).status, 0);
        const auto ours = testkit::ReadPicture((m_folder / "ours.png").string());
        const auto theirs = testkit::ReadPicture((m_folder / "chart.png").string());
        ASSERT_TRUE(ours && theirs) << "Inkscape did not draw the SVG";
        // wmf2svg writes the small texts larger than they are, which moves the edges of the ink
        // (the titles lie outermost) but not where it lies.
        EXPECT_GE(tooltest::CompareInk(*ours, *theirs).overlap, 0.9);
    }
}

TEST(ContactSheet, MatchesTheGoldenPicture)
{
    WNDCLASSA wc {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "CharttoolContactSheet";
    RegisterClassA(&wc);
    const std::pair<void (*)(HDC), const char*> sheets[] = {
        { charttool::DrawContactSheet, "sheet.png" },
        { charttool::DrawLineContactSheet, "line-sheet.png" },
        { charttool::DrawPieContactSheet, "sheet-pie.png" },
        { charttool::DrawHiLoContactSheet, "hilo-sheet.png" },
    };
    for (const auto& [draw, golden] : sheets) {
        SCOPED_TRACE(golden);
        const SIZE size = charttool::kContactSheetSize;
        HWND window = CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP | WS_VISIBLE, 0, 0, size.cx, size.cy,
            nullptr, nullptr, nullptr, nullptr);
        ASSERT_TRUE(window);
        HDC dc = GetDC(window);
        draw(dc);
        ReleaseDC(window, dc);
        // Text is drawn with the machine's fonts: a few pixels may differ a little.
        const testkit::PictureComparison result = testkit::CompareWithGolden(
            window, std::string(CHARTTOOL_GOLDEN_DIR) + "/" + golden, CHARTTOOL_OUTPUT_DIR, 24, 400);
        EXPECT_TRUE(result.matches) << result.problem << " " << result.differingPixels
                                    << " pixels differ; actual at " << result.actualPath;
        DestroyWindow(window);
    }
}

} // namespace
