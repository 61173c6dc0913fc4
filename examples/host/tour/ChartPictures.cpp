// The tour's chart pictures.
#include "ChartPictures.h"

#include <jvchart/Chart.h>

#include <classlib/Dc.h>
#include <pravane/gdi/Guards.h>
#include <pravane/gdi/Png.h>
#include <windows.h>

#include <functional>

namespace host {

namespace {

// A pie chart of the sample table with subtype `grtp`, `adjust` applied to its list once built.
std::unique_ptr<DChart> SamplePieChart(int grtp, const std::function<void(PieChart&)>& adjust)
{
    auto chart = std::make_unique<DChart>(CT_PIE);
    chart->m_Data.grtp = grtp;
    chart->UpdateChartData();
    PieChart& engine = *chart->m_pPie;
    engine.m_Data.rcChart = { 0, 0, 600, 400 };
    // The adjustment runs after the rebuild, so it works on the pies of the finished layout rather
    // than on ones the rebuild might still replace.
    engine.Rebuild();
    adjust(engine);
    return chart;
}

// Draws the charts side by side across a picture of `size` and writes it.
bool WriteCharts(const std::vector<DChart*>& charts, SIZE size, const std::filesystem::path& path)
{
    HDC screen = GetDC(nullptr);
    const gdi::GdiObject<HDC> memory(CreateCompatibleDC(screen));
    // Made from the screen DC, because a new memory DC holds a monochrome bitmap and one
    // compatible with it would have no colours.
    const gdi::GdiObject<HBITMAP> bitmap(CreateCompatibleBitmap(screen, size.cx, size.cy));
    ReleaseDC(nullptr, screen);
    if (!memory || !bitmap)
        return false;
    // Declared after the two guards and so destroyed before them, while the DC and the bitmap it
    // refers to still exist.
    const gdi::ScopedSelect selected(memory.Get(), bitmap.Get());
    const RECT all { 0, 0, size.cx, size.cy };
    FillRect(memory.Get(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    CDC dc;
    dc.Attach(memory.Get());
    // The list must not be empty, as its length is the divisor. Two charts across 960 pixels get
    // 480 each: the first is drawn from 0 to 479, the second from 480 to 959.
    const int width = size.cx / static_cast<int>(charts.size());
    for (size_t i = 0; i < charts.size(); ++i) {
        const int left = static_cast<int>(i) * width;
        charts[i]->DrawG(&dc, CRect(left, 0, left + width - 1, size.cy - 1));
    }
    // The guard owns the DC, and a CDC deletes the handle it still holds when it is destroyed.
    // Detaching prevents a second deletion and leaves the handle usable for writing the picture.
    dc.Detach();
    return gdi::WriteDCPng(memory.Get(), path.string());
}

} // namespace

std::vector<std::filesystem::path> DrawChartPictures(
    const std::filesystem::path& folder, std::vector<std::string>& problems)
{
    // Pie-Pie: the primary pie's second sector cut out, values beside the percentages.
    auto linked = SamplePieChart(1, [](PieChart& engine) {
        for (PIESTRUCT* pie = PieChart::Pie(engine.m_Data.hPieList); pie; pie = PieChart::Pie(pie->hNextPie))
            pie->bShowValue = 1;
        // Each link is tested before it is followed, so a chart with no pie or only one sector is
        // drawn without a cut.
        const PIESTRUCT* primary = PieChart::Pie(engine.m_Data.hPieList);
        const SECTORSTRUCT* first = primary ? PieChart::Sector(primary->hFirstSector) : nullptr;
        if (SECTORSTRUCT* second = first ? PieChart::Sector(first->hNextSector) : nullptr)
            second->bCut = 3;
    });
    auto multiple = SamplePieChart(3, [](PieChart&) {});
    auto complex = SamplePieChart(4, [](PieChart&) {});
    struct Picture {
        const char* name;
        std::vector<DChart*> charts;
        SIZE size;
    };
    // The pictures only borrow the charts; the three owning pointers above must live until the
    // loop is done.
    const Picture pictures[] = { { "chart-pie.png", { linked.get() }, { 640, 480 } },
        { "chart-pies-multiple.png", { multiple.get(), complex.get() }, { 960, 480 } } };
    std::vector<std::filesystem::path> written;
    for (const Picture& picture : pictures) {
        const std::filesystem::path path = folder / picture.name;
        if (WriteCharts(picture.charts, picture.size, path))
            written.push_back(path);
        else
            problems.push_back("cannot write " + path.string());
    }
    return written;
}

} // namespace host
