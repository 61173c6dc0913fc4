// The three scales of a line chart: X over the categories, Y1 and Y2 over the values, each
// rounded to a step of 5, 10, 20, 25 or 50 times a power of ten (or the given step).
#pragma once

#include <jvchart/ChartTypes.h>
#include <jvchart/Export.h>

#include <span>

namespace jvchart {

struct AxisLimit {
    int given = 0;
    double value = 0;
};

// The settings of one axis.
struct ONAXSTRUCT {
    int on = 0;
    int logScale = 0;
    AxisLimit minLimit;
    AxisLimit maxLimit;
    AxisLimit stepLimit;
    int minorTicks = 0;
    int tickMarks = 0;
    int labelSize = 0; // 0 none, 1 small, 2 medium, 3 large
    int gridStyle = 0; // 0 none, 1 dotted, 2 dashed, 3 solid
    int zeroLine = 0;
};

struct SCALESTRUCT {
    int logScale = 0;
    double dataMax = 1;
    double dataMin = 0;
    double stepWanted = 0;
    double scaleMax = 1;
    double scaleMin = 0;
    double step = 1;
    int ticks = 2;
    int maxIntervals = 7;
};

enum ScaleAxis : int { kAxisX = 0, kAxisY1 = 1, kAxisY2 = 2 };

// The largest power of ten not above |value|; 1 for 0 and for what is not a finite number.
JVCHART_API double HiDegree(double value);
// Tries the step of one index (-1 the given step, 0..9 the table); 1 when it leaves fewer
// intervals than the scale allows.
JVCHART_API int SuitableStep(SCALESTRUCT& scale, int index);
// Step, ends and tick count of one axis from its data range, step wanted and interval limit.
JVCHART_API void LC_MakeSingleScale(SCALESTRUCT& scale);
// A value axis' range and step wish: the given limits, a width for a range without one, zero
// brought in unless the data lie far from it, the given step.
JVCHART_API void ApplyValueLimits(SCALESTRUCT& scale, const ONAXSTRUCT& axis);
// Every scale from the series records: X from their categories, Y1 and Y2 from the curve
// extremes of the series on each; sets which Y axes are on. Series without values take no part.
JVCHART_API void LC_MakeScales(
    bool y2Only, ONAXSTRUCT axes[3], SCALESTRUCT scales[3], std::span<const DATASERIES> series);

// The Y scale a series is measured on: Y2 when the chart puts every series there, else its own.
inline int SeriesAxis(bool y2Only, const DATASERIES& series)
{
    return y2Only || series.nFitAxis == 2 ? kAxisY2 : kAxisY1;
}

} // namespace jvchart
