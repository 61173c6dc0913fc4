// The high-low contact sheet: each kind slanted, turned and flat.
#include "ChartPicture.h"

#include <jvchart/Chart.h>
#include <windows.h>

#include <iterator>
#include <string>

namespace charttool {

void DrawHiLoContactSheet(HDC hdc)
{
    static constexpr const char* kKindNames[] = { "Normal", "Right bar", "Left bar", "Lines" };
    struct View {
        const char* name;
        int shfx;
        int shfy;
        bool rotated; // with every bar's own depth
        bool flat;
    };
    static constexpr View kViews[] = {
        { "slanted", 30, 80, false, false },
        { "turned", 70, 75, true, false },
        { "flat", 50, 50, false, true },
    };
    constexpr SIZE kGrid { static_cast<int>(std::size(kKindNames)), static_cast<int>(std::size(kViews)) };
    ClearSheet(hdc);
    for (int row = 0; row < kGrid.cy; ++row) {
        const View& view = kViews[row];
        for (int kind = 0; kind < kGrid.cx; ++kind) {
            const std::string name = std::string(kKindNames[kind]) + ", " + view.name;
            const RECT area = SheetCell(hdc, row * kGrid.cx + kind, kGrid, name.c_str());
            DChart chart(CT_HILO);
            chart.m_Data.grtp = kind;
            chart.m_Data.shfx = view.shfx;
            chart.m_Data.shfy = view.shfy;
            chart.m_Data.m_HiLoSettings.bFullRotation = view.rotated ? 1 : 0;
            chart.m_Data.m_HiLoSettings.bShowDepth = view.rotated ? 1 : 0;
            chart.m_Data.m_HiLoSettings.bFlat = view.flat ? 1 : 0;
            chart.UpdateChartData();
            DrawChart(chart, hdc, area);
        }
    }
}

} // namespace charttool
