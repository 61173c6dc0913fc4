// Windows of sample charts, painted through the chart object.
#include "ChartSampleWindows.h"

#include <classlib/Dc.h>
#include <jvchart/Chart.h>
#include <pravane/gdi/Rects.h>
#include <pravane/user/Guards.h>
#include <pravane/user/WindowProcBoundary.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace host {

namespace {

constexpr char kChartSampleClass[] = "ZQChartSample";
constexpr int kChartWidth = 420;
constexpr int kChartHeight = 300;
constexpr int kChartLegendHeight = 40;
constexpr int kHiLoCellWidth = 300;
constexpr int kHiLoCellHeight = 220;
constexpr int kCaptionHeight = 20;
constexpr int kPieWidth = 640;
constexpr int kPieHeight = 480;

// The charts of one window, laid out in `columns` cells, with legends or without.
struct ChartSample {
    // Owned here, so deleting the sample frees its charts as well.
    std::vector<std::unique_ptr<DChart>> charts;
    int columns = 1;
    int cellWidth = kChartWidth;
    int cellHeight = kChartHeight;
    bool legend = true;
    std::vector<const char*> captions; // one above each chart, or none
};

// Null until OpenChartSampleWindow stores the sample, so messages sent during window creation find
// none, and null again after WM_NCDESTROY.
ChartSample* SampleOf(HWND window)
{
    return reinterpret_cast<ChartSample*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

// A pie chart of the sample data; its list is built once so that `adjust` can set what a user
// sets on pies and sectors, which every drawing keeps.
std::unique_ptr<DChart> SamplePieChart(int grtp, const std::function<void(PieChart&)>& adjust)
{
    auto chart = std::make_unique<DChart>(CT_PIE);
    // The kind is set before UpdateChartData, and the rectangle before Rebuild. `adjust` comes
    // last because it walks the pie list, which has to exist by then.
    chart->m_Data.grtp = grtp;
    chart->UpdateChartData();
    PieChart& engine = *chart->m_pPie;
    engine.m_Data.rcChart = { 0, 0, kPieWidth, kPieHeight };
    engine.Rebuild();
    adjust(engine);
    return chart;
}

// Pie charts have no legend of the chart object's (the pies carry their labels).
void AddPieSamples(ChartSample& sample, SampleChart which)
{
    sample.legend = false;
    // A lone Pie-Pie chart gets the full 640 pixels; the two charts side by side get 640 * 3 / 4 =
    // 480 each, 960 together.
    sample.cellWidth = which == SampleChart::PiePie ? kPieWidth : kPieWidth * 3 / 4;
    sample.cellHeight = kPieHeight;
    if (which == SampleChart::PiesMultipleComplex) {
        sample.columns = 2;
        sample.charts.push_back(SamplePieChart(3, [](PieChart&) {}));
        sample.charts.push_back(SamplePieChart(4, [](PieChart&) {}));
        return;
    }
    // Values beside the percentages, the primary pie's second sector cut out.
    sample.charts.push_back(SamplePieChart(1, [](PieChart& engine) {
        // The pies form a list linked by handles, and Pie turns each handle into a pointer; the
        // walk ends at the first null.
        for (PIESTRUCT* pie = PieChart::Pie(engine.m_Data.hPieList); pie; pie = PieChart::Pie(pie->hNextPie))
            pie->bShowValue = 1;
        const PIESTRUCT* primary = PieChart::Pie(engine.m_Data.hPieList);
        // Each link is tested before the next is followed, so a chart with no pie or a single
        // sector is simply left uncut.
        const SECTORSTRUCT* first = primary ? PieChart::Sector(primary->hFirstSector) : nullptr;
        if (SECTORSTRUCT* second = first ? PieChart::Sector(first->hNextSector) : nullptr)
            second->bCut = 3;
    }));
}

// Pie and high-low samples return early with their own cells and no legend. What follows builds a
// single CT_LINE chart that keeps the default cell and legend.
std::unique_ptr<ChartSample> MakeSample(SampleChart which)
{
    auto sample = std::make_unique<ChartSample>();
    if (which == SampleChart::PiePie || which == SampleChart::PiesMultipleComplex) {
        AddPieSamples(*sample, which);
        return sample;
    }
    if (which == SampleChart::HiLoKinds) {
        sample->columns = 2;
        sample->cellWidth = kHiLoCellWidth;
        sample->cellHeight = kHiLoCellHeight;
        sample->legend = false;
        // Matched by index with the four kinds made below, so the order here must follow the
        // values of grtp.
        sample->captions = { "Normal", "Right bar", "Left bar", "Lines" };
        for (int kind = 0; kind < 4; ++kind) {
            // The reference is to the chart on the heap, not to the vector's element, so it stays
            // valid when the vector grows.
            DChart& chart = *sample->charts.emplace_back(std::make_unique<DChart>(CT_HILO));
            chart.m_Data.grtp = kind;
            chart.UpdateChartData();
        }
        return sample;
    }
    DChart& chart = *sample->charts.emplace_back(std::make_unique<DChart>(CT_LINE));
    chart.m_Data.bwdt = 50;
    switch (which) {
    case SampleChart::Line2D:
        chart.m_Data.grtp = jvchart::kLine;
        chart.m_Data.shfx = 50;
        chart.m_Data.shfy = 0;
        // Gives the series the signs 1, 2, 3 and so on, one for each.
        for (size_t s = 0; s < chart.m_Data.m_Series.size(); ++s)
            chart.m_Data.m_Series[s].nSign = static_cast<int>(s) + 1;
        chart.m_Data.m_Series[0].nCurve = 2;
        break;
    case SampleChart::Area3D:
        chart.m_Data.grtp = jvchart::kArea;
        chart.m_Data.shfx = 30;
        chart.m_Data.shfy = 60;
        break;
    // Line3DTurned is drawn here, along with any new kind that gets no case of its own.
    default:
        chart.m_Data.grtp = jvchart::kLine;
        chart.m_Data.shfx = 50; // six steps of the turn
        chart.m_Data.shfy = 40;
        break;
    }
    // Called once the kind and shifts are in place, as for the other samples.
    chart.UpdateChartData();
    return sample;
}

// Fills the cells row by row. In the high-low window, chart 3 of two columns falls in column 1 and
// row 1, so its cell starts at (300, 220); its caption moves the chart's top to 240, and it ends
// at (599, 439).
void PaintCharts(HDC hdc, ChartSample& sample)
{
    CDC* dc = CDC::FromHandle(hdc);
    const int legend = sample.legend ? kChartLegendHeight : 0;
    for (size_t i = 0; i < sample.charts.size(); ++i) {
        const int left = static_cast<int>(i) % sample.columns * sample.cellWidth;
        int top = static_cast<int>(i) / sample.columns * sample.cellHeight;
        if (i < sample.captions.size()) {
            // TA_CENTER makes the x given to TextOutA the middle of the text, hence the middle of
            // the cell.
            SetTextAlign(hdc, TA_CENTER | TA_TOP);
            TextOutA(hdc, left + sample.cellWidth / 2, top + 4, sample.captions[i],
                static_cast<int>(std::strlen(sample.captions[i])));
            top += kCaptionHeight;
        }
        const int right = left + sample.cellWidth - 1;
        // Worked out from the row again because `top` may already have been moved down by the
        // caption.
        const int bottom = static_cast<int>(i) / sample.columns * sample.cellHeight + sample.cellHeight - 1;
        // The legend's strip comes off the bottom: in a cell 300 high the chart ends at 259 and
        // the legend runs from there to 299, inset by 20 at both sides.
        sample.charts[i]->DrawG(dc, CRect(left, top, right, bottom - legend));
        if (legend)
            sample.charts[i]->DrawL(dc, CRect(left + 20, bottom - legend, right - 20, bottom), 1);
    }
}

LRESULT CALLBACK ChartSampleProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return user::WindowProcBoundary(msg, [&]() -> LRESULT {
        switch (msg) {
        case WM_PAINT:
            // A window without a sample falls through to DefWindowProcA, which validates the
            // region; otherwise WM_PAINT would keep coming.
            if (ChartSample* sample = SampleOf(window)) {
                const user::PaintDC paint(window);
                if (paint)
                    PaintCharts(paint.Get(), *sample);
                return 0;
            }
            break;
        // The last message a window gets. The window owns its sample, so it is freed here, and the
        // slot is cleared so that SampleOf cannot return a dangling pointer.
        case WM_NCDESTROY:
            delete SampleOf(window);
            SetWindowLongPtrA(window, GWLP_USERDATA, 0);
            break;
        }
        return DefWindowProcA(window, msg, wParam, lParam);
    });
}

const char* TitleOf(SampleChart which)
{
    switch (which) {
    case SampleChart::Line2D:
        return "Line chart";
    case SampleChart::Area3D:
        return "3D area chart";
    case SampleChart::Line3DTurned:
        return "3D line chart, turned";
    case SampleChart::PiePie:
        return "Pie-Pie chart";
    case SampleChart::PiesMultipleComplex:
        return "Multiple and Complex pie charts";
    default:
        return "High-low charts";
    }
}

} // namespace

