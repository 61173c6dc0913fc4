// The pie contact sheet: each subtype and the pie settings that change how a pie looks.
#include "ChartPicture.h"

#include <jvchart/Chart.h>
#include <pravane/gdi/Rects.h>
#include <windows.h>

#include <functional>
#include <iterator>

namespace charttool {
namespace {

// Cuts the sample table to the given number of categories and keeps its series. The "Second
// values" cell asks for two, so the count isn't always one. It must run before UpdateChartData.
void SingleCategory(DChart& chart, int categories)
{
    chart.m_Data.rows = categories;
    chart.m_Data.ResizeData(categories, chart.m_Data.cols);
}

} // namespace

void DrawPieContactSheet(HDC hdc)
{
    struct Cell {
        const char* name;
        int subtype;
        int categories; // 0: the sample's four
        // Runs on the engine and its first pie once the pies have been built.
        std::function<void(PieChart&, PIESTRUCT&)> set;
    };
    const auto none = [](PieChart&, PIESTRUCT&) {};
    // The order here is the order on the sheet: entry 5, "Tilted", opens the second row of five.
    const Cell kCells[] = {
        { "Pie-Pie", 1, 0, none },
        { "Pie-Bar", 2, 0, none },
        { "Multiple", 3, 0, none },
        { "Complex", 4, 0, none },
        { "Flat", 3, 1, [](PieChart&, PIESTRUCT& pie) { pie.nTiltH = 0; } },
        { "Tilted", 3, 1,
            [](PieChart&, PIESTRUCT& pie) {
                pie.nTiltH = 0;
                pie.nTiltV = 55;
            } },
        { "Cut sector", 3, 1,
            [](PieChart&, PIESTRUCT& pie) {
                pie.nTiltH = 0;
                pie.nTiltV = 55;
                // Sectors are linked by handles, so the second one is reached through the first.
                // The test leaves the pie uncut when there is no second sector.
                if (SECTORSTRUCT* second = PieChart::Sector(PieChart::Sector(pie.hFirstSector)->hNextSector))
                    second->bCut = 3;
            } },
        { "Step", 3, 1, [](PieChart& engine, PIESTRUCT& pie) { engine.P_MakeStepBlock(pie, 1); } },
        { "Block up", 3, 1, [](PieChart& engine, PIESTRUCT& pie) { engine.P_MakeStepBlock(pie, 2); } },
        { "Block down", 3, 1, [](PieChart& engine, PIESTRUCT& pie) { engine.P_MakeStepBlock(pie, 3); } },
        { "Second values", 4, 2, [](PieChart&, PIESTRUCT& pie) { pie.nTiltV = 55; } },
        { "Edge-on", 3, 1,
            [](PieChart&, PIESTRUCT& pie) {
                pie.nTiltH = 0;
                pie.nTiltV = 90;
            } },
        { "With values", 3, 1,
            [](PieChart&, PIESTRUCT& pie) {
                pie.nTiltH = 0;
                pie.bShowValue = 1;
            } },
        { "Hatched", 3, 1,
            [](PieChart& engine, PIESTRUCT& pie) {
                pie.nTiltH = 0;
                pie.nTiltV = 40;
                engine.m_bHatch = 1;
            } },
    };
    ClearSheet(hdc);
    for (int i = 0; i < static_cast<int>(std::size(kCells)); ++i) {
        const Cell& cell = kCells[i];
        // Fourteen entries in a grid of five by three leave the last cell empty.
        const RECT area = SheetCell(hdc, i, { 5, 3 }, cell.name);
        // A fresh chart for each cell keeps settings such as m_bHatch from reaching the next one.
        DChart chart(CT_PIE);
        chart.m_Data.grtp = cell.subtype;
        if (cell.categories)
            SingleCategory(chart, cell.categories);
        chart.UpdateChartData();
        PieChart& engine = *chart.m_pPie;
        // The rectangle starts at (0, 0) and not at the cell's place on the sheet, so just the
        // cell's size counts here; DrawChart below is given the place.
        engine.m_Data.rcChart = { 0, 0, gdi::Width(area) + 1, gdi::Height(area) + 1 };
        // The pie list is read right after this, so the settings can go on a pie only once the
        // rebuild is done.
        engine.Rebuild();
        // What is set on the first pie is taken over by the drawing's rebuild.
        if (PIESTRUCT* pie = PieChart::Pie(engine.m_Data.hPieList)) {
            cell.set(engine, *pie);
            // Set after the cell's own settings and before DrawChart, whose rebuild takes the pie
            // over.
            pie->bKept = 1;
        }
        DrawChart(chart, hdc, area);
    }
}

} // namespace charttool
