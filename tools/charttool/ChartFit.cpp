// Prints the fitted curves of a line chart's series.
#include "ChartFit.h"

#include <jvchart/Chart.h>
#include <jvchart/LineChart.h>

#include <pravane/kernel/Guards.h>

#include <algorithm>

namespace charttool {

// Has PrepareLineSeries work out the fits, then reads them from the line engine's locked block of
// series records, so the preparation must come before the lock. A chart without a line engine, a
// failed preparation and a block that cannot be locked all give "no series", which counts as
// success once it is written.
bool PrintFits(tools::CommandLine& cli, DChart& chart)
{
    if (!chart.m_pLine || !jvchart::PrepareLineSeries(*chart.m_pLine))
        return cli.Print("no series\n");
    kernel::GlobalLockGuard lock(chart.m_pLine->m_hSeries);
    if (!lock)
        return cli.Print("no series\n");
    const DATASERIES* records = lock.As<DATASERIES>();
    bool written = true;
    for (int s = 0; s < chart.m_pLine->m_pSize->nCols; ++s) {
        const DATASERIES& series = records[s];
        written = cli.Print("series %d: curve %d fit %d nCoef %d\n", s + 1, series.nCurve, series.nFitResult,
                      series.nCoef)
            && written;
        // The stored count is held to 0 to 12 before it bounds the loop: 40 prints c0 to c11, and
        // a negative count prints none.
        for (int i = 0; i < std::clamp(series.nCoef, 0, 12); ++i)
            written = cli.Print("  c%d %.15g\n", i, series.dCoef[i]) && written;
        if (series.nFitResult)
            written = cli.Print("  yMinCurve %.15g\n  yMaxCurve %.15g\n  dSlope %.15g\n", series.yMinCurve,
                          series.yMaxCurve, series.dSlope)
                && written;
    }
    return written;
}

} // namespace charttool