HWND OpenChartSampleWindow(HWND owner, SampleChart which)
{
    WNDCLASSA wc {};
    wc.lpfnWndProc = ChartSampleProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = kChartSampleClass;
    // Runs on the first call only; later windows reuse the class. A failed registration is
    // remembered too, and every later call then returns null.
    static const ATOM registered = RegisterClassA(&wc);
    if (!registered)
        return nullptr;
    std::unique_ptr<ChartSample> sample = MakeSample(which);
    // Rounds up, so a partly filled last row still gets its height: 4 charts in 2 columns need (4
    // + 1) / 2 = 2 rows.
    const int rows = (static_cast<int>(sample->charts.size()) + sample->columns - 1) / sample->columns;
    RECT frame { 0, 0, sample->columns * sample->cellWidth, rows * sample->cellHeight };
    constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    // The frame starts as the client size the cells need. The styles must match those passed to
    // CreateWindowExA, or the client area comes out a different size.
    AdjustWindowRectEx(&frame, kStyle, FALSE, WS_EX_TOOLWINDOW);
    HWND window = CreateWindowExA(WS_EX_TOOLWINDOW, kChartSampleClass, TitleOf(which), kStyle, 60, 40,
        gdi::Width(frame), gdi::Height(frame), owner, nullptr, wc.hInstance, nullptr);
    // The sample is still held by the unique_ptr here, so a failed creation frees it.
    if (!window)
        return nullptr;
    // Ownership passes to the window, which deletes the sample in WM_NCDESTROY. The window was
    // created hidden, so the sample is in place before the first paint.
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(sample.release()));
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);
    return window;
}

} // namespace host
