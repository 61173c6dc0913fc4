// A pie chart for the benchmarks: `sectors` sectors shared among `pies` pies, with values that
// vary smoothly so that no two neighbours are alike.
#pragma once

#include <jvchart/Chart.h>

#include <cmath>

namespace chartbench {

inline void FillPie(DChart& chart, int pies, int sectors)
{
    const int series = sectors / pies;
    chart.m_Data.grtp = 3;
    chart.m_Data.rows = pies;
    chart.m_Data.cols = series;
    chart.m_Data.ResizeData(pies, series);
    for (int c = 0; c < pies; ++c)
        for (int s = 0; s < series; ++s)
            chart.m_Data.SetData(c, s, 50 + 40 * std::sin(0.37 * s + 0.21 * c));
    chart.UpdateChartData();
}

} // namespace chartbench
