// The bar engine's drawing: every kind inside its rectangle, the faults of hostile data, the
// same picture played back from a metafile, and the legend's grid and font fitting.
#include <jvchart/BarChart.h>

#include <testkit/PixelCanvas.h>
#include <win32/Gdi.h>

#include <gtest/gtest.h>

#include <pravane/gdi/Rects.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr uint32_t kWhite = 0xFFFFFF;

// A bar engine of `series` x `categories` values, every one `value`, in red, green, blue and
// yellow in turn, on a white background.
void Fill(BarChart& chart, int series, int categories, double value)
{
    chart.m_pSize->nCols = series;
    chart.m_pSize->nRows = categories;
    chart.FreeBlocks();
    ASSERT_EQ(chart.AllocBlocks(), 1);
    constexpr COLORREF kColors[] = { kRed, RGB(0, 255, 0), kBlue, RGB(255, 255, 0) };
    for (int s = 1; s <= series; ++s) {
        chart.SetColor(s, kColors[(s - 1) % 4]);
        chart.SetSeriesLabel(s, ("Series " + std::to_string(s)).c_str());
        for (int c = 1; c <= categories; ++c)
            chart.SetValue(s, c, value);
    }
    for (int c = 1; c <= categories; ++c)
        chart.SetCategoryLabel(c, std::string(1, static_cast<char>('A' + c % 26)).c_str());
    chart.m_pSettings->crBackground = RGB(255, 255, 255);
}

// Whether the ink lies in the rectangle, give or take `slack` units (a horizontal chart keeps at
// least a unit per category and may grow its scale a little past the rectangle).
bool Inside(const RECT& inner, const RECT& outer, int slack = 0)
{
    return inner.left >= outer.left - slack && inner.top >= outer.top - slack
        && inner.right <= outer.right + slack && inner.bottom <= outer.bottom + slack;
}

struct KindCase {
    int kind;
    int horizontal;
    double first; // the value of series 1, category 2; every other value is 7
};

TEST(BarChartDrawing, EveryKindDrawsInsideItsRectangle)
{
    constexpr KindCase kCases[] = {
        { 1101, 0, 7 },
        { 1101, 1, -20 },
        { 1102, 0, -3 },
        { 1102, 1, 7 },
        { 1103, 0, -12 },
        { 1103, 1, 7 },
        { 1104, 0, -4 },
        { 1104, 1, 7 },
        { 1105, 0, 7 },
        { 1105, 0, -30 },
    };
    for (const auto& t : kCases) {
        SCOPED_TRACE(
            testing::Message() << t.kind << (t.horizontal ? " horizontal" : " vertical") << ", " << t.first);
        BarChart chart;
        Fill(chart, 3, 5, 7);
        chart.SetValue(1, 2, t.first);
        chart.m_pSettings->grtp = t.kind;
        chart.m_pSettings->horz = t.horizontal;
        testkit::PixelCanvas canvas(400, 300);
        const RECT area { 40, 30, 360, 270 };
        chart.DrawGraph(canvas.dc(), area.left, area.top, area.right, area.bottom);
        const RECT ink = canvas.InkBox();
        EXPECT_TRUE(Inside(ink, area, 2))
            << ink.left << ", " << ink.top << ", " << ink.right << ", " << ink.bottom;
        EXPECT_GT(gdi::Width(ink), 200);
        EXPECT_EQ(chart.m_bMetafile, 0);
        EXPECT_EQ(chart.m_pSettings->shfx, 30) << "the shifts are the chart's again after drawing";
        EXPECT_EQ(chart.m_pSize->nCols, 3);
    }
}

TEST(BarChartDrawing, ChartsWithoutSeriesOrCategoriesDrawNothing)
{
    for (int kind : { 1102, 1103, 1105 }) {
        for (const auto& [series, categories] : { std::pair { 0, 4 }, std::pair { 4, 0 } }) {
            SCOPED_TRACE(testing::Message() << kind << ": " << series << " x " << categories);
            BarChart chart;
            Fill(chart, series, categories, 1);
            chart.m_pSettings->grtp = kind;
            testkit::PixelCanvas canvas(200, 150);
            chart.DrawGraph(canvas.dc(), 0, 0, 199, 149);
            EXPECT_EQ(canvas.InkBox().right, 0);
        }
    }
}

