// The high-low contact sheet: each kind slanted, turned and flat.
#include "ChartPicture.h"

#include <jvchart/Chart.h>
#include <jvchart/HiLoChart.h>
#include <windows.h>

#include <iterator>
#include <string>

namespace charttool {

// Fills a grid with one row for each view and one column for each kind. Each cell gets a chart of
// its own, so no setting carries over from one cell to the next.
void DrawHiLoContactSheet(HDC hdc)
{
    // The position in this list is the subtype number given to grtp below, so the order matters.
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
    constexpr int kColumns = static_cast<int>(std::size(kKindNames));
    constexpr int kCellWidth = kContactSheetSize.cx / kColumns;
    // Three rows in 700 give cells 233 high, which leaves one spare line at the foot; four columns
    // in 1000 give 250 exactly.
    constexpr int kCellHeight = kContactSheetSize.cy / static_cast<int>(std::size(kViews));
    constexpr int kCaption = 18;
    const RECT all { 0, 0, kContactSheetSize.cx, kContactSheetSize.cy };
    FillRect(hdc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    for (int row = 0; row < static_cast<int>(std::size(kViews)); ++row) {
        const View& view = kViews[row];
        for (int kind = 0; kind < kColumns; ++kind) {
            const int left = kind * kCellWidth;
            const int top = row * kCellHeight;
            const std::string name = std::string(kKindNames[kind]) + ", " + view.name;
            DrawCaption(hdc, left + kCellWidth / 2, top + 2, name.c_str());
            DChart chart(CT_HILO);
            chart.m_Data.grtp = kind;
            chart.m_Data.shfx = view.shfx;
            chart.m_Data.shfy = view.shfy;
            chart.m_Data.m_HiLoSettings.bFullRotation = view.rotated ? 1 : 0;
            chart.m_Data.m_HiLoSettings.bShowDepth = view.rotated ? 1 : 0;
            chart.m_Data.m_HiLoSettings.bFlat = view.flat ? 1 : 0;
            // Comes after the settings and before the drawing.
            chart.UpdateChartData();
            // The chart starts under the caption and ends one short of the next cell: row 1, kind
            // 1 is drawn from (250, 251) to (499, 465).
            chart.m_pHiLo->DrawGraph(hdc, left, top + kCaption, left + kCellWidth - 1, top + kCellHeight - 1);
        }
    }
}

} // namespace charttool
