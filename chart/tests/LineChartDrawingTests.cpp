// The line engine's drawing: every kind inside its rectangle, on screen and in metafiles, the
// records it leaves, hostile tables, the one-category message and the legend.
#include "line/LineDrawing.h"
#include "line/LineFit.h"

#include <jvchart/LineChart.h>

#include <pravane/gdi/Rects.h>
#include <pravane/kernel/Guards.h>
#include <testkit/PixelCanvas.h>
#include <testkit/TwoColourDevice.h>
#include <testkit/UiLog.h>
#include <win32/Gdi.h>
#include <win32/GdiEnhMetafiles.h>

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#undef MessageBox // the ANSI alias hides the log's event kind of that name

namespace jvchart {
namespace {

constexpr COLORREF kLineRed = RGB(255, 0, 0);

// A line engine over the table (series after series), every series drawn with a medium line
// and rectangle signs, on a white background, no grids or ticks.
void FillLines(LineChart& chart, const std::vector<std::vector<double>>& table, int grtp = kLine)
{
    chart.m_pSize->nCols = static_cast<int>(table.size());
    chart.m_pSize->nRows = table.empty() ? 0 : static_cast<int>(table[0].size());
    ASSERT_EQ(chart.AllocBlocks(), 1);
    for (int s = 1; s <= chart.m_pSize->nCols; ++s) {
        chart.SetColor(s, s == 1 ? kLineRed : RGB(0, 0, 255));
        chart.SetSeriesLabel(s, ("Series " + std::to_string(s)).c_str());
        for (int c = 1; c <= chart.m_pSize->nRows; ++c)
            chart.SetValue(s, c, table[s - 1][c - 1]);
    }
    kernel::GlobalLockGuard lock(chart.m_hSeries);
    for (int s = 0; s < chart.m_pSize->nCols; ++s)
        lock.As<DATASERIES>()[s] = NewSeriesRecord();
    CHARTSETTINGS& settings = *chart.m_pSettings;
    settings.grtp = grtp;
    settings.crBackground = RGB(255, 255, 255);
    settings.tgrk = settings.tgrx = 0;
    settings.xtic = settings.y1tc = settings.y2tc = 0;
}

DATASERIES Record(const LineChart& chart, int series)
{
    kernel::GlobalLockGuard lock(chart.m_hSeries);
    return lock.As<DATASERIES>()[series - 1];
}

void SetCurve(LineChart& chart, int curve)
{
    kernel::GlobalLockGuard lock(chart.m_hSeries);
    for (int s = 0; s < chart.m_pSize->nCols; ++s)
        lock.As<DATASERIES>()[s].nCurve = curve;
}

bool Inside(const RECT& inner, const RECT& outer)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right
        && inner.bottom <= outer.bottom;
}

// The count of each record type in an enhanced metafile the chart draws into (0, 0, w, h).
std::vector<int> RecordCounts(LineChart& chart, int width, int height)
{
    HDC recorder = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
    chart.DrawGraph(recorder, 0, 0, width, height);
    HENHMETAFILE metafile = CloseEnhMetaFile(recorder);
    std::vector<int> counts(128, 0);
    HDC screen = CreateCompatibleDC(nullptr);
    EnumEnhMetaFile(
        screen, metafile,
        [](HDC, HANDLETABLE*, const ENHMETARECORD* record, int, LPARAM data) -> int {
            auto& counts = *reinterpret_cast<std::vector<int>*>(data);
            if (record->iType < counts.size())
                ++counts[record->iType];
            return 1;
        },
        &counts, nullptr);
    DeleteDC(screen);
    DeleteEnhMetaFile(metafile);
    return counts;
}

TEST(LineChartDrawing, EveryKindDrawsInsideItsRectangle)
{
    struct Case {
        const char* what;
        int grtp, shfx, shfy, bwdt, curve;
    };
    constexpr Case kCases[] = {
        { "flat lines", kLine, 50, 0, 0, 0 },
        { "flat area", kArea, 50, 0, 0, 0 },
        { "flat curves", kLine, 50, 0, 0, 2 },
        { "flat area on Y2", 3, 50, 0, 0, 0 },
        { "ribbons turned", kLine, 50, 40, 50, 0 },
        { "ribbons from the other side", kLine, 90, 60, 100, 0 },
        { "solids", kArea, 30, 30, 50, 0 },
        { "solids at turn 6", kArea, 50, 30, 50, 0 },
        { "curved ribbons, model 6", kLine, 20, 90, 20, 6 },
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        LineChart chart;
        FillLines(chart, { { 5, 22, 6, 14, 9 }, { 12, 7, 3, 12, 25 } }, c.grtp);
        chart.m_pSettings->shfx = c.shfx;
        chart.m_pSettings->shfy = c.shfy;
        chart.m_pSettings->bwdt = c.bwdt;
        chart.m_pSettings->serf = chart.m_pSettings->vy1f = chart.m_pSettings->vy2f = 1;
        SetCurve(chart, c.curve);
        testkit::PixelCanvas canvas(320, 240);
        const RECT frame { 20, 15, 300, 225 };
        chart.DrawGraph(canvas.dc(), frame.left, frame.top, frame.right, frame.bottom);
        const RECT ink = canvas.InkBox();
        EXPECT_TRUE(Inside(ink, frame))
            << ink.left << "," << ink.top << " " << ink.right << "," << ink.bottom;
        EXPECT_GT(gdi::Width(ink), 100);
        // The first series' colour shows (flat, or one of its shades in 3D).
        bool coloured = false;
        for (uint32_t pixel : canvas.Pixels())
            coloured = coloured || ((pixel & 0xFFFF) == 0 && (pixel >> 16) > 0x60);
        EXPECT_TRUE(coloured);
        // The stored turn is the same after the drawing.
        EXPECT_EQ(chart.m_pSettings->shfx, c.shfx);
    }
}

TEST(LineChartDrawing, SegmentsSkipMissingCategories)
{
    LineChart chart;
    FillLines(chart, { { 1, 2, 3, 4 } });
    chart.m_pSettings->shfy = 0;
    chart.m_pSettings->serf = chart.m_pSettings->vy1f = 0;
    {
        kernel::GlobalLockGuard lock(chart.m_hSeries);
        lock.As<DATASERIES>()[0].nSign = 0;
    }
    struct Case {
        int shfx;
        int whole, withGap; // lines with every category, and with category 3 missing
    };
    // At turn 6 (a stored 50) the series is drawn in two halves, and the segment across the
    // middle of the X scale in both.
    constexpr Case kCases[] = { { 100, 3, 2 }, { 0, 3, 2 }, { 50, 4, 3 } };
    for (const Case& c : kCases) {
        chart.m_pSettings->shfx = c.shfx;
        chart.SetValue(1, 3, 3);
        EXPECT_EQ(RecordCounts(chart, 400, 300)[EMR_LINETO], c.whole) << c.shfx;
        chart.SetValue(1, 3, kMissingValue);
        EXPECT_EQ(RecordCounts(chart, 400, 300)[EMR_LINETO], c.withGap) << c.shfx;
    }
    // Signs are polygons: one a point, none for sign 0 or signs past the last shape.
    for (const auto& [sign, perPoint] : std::vector<std::pair<int, int>> { { 0, 0 }, { 3, 1 }, { 8, 0 } }) {
        {
            kernel::GlobalLockGuard lock(chart.m_hSeries);
            lock.As<DATASERIES>()[0].nSign = sign;
        }
        const int withThree = RecordCounts(chart, 400, 300)[EMR_POLYGON];
        chart.SetValue(1, 3, 3); // a fourth point
        const int withFour = RecordCounts(chart, 400, 300)[EMR_POLYGON];
        chart.SetValue(1, 3, kMissingValue);
        EXPECT_EQ(withFour - withThree, perPoint) << "sign " << sign;
    }
}

TEST(LineChartDrawing, RecordsOfTheSeriesAfterADrawing)
{
    LineChart chart;
    std::vector<double> thirteen(13, 4.0);
    thirteen[5] = 9;
    FillLines(chart, { thirteen, std::vector<double>(13, 0.0) });
    SetCurve(chart, kCurveInterpolate);
    testkit::PixelCanvas canvas(200, 150);
    chart.DrawGraph(canvas.dc(), 0, 0, 199, 149);
    const DATASERIES first = Record(chart, 1);
    EXPECT_EQ(first.nCurve, kCurveNone); // more than twelve values: a polyline from now on
    EXPECT_EQ(first.nFitResult, 0);
    EXPECT_EQ(first.nPoints, 13);
    EXPECT_DOUBLE_EQ(first.yMax, 9);
    const DATASERIES second = Record(chart, 2);
    EXPECT_DOUBLE_EQ(second.yMin, 0.001); // a stored 0 is drawn at 0.001
    EXPECT_EQ(second.nFirst, 1);
    EXPECT_EQ(second.nLast, 13);

    // A curve's overshoot between the points is fitted before the scales are made, so the
    // scale holds it: the curve through 5, 22, 6, 14, 9 peaks above 25.
    LineChart curved;
    FillLines(curved, { { 5, 22, 6, 14, 9 } });
    SetCurve(curved, kCurveInterpolate);
    curved.DrawGraph(canvas.dc(), 0, 0, 199, 149);
    const DATASERIES fitted = Record(curved, 1);
    EXPECT_EQ(fitted.nFitResult, 1);
    ONAXSTRUCT axes[3] {};
    SCALESTRUCT scales[3];
    LC_MakeScales(false, axes, scales, std::span(&fitted, 1));
    EXPECT_GT(fitted.yMaxCurve, 25);
    EXPECT_DOUBLE_EQ(scales[kAxisY1].scaleMax, 30);
}

TEST(LineChartDrawing, HostileTablesDrawOrNothing)
{
    constexpr double kInf = std::numeric_limits<double>::infinity();
    const std::vector<double> hostile[] = {
        { kInf, 1, 2 },
        { -kInf, std::nan(""), 3 },
        { 1e308, -1e308, 5 },
        { DBL_MAX, 4, DBL_MAX },
        { 1e30, 2, 1e-30 },
        { std::nan(""), std::nan(""), std::nan("") },
    };
    for (const std::vector<double>& values : hostile) {
        for (int curve : { 0, 2, 6 }) {
            for (int shfy : { 0, 50 }) {
                LineChart chart;
                FillLines(chart, { values, { 1, 2, 3 } }, shfy ? kArea : kLine);
                SetCurve(chart, curve);
                chart.m_pSettings->shfy = shfy;
                testkit::PixelCanvas canvas(120, 90);
                chart.DrawGraph(canvas.dc(), 0, 0, 119, 89);
                EXPECT_TRUE(Inside(canvas.InkBox(), RECT { 0, 0, 120, 90 }));
            }
        }
    }
    // Rectangles of no size, inverted and huge, on screen and recorded.
    LineChart chart;
    FillLines(chart, { { 3, 1, 4, 1, 5 } }, kArea);
    chart.m_pSettings->shfy = 50;
    testkit::PixelCanvas canvas(64, 64);
    const RECT rects[]
        = { { 10, 10, 10, 10 }, { 50, 50, 5, 5 }, { 0, 0, 1, 1 }, { -500000, -500000, 500000, 500000 } };
    for (const RECT& r : rects) {
        chart.DrawGraph(canvas.dc(), r.left, r.top, r.right, r.bottom);
        HDC recorder = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
        chart.DrawGraph(recorder, r.left, r.top, r.right, r.bottom);
        DeleteEnhMetaFile(CloseEnhMetaFile(recorder));
    }
}

TEST(LineChartDrawing, AnAreaAboveTheScaleIsFilledToItsTop)
{
    // A given Y1 maximum of 10 puts the middle value 20 above the scale: the area is cut at the
    // top edge, and filled up to it on both sides of the peak.
    LineChart chart;
    FillLines(chart, { { 5, 20, 5 } }, kArea);
    CHARTSETTINGS& settings = *chart.m_pSettings;
    settings.shfx = 100;
    settings.shfy = 0;
    settings.serf = settings.vy1f = 0;
    settings.y1bi = settings.y1bx = 1;
    settings.y1fi = 0;
    settings.y1fx = 10;
    testkit::PixelCanvas canvas(350, 320);
    chart.DrawGraph(canvas.dc(), 0, 0, 349, 319);
    // The plot spans 50..300 across and 50..255 down (a seventh and 10/64 of the rectangle in).
    const int top = 320 * 10 / 64;
    const int middle = 175;
    for (int x : { middle - 20, middle, middle + 20 })
        EXPECT_EQ(canvas.Pixel(x, top + 2), 0xFF0000u) << x;
    // Above the plot nothing is drawn.
    for (int x : { middle - 20, middle, middle + 20 })
        EXPECT_EQ(canvas.Pixel(x, top - 3), 0xFFFFFFu) << x;
}

TEST(LineChartDrawing, ManyCategoriesDrawInTime)
{
    // Ten thousand categories with every grid, tick and label: labels are thinned to what fits.
    LineChart chart;
    std::vector<double> values(10000);
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = static_cast<double>(i % 97);
    FillLines(chart, { values });
    CHARTSETTINGS& settings = *chart.m_pSettings;
    settings.tgrk = settings.tgrx = 3;
    settings.xtic = settings.y1tc = 1;
    settings.xmnr = settings.y1mn = 100;
    settings.serf = settings.vy1f = 3;
    testkit::PixelCanvas canvas(200, 150);
    chart.DrawGraph(canvas.dc(), 0, 0, 199, 149);
    EXPECT_TRUE(Inside(canvas.InkBox(), RECT { 0, 0, 200, 150 }));
}

TEST(LineChartDrawing, OneCategoryIsReportedOncePerChangeOfTheData)
{
    LineChart chart;
    FillLines(chart, { { 5 }, { 7 } });
    testkit::ClearUiLog();
    testkit::PixelCanvas canvas(100, 80);
    for (int repaint = 0; repaint < 3; ++repaint)
        chart.DrawGraph(canvas.dc(), 0, 0, 99, 79);
    auto boxes = testkit::UiLogOf(testkit::UiEventKind::MessageBox);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Line Chart requires more than 1 columns");
    EXPECT_EQ(boxes[0].caption, "Chart Message");
    EXPECT_EQ(canvas.InkBox().right, 0);
    chart.SetValue(1, 1, 6);
    chart.DrawGraph(canvas.dc(), 0, 0, 99, 79);
    chart.DrawGraph(canvas.dc(), 0, 0, 99, 79);
    EXPECT_EQ(testkit::UiLogOf(testkit::UiEventKind::MessageBox).size(), 2u);
}

TEST(LineChartDrawing, TwoColourScreensDrawLinesAndOutlinesInShade48)
{
    // A yellow line or area outline vanishes on a device of two colours (it is bright enough to
    // land white); on a display of two colours the engine draws them in the 48 % shade, which
    // lands black. A printer of two colours gets the colour itself.
    constexpr COLORREF kYellow = RGB(255, 255, 0);
    for (int grtp : { kLine, kArea }) {
        SCOPED_TRACE(grtp);
        LineChart chart;
        FillLines(chart, { { 5, 22, 6, 14, 9 } }, grtp);
        chart.SetColor(1, kYellow);
        chart.m_pSettings->shfy = 0;
        {
            kernel::GlobalLockGuard lock(chart.m_hSeries);
            lock.As<DATASERIES>()[0].nSign = 0;
        }
        testkit::TwoColourDevice display(200, 150);
        testkit::TwoColourDevice printer(200, 150, DT_RASPRINTER);
        ASSERT_TRUE(display.dc() && printer.dc());
        chart.DrawGraph(display.dc(), 0, 0, 199, 149);
        chart.DrawGraph(printer.dc(), 0, 0, 199, 149);
        EXPECT_GT(display.BlackPixels(), printer.BlackPixels() + 100);
    }
}

TEST(LineChartDrawing, SignShapesAndSizes)
{
    struct Case {
        int width, height;
        bool fat, tall;
        SIZE want;
    };
    constexpr Case kCases[] = {
        { 60, 40, false, false, { 2, 2 } },
        { 60, 40, true, false, { 2, 2 } }, // 3, made even
        { 120, 90, false, false, { 6, 6 } },
        { 120, 90, true, false, { 8, 6 } },
        { 120, 90, false, true, { 6, 8 } },
    };
    for (const Case& c : kCases) {
        const SIZE size = SignSize(c.width, c.height, c.fat, c.tall);
        EXPECT_EQ(size.cx, c.want.cx) << c.width << "x" << c.height;
        EXPECT_EQ(size.cy, c.want.cy) << c.width << "x" << c.height;
    }
    // Every shape stays inside its rectangle and fills its centre; 0 and 8 draw nothing.
    for (int sign = 0; sign <= 8; ++sign) {
        testkit::PixelCanvas canvas(40, 40);
        gdi::GdiObject<HBRUSH> brush(CreateSolidBrush(kLineRed));
        LC_DrawSign(canvas.dc(), RECT { 8, 8, 32, 32 }, sign, brush.Get(),
            static_cast<HPEN>(GetStockObject(BLACK_PEN)));
        const RECT ink = canvas.InkBox();
        if (sign == 0 || sign == 8) {
            EXPECT_EQ(ink.right, 0) << sign;
            continue;
        }
        EXPECT_TRUE(Inside(ink, RECT { 8, 8, 33, 33 })) << sign;
        EXPECT_NE(canvas.Pixel(20, 20), 0xFFFFFFu) << sign;
    }
}

TEST(LineChartDrawing, LegendShowsEverySeries)
{
    LineChart chart;
    FillLines(chart, { { 1, 2 }, { 2, 3 }, { 3, 4 }, { 4, 5 }, { 5, 6 } });
    testkit::PixelCanvas canvas(300, 60);
    chart.DrawLegend(canvas.dc(), 0, 0, 299, 59, 1);
    // Three columns; the second row holds series 4 and 5, and its third place stays empty.
    int redBoxes = 0;
    for (int x = 0; x < 300; ++x)
        redBoxes += canvas.Pixel(x, 15) == 0xFF0000 && (x == 0 || canvas.Pixel(x - 1, 15) != 0xFF0000);
    EXPECT_EQ(redBoxes, 1);
    EXPECT_EQ(canvas.Pixel(2 * 100 + 10, 45), 0xFFFFFFu);
    // No series, or a legend of negative height, draws without trouble.
    LineChart none;
    FillLines(none, {});
    none.DrawLegend(canvas.dc(), 0, 0, 299, 59, 0);
    chart.DrawLegend(canvas.dc(), 0, 59, 299, 0, 1);
}

} // namespace
} // namespace jvchart