TEST(BarChartDrawing, ValuesThatAreNoNumbersStillDrawAScale)
{
    // Infinity once kept the scale's rounding loop going for ever.
    for (double hostile : { std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
             std::numeric_limits<double>::quiet_NaN(), 1e308, -1.7e308 }) {
        for (int kind : { 1101, 1102, 1104, 1105 }) {
            SCOPED_TRACE(testing::Message() << kind << ": " << hostile);
            BarChart chart;
            Fill(chart, 2, 3, 5);
            chart.SetValue(2, 2, hostile);
            chart.m_pSettings->grtp = kind;
            testkit::PixelCanvas canvas(200, 150);
            chart.DrawGraph(canvas.dc(), 0, 0, 199, 149);
            EXPECT_GT(canvas.InkBox().right, 0);
        }
    }
}

// Counts the pixels of one colour in a rectangle.
int CountColor(const testkit::PixelCanvas& canvas, RECT rc, COLORREF color)
{
    const uint32_t want = GetRValue(color) << 16 | GetGValue(color) << 8 | GetBValue(color);
    int count = 0;
    for (int y = rc.top; y < rc.bottom; ++y)
        for (int x = rc.left; x < rc.right; ++x)
            count += canvas.Pixel(x, y) == want;
    return count;
}

// Counts the pixels of red at any lightness: series 1's faces and gradients.
int CountRedShades(const testkit::PixelCanvas& canvas, RECT rc)
{
    int count = 0;
    for (int y = rc.top; y < rc.bottom; ++y)
        for (int x = rc.left; x < rc.right; ++x)
            count += (canvas.Pixel(x, y) & 0xFFFF) == 0 && canvas.Pixel(x, y) != 0;
    return count;
}

int CountPixels(const testkit::PixelCanvas& canvas, uint32_t pixel)
{
    int count = 0;
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x)
            count += canvas.Pixel(x, y) == pixel;
    return count;
}

TEST(BarChartDrawing, ClustersTooNarrowForBoxesShowEverySeriesColour)
{
    // 20 series in categories a dozen pixels wide: each bar is under two pixels.
    BarChart chart;
    Fill(chart, 20, 12, 5);
    chart.m_pSettings->grtp = 1102;
    for (int shift : { 50, 0 }) {
        SCOPED_TRACE(shift);
        chart.m_pSettings->shfx = shift;
        chart.m_pSettings->shfy = shift;
        testkit::PixelCanvas canvas(260, 300);
        chart.DrawGraph(canvas.dc(), 0, 0, 259, 299);
        EXPECT_GT(CountPixels(canvas, 0xFF0000), 12 * 20) << "red, series 1";
        EXPECT_GT(CountPixels(canvas, 0x0000FF), 12 * 20) << "blue, series 3";
    }
}

TEST(BarChartDrawing, StackedBarsGrowBothWaysFromTheBand)
{
    BarChart chart;
    Fill(chart, 2, 1, 10);
    chart.SetValue(2, 1, -5);
    chart.SetColor(2, kBlue);
    chart.m_pSettings->grtp = 1101;
    chart.m_pSettings->shfx = 50; // no depth: plain rectangles
    chart.m_pSettings->shfy = 50;
    testkit::PixelCanvas canvas(300, 300);
    chart.DrawGraph(canvas.dc(), 0, 0, 299, 299);
    // The positive bar, twice as long as the negative one, lies above it.
    const RECT all { 0, 0, 300, 300 };
    const int red = CountColor(canvas, all, kRed);
    const int blue = CountColor(canvas, all, kBlue);
    EXPECT_GT(red, 0);
    EXPECT_NEAR(static_cast<double>(red) / blue, 2.0, 0.25);
    int lowestRed = 0;
    int highestBlue = 300;
    for (int y = 0; y < 300; ++y) {
        for (int x = 0; x < 300; ++x) {
            if (canvas.Pixel(x, y) == 0xFF0000)
                lowestRed = std::max(lowestRed, y);
            if (canvas.Pixel(x, y) == 0x0000FF)
                highestBlue = std::min(highestBlue, y);
        }
    }
    EXPECT_LT(lowestRed, highestBlue);
}

