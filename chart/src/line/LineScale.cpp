// The scales of a line chart.
#include "LineScale.h"

#include <algorithm>
#include <cmath>

namespace jvchart {

namespace {

// Turns the series records into the three axis scales. LC_MakeScales first gathers the data range
// of each axis, then settles X with a step of one and passes the Y axes that are on through
// ApplyValueLimits and LC_MakeSingleScale. The latter walks this ascending table through
// SuitableStep until the intervals are few enough. A SCALESTRUCT carries the state between them,
// so range, stepWanted and maxIntervals must be set before the step is sought.
constexpr double kStepFactors[10] = { 5, 10, 20, 25, 50, 100, 200, 250, 500, 1000 };
constexpr int kLastStepIndex = 9;
// Checked before the interval count is cast to int, so the cast stays in range.
constexpr double kMostIntervals = 30000;
// Ranges and limits are held to this, so rounding a scale out never reaches infinity.
constexpr double kLargestScaleValue = 1e300;

double Held(double value)
{
    return std::isfinite(value) ? std::clamp(value, -kLargestScaleValue, kLargestScaleValue) : 0;
}

double RoundUp(double value, double step)
{
    return step * std::ceil(value / step);
}
double RoundDn(double value, double step)
{
    return step * std::floor(value / step);
}

} // namespace

double HiDegree(double value)
{
    const double b = std::fabs(value);
    if (!std::isfinite(b) || b == 0)
        return 1;
    // The power from the logarithm, set right where it rounded across a power of ten.
    double r = std::pow(10.0, std::floor(std::log10(b)));
    if (r > b)
        r /= 10;
    else if (10 * r <= b)
        r *= 10;
    return r;
}

// The last step tried stays in the scale even when 0 is returned. For data from 0 to 7 and a limit
// of 7, step 1 makes 7 intervals and fails, while step 2 passes with ends 0 and 8 and 4 intervals.
int SuitableStep(SCALESTRUCT& scale, int index)
{
    scale.step = index < 0
        ? scale.stepWanted
        : HiDegree(scale.dataMax - scale.dataMin) / 100 * kStepFactors[std::min(index, kLastStepIndex)];
    if (!(scale.step > 0) || !std::isfinite(scale.step))
        return 0;
    scale.scaleMax = RoundUp(scale.dataMax, scale.step);
    scale.scaleMin = RoundDn(scale.dataMin, scale.step);
    const double intervals = (scale.scaleMax - scale.scaleMin) / scale.step;
    // Written as a negation so that NaN fails too.
    if (!(intervals <= kMostIntervals))
        return 0;
    return static_cast<int>(intervals + 0.5) < scale.maxIntervals ? 1 : 0;
}

void LC_MakeSingleScale(SCALESTRUCT& scale)
{
    int index = scale.stepWanted > 0 ? -1 : 0;
    // A given step that fails at index -1 falls through to the table, under the same interval
    // limit.
    while (!SuitableStep(scale, index) && index < kLastStepIndex)
        ++index;
    if (!(scale.step > 0) || !std::isfinite(scale.scaleMax - scale.scaleMin)) {
        // Only a range the table cannot step (none at all) gets here: one interval over it.
        scale.step = 1;
        scale.scaleMin = scale.dataMin;
        scale.scaleMax = scale.dataMin + 1;
    }
    scale.ticks = static_cast<int>((scale.scaleMax - scale.scaleMin) / scale.step + 0.5) + 1;
}

void ApplyValueLimits(SCALESTRUCT& scale, const ONAXSTRUCT& axis)
{
    const double givenMin = Held(axis.minLimit.value);
    const double givenMax = Held(axis.maxLimit.value);
    // Two limits replace the data range if they are in order and are ignored otherwise; a single
    // one can only widen it.
    if (axis.minLimit.given && axis.maxLimit.given) {
        if (givenMin < givenMax)
            scale.dataMin = givenMin, scale.dataMax = givenMax;
    } else if (axis.minLimit.given && givenMin < scale.dataMin) {
        scale.dataMin = givenMin;
    } else if (axis.maxLimit.given && givenMax > scale.dataMax) {
        scale.dataMax = givenMax;
    }
    // Decided before zero is brought in below, which would make dataMin fail this test.
    scale.logScale = scale.dataMin > 0 && axis.logScale == 1 ? 1 : 0;
    if (scale.dataMin == scale.dataMax) {
        // Half a unit each way, or a sliver of the value where half a unit is lost in rounding.
        const double widening = std::max(0.5, std::fabs(scale.dataMin) * 1e-9);
        scale.dataMin -= widening;
        scale.dataMax += widening;
    }
    // Data from 90 to 100 give 100 / 10 = 10, so the scale starts at 0; from 95 to 100 the ratio
    // is 20 and the start stays.
    if (scale.dataMin > 0 && scale.dataMax / (scale.dataMax - scale.dataMin) <= 16)
        scale.dataMin = 0;
    if (scale.dataMax < 0 && -scale.dataMin / (scale.dataMax - scale.dataMin) <= 16)
        scale.dataMax = 0;
    const double step = Held(axis.stepLimit.value);
    if (axis.stepLimit.given && step > 0) {
        scale.stepWanted = step;
        scale.maxIntervals = 13;
    } else {
        scale.stepWanted = 0;
        scale.maxIntervals = 7;
    }
}

void LC_MakeScales(bool y2Only, ONAXSTRUCT axes[3], SCALESTRUCT scales[3], std::span<const DATASERIES> series)
{
    // The first series on an axis must replace the default range of 0 to 1, not merge with it.
    bool taken[3] = {};
    for (int k = 0; k < 3; ++k)
        scales[k] = SCALESTRUCT {};
    for (const DATASERIES& s : series) {
        if (s.nPoints == 0)
            continue;
        SCALESTRUCT& x = scales[kAxisX];
        x.dataMin = taken[kAxisX] ? std::min(x.dataMin, s.xFirst) : s.xFirst;
        x.dataMax = taken[kAxisX] ? std::max(x.dataMax, s.xLast) : s.xLast;
        taken[kAxisX] = true;
        const int k = SeriesAxis(y2Only, s);
        SCALESTRUCT& y = scales[k];
        y.dataMin = taken[k] ? std::min(y.dataMin, Held(s.yMinCurve)) : Held(s.yMinCurve);
        y.dataMax = taken[k] ? std::max(y.dataMax, Held(s.yMaxCurve)) : Held(s.yMaxCurve);
        taken[k] = true;
    }
    axes[kAxisX].on = 1;
    axes[kAxisY1].on = taken[kAxisY1] ? 1 : 0;
    axes[kAxisY2].on = taken[kAxisY2] ? 1 : 0;

    SCALESTRUCT& x = scales[kAxisX];
    x.stepWanted = 1;
    // One above the range, so that step 1 passes: a range of 11 makes 11 intervals under a limit
    // of 12.
    x.maxIntervals = static_cast<int>(x.dataMax - x.dataMin + 0.5) + 1;
    LC_MakeSingleScale(x);
    for (int k : { kAxisY1, kAxisY2 }) {
        if (!axes[k].on)
            continue;
        ApplyValueLimits(scales[k], axes[k]);
        LC_MakeSingleScale(scales[k]);
    }
}

} // namespace jvchart
