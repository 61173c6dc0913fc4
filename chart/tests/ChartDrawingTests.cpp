// The chart object's drawing: the chart and its legend through the device-context wrapper for
// every type, and the chart as a bitmap of the size asked for.
#include <jvchart/Chart.h>
#include <jvchart/LineChart.h>

#include <classlib/Dc.h>
#include <testkit/PixelCanvas.h>
#include <win32/Gdi.h>

#include <gtest/gtest.h>

#include <pravane/gdi/Rects.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

bool Inside(const RECT& inner, const RECT& outer)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right
        && inner.bottom <= outer.bottom;
}

TEST(ChartDrawing, BarLineAndPieChartsDrawLegendsOfBarsAndLines)
{
    struct Case {
        DCHARTTYPE type;
        bool draws;
        bool legend;
    };
    constexpr Case kCases[] = { { CT_BAR, true, true }, { CT_LINE, true, true }, { CT_PIE, true, false },
        { CT_HILO, true, false } };
    for (const Case& t : kCases) {
        SCOPED_TRACE(testing::Message() << "type " << t.type);
        DChart chart(t.type);
        testkit::PixelCanvas canvas(400, 300);
        CDC dc;
        ASSERT_TRUE(dc.Attach(canvas.dc()));

        const CRect chartArea(20, 10, 380, 220);
        chart.DrawG(&dc, chartArea);
        const RECT chartInk = canvas.InkBox();
        const CRect legendArea(20, 240, 380, 290);
        canvas.Clear();
        chart.DrawL(&dc, legendArea, 1);
        const RECT legendInk = canvas.InkBox();
        dc.Detach();

        if (!t.draws) {
            EXPECT_EQ(chartInk.right, 0);
            EXPECT_EQ(legendInk.right, 0);
            continue;
        }
        EXPECT_TRUE(Inside(chartInk, chartArea));
        EXPECT_GT(gdi::Width(chartInk), 200);
        if (!t.legend) {
            EXPECT_EQ(legendInk.right, 0) << "pie and high-low charts have no legend";
            continue;
        }
        const ChartEngine& engine
            = t.type == CT_BAR ? static_cast<const ChartEngine&>(*chart.m_pBar) : *chart.m_pLine;
        EXPECT_EQ(engine.m_hAttribDC, canvas.dc()) << "the attribute context is handed over";
        EXPECT_TRUE(Inside(legendInk, legendArea));
        EXPECT_GT(gdi::Width(legendInk), 100);
    }
}

TEST(ChartDrawing, NullContextDrawsNothing)
{
    DChart chart;
    chart.DrawG(nullptr, CRect(0, 0, 100, 100));
    chart.DrawL(nullptr, CRect(0, 0, 100, 100), 0);
    EXPECT_EQ(chart.m_pBar->m_hAttribDC, nullptr);
}

// The bitmap's pixels as 0x00RRGGBB, row by row from the top.
std::vector<uint32_t> PixelsOf(HBITMAP bitmap, int width, int height)
{
    BITMAPINFO bmi {};
    bmi.bmiHeader = { sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0 };
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
    const HDC screen = GetDC(nullptr);
    const int rows = GetDIBits(screen, bitmap, 0, height, pixels.data(), &bmi, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    EXPECT_EQ(rows, height);
    for (uint32_t& pixel : pixels)
        pixel &= 0xFFFFFF;
    return pixels;
}

TEST(ChartDrawing, ChartBitmapHasTheSizeAskedForAndTheChartOnWhite)
{
    DChart chart;
    chart.m_Data.grtp = jvchart::k3DBar;
    chart.UpdateChartData();
    const std::unique_ptr<CBitmap> bitmap(chart.GetChartBitmap(nullptr, 200, 100));
    ASSERT_TRUE(bitmap);
    BITMAP info {};
    ASSERT_TRUE(bitmap->GetBitmap(&info));
    EXPECT_EQ(info.bmWidth, 200);
    EXPECT_EQ(info.bmHeight, 100);

    const std::vector<uint32_t> pixels = PixelsOf(*bitmap, 200, 100);
    constexpr uint32_t kWhite = 0xFFFFFF;
    int ink = 0;
    int inkOutside = 0; // the last column and row lie outside the drawing's rectangle
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 200; ++x) {
            const bool isInk = pixels[static_cast<size_t>(y) * 200 + x] != kWhite;
            ink += isInk;
            inkOutside += isInk && (x == 199 || y == 99);
        }
    }
    EXPECT_EQ(inkOutside, 0);
    EXPECT_GT(ink, 2000);
}

TEST(ChartDrawing, ChartBitmapOfNoAreaIsRefused)
{
    DChart chart;
    for (const auto& [cx, cy] : { std::pair { 0, 100 }, std::pair { 100, 0 }, std::pair { -5, 10 } }) {
        SCOPED_TRACE(testing::Message() << cx << " x " << cy);
        EXPECT_EQ(chart.GetChartBitmap(nullptr, cx, cy), nullptr);
    }
}

} // namespace