TEST(BarChartDrawing, PercentBarsOfZerosDrawNoBars)
{
    BarChart chart;
    Fill(chart, 2, 2, 0);
    chart.m_pSettings->grtp = 1104;
    testkit::PixelCanvas canvas(300, 300);
    chart.DrawGraph(canvas.dc(), 0, 0, 299, 299);
    EXPECT_EQ(CountColor(canvas, { 0, 0, 300, 300 }, kRed), 0);
}

TEST(BarChartDrawing, ATransparentBackgroundLeavesTheWallsUnfilled)
{
    for (COLORREF background : { RGB(255, 255, 0), COLORREF { 0xFFFFFFFF } }) {
        for (int kind : { 1102, 1105 }) {
            SCOPED_TRACE(testing::Message() << kind << " on " << std::hex << background);
            BarChart chart;
            Fill(chart, 1, 1, 0); // a stored 0: no visible bar over the walls
            chart.m_pSettings->grtp = kind;
            chart.m_pSettings->crBackground = background;
            chart.m_pSettings->tgrk = 0; // no grid lines across the back wall
            chart.m_pSettings->tgrx = 0;
            testkit::PixelCanvas canvas(300, 300);
            chart.DrawGraph(canvas.dc(), 0, 0, 299, 299);
            const int yellow = CountColor(canvas, { 0, 0, 300, 300 }, RGB(255, 255, 0));
            if (background == RGB(255, 255, 0))
                EXPECT_GT(yellow, 5000);
            else
                EXPECT_EQ(yellow, 0);
        }
    }
}

TEST(BarChartDrawing, EverySolidDrawsInsideItsRectangle)
{
    // Twelve categories of a tiny chart make the round solids' ellipses no wider than a unit,
    // whose curve was 0/0 as the engine had it.
    for (int solid = 0; solid < 12; ++solid) {
        for (const auto& [width, categories] :
            { std::pair { 400, 4 }, std::pair { 60, 12 }, std::pair { 400, 30 } }) {
            SCOPED_TRACE(testing::Message() << "solid " << solid << ", " << categories << " categories");
            BarChart chart;
            Fill(chart, 3, categories, 11); // a scale of whole steps (0 to 12 by 3)
            chart.SetValue(2, 1, -4);
            chart.m_pSettings->grtp = 1105;
            chart.m_pSettings->b3dt = solid;
            testkit::PixelCanvas canvas(width + 20, 320);
            const RECT area { 10, 10, width + 10, 310 };
            chart.DrawGraph(canvas.dc(), area.left, area.top, area.right, area.bottom);
            EXPECT_TRUE(Inside(canvas.InkBox(), area));
            if (width > 100) {
                EXPECT_GT(CountRedShades(canvas, area), 0) << "series 1 is drawn";
            }
        }
    }
}

TEST(BarChartDrawing, AMetafilePlaysBackTheChartDrawnDirectly)
{
    for (int kind : { 1102, 1105 }) {
        SCOPED_TRACE(kind);
        BarChart chart;
        Fill(chart, 3, 4, 6);
        chart.SetValue(2, 3, 11);
        chart.m_pSettings->grtp = kind;
        chart.m_pSettings->b3dt = 2; // cylinders: every logical column is recorded
        testkit::PixelCanvas direct(400, 300);
        chart.DrawGraph(direct.dc(), 0, 0, 399, 299);

        HDC recorder = CreateMetaFileA(nullptr);
        ASSERT_TRUE(recorder);
        chart.DrawGraph(recorder, 0, 0, 399, 299);
        EXPECT_EQ(chart.m_bMetafile, 1);
        HMETAFILE metafile = CloseMetaFile(recorder);
        ASSERT_TRUE(metafile);
        EXPECT_GT(GetMetaFileBitsEx(metafile, 0, nullptr), 1000u);
        testkit::PixelCanvas played(400, 300);
        EXPECT_TRUE(PlayMetaFile(played.dc(), metafile));
        DeleteMetaFile(metafile);

        // Fonts are measured on a screen context and sized for a metafile, so only the shapes are
        // compared: the box of the ink and the area of the bars.
        const RECT a = direct.InkBox();
        const RECT b = played.InkBox();
        EXPECT_NEAR(a.left, b.left, 30);
        EXPECT_NEAR(a.right, b.right, 30);
        EXPECT_NEAR(a.bottom, b.bottom, 30);
        const RECT all { 0, 0, 400, 300 };
        const double directRed = CountRedShades(direct, all);
        ASSERT_GT(directRed, 0);
        EXPECT_NEAR(CountRedShades(played, all) / directRed, 1.0, 0.2);
    }
}

