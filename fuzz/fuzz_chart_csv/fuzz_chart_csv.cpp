// Reads arbitrary text as charttool's comma-separated table. A table that is read fills the
// chart's data consistently: a label and a colour for each series, a label for each category,
// a finite value for every cell, counts within the chart's limits; one that is not says why and
// leaves the data as it was.
#include "ChartCsv.h"

#include <jvchart/ChartEngine.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    ChartData chart;
    const ChartData untouched;
    std::string problem;
    if (!charttool::ReadChartCsv(text, chart, problem)) {
        if (problem.empty() || chart.rows != untouched.rows || chart.cols != untouched.cols
            || chart.m_Values != untouched.m_Values)
            std::abort();
        return 0;
    }
    const auto rows = static_cast<size_t>(chart.rows);
    const auto cols = static_cast<size_t>(chart.cols);
    if (chart.rows < 0 || chart.cols < 1 || !jvchart::ChartCountsFit(chart.rows, chart.cols)
        || chart.m_Values.size() != rows * cols || chart.m_RowLabels.size() != rows
        || chart.m_ColLabels.size() != cols || chart.m_Colors.size() != cols || chart.m_Series.size() != cols)
        std::abort();
    for (double value : chart.m_Values)
        if (!std::isfinite(value))
            std::abort();
    return 0;
}