TEST(BarLegend, SeriesStandInTwoRows)
{
    BarChart chart;
    Fill(chart, 5, 1, 1);
    chart.SetColor(4, kBlue);
    testkit::PixelCanvas canvas(300, 100);
    chart.DrawLegend(canvas.dc(), 0, 0, 300, 100, 1);
    // Three columns of 100: boxes 15 wide from 7 units into a column, 40 high from 7 down; series
    // 4 under series 1, and the third column's second row empty.
    EXPECT_EQ(canvas.Pixel(12, 20), 0xFF0000u);
    EXPECT_EQ(canvas.Pixel(12, 70), 0x0000FFu);
    EXPECT_EQ(canvas.Pixel(212, 20), 0x0000FFu);
    EXPECT_EQ(canvas.Pixel(212, 70), kWhite);
    // The names stand right of their boxes.
    EXPECT_NE(canvas.InkBox().right, 0);
    bool named = false;
    for (int x = 30; x < 100 && !named; ++x)
        for (int y = 8; y < 48 && !named; ++y)
            named = canvas.Pixel(x, y) != kWhite;
    EXPECT_TRUE(named);
}

TEST(BarLegend, FittingEndsWhereNothingFits)
{
    // Names that never fit once shrank the font past 0, where it grew to its default size again.
    for (int fitByHeight : { 0, 1 }) {
        for (int height : { 2, 3, 40 }) {
            SCOPED_TRACE(testing::Message() << "by height " << fitByHeight << ", " << height << " high");
            BarChart chart;
            Fill(chart, 2, 1, 1);
            chart.SetSeriesLabel(1, "A very long series name..");
            testkit::PixelCanvas canvas(60, 60);
            chart.DrawLegend(canvas.dc(), 0, 0, 20, height, fitByHeight);
            const RECT ink = canvas.InkBox();
            EXPECT_LE(ink.right, 20);
            EXPECT_LE(ink.bottom, height);
        }
    }
}

TEST(BarLegend, NoSeriesOrEmptyNamesDrawBoxesOnly)
{
    for (int series : { 0, 2 }) {
        SCOPED_TRACE(series);
        BarChart chart;
        Fill(chart, series, 1, 1);
        for (int s = 1; s <= series; ++s)
            chart.SetSeriesLabel(s, "");
        testkit::PixelCanvas canvas(200, 60);
        chart.DrawLegend(canvas.dc(), 0, 0, 200, 60, 0);
        // One column of 200: boxes from (14, 4) and (14, 32), 30 wide and 24 high.
        EXPECT_EQ(canvas.Pixel(30, 16), series ? 0xFF0000u : kWhite);
        EXPECT_EQ(canvas.Pixel(30, 44), series ? 0x00FF00u : kWhite);
        EXPECT_EQ(CountColor(canvas, { 48, 2, 198, 58 }, RGB(0, 0, 0)), 0) << "no text";
    }
}

TEST(BarLegend, NaturalSizeHoldsTheNamesInTwoRows)
{
    BarChart chart;
    Fill(chart, 3, 1, 1);
    testkit::PixelCanvas canvas(10, 10);
    SIZE name {};
    GetTextExtentPoint32A(canvas.dc(), "Series 1", 8, &name);
    const RECT rc = chart.ClacDrawRectLegendChart(canvas.dc());
    EXPECT_EQ(rc.right, 2 * name.cy + 4 + 16 + 2 * name.cx);
    EXPECT_EQ(rc.bottom, 2 * name.cy + 12);
}

} // namespace
