// The value scale of a bar chart.
#include "BarScale.h"

#include <cmath>
#include <iterator>

namespace jvchart {

namespace {

// The marks the larger side of a range is rounded up to, scaled into [10, 100].
constexpr double kScaleMarks[] = { 10, 12, 16, 20, 24, 28, 30, 32, 36, 40, 50, 60, 72, 80, 100 };

double NextScaleMark(double scaled)
{
    for (double mark : kScaleMarks) {
        if (mark > scaled)
            return mark;
    }
    return kScaleMarks[std::size(kScaleMarks) - 1];
}

// The smaller side of the range, raised to the next quarter of the larger one.
double RoundToQuarter(double small, double big)
{
    if (big == 0 || small == 0 || big <= small)
        return small;
    if (small > big * 3 / 4)
        return big;
    if (small > big / 2)
        return big * 3 / 4;
    if (small > big / 4)
        return big / 2;
    return big / 4;
}

} // namespace

BarValueScale AdjMinMaxStep(double min, double max)
{
    const bool negativeLed = max < std::fabs(min);
    double big = negativeLed ? std::fabs(min) : max;
    double small = negativeLed ? max : std::fabs(min);

    // Repeated multiplication, not a logarithm, so that the scaled value lands where the steps
    // put it (0.3 scales to a hair above 30 and rounds to 32).
    int power = 0;
    if (big > 10) {
        while (big >= 100) {
            big /= 10;
            ++power;
        }
    } else if (big > 0) {
        while (big < 10) {
            big *= 10;
            --power;
        }
    }
    const double unit = std::pow(10.0, power);
    small /= unit;
    big = NextScaleMark(big);
    small = RoundToQuarter(small, big);

    BarValueScale scale;
    scale.step = big * unit / 4;
    if (negativeLed) {
        scale.max = small * unit;
        scale.min = -big * unit;
    } else {
        scale.max = big * unit;
        scale.min = -small * unit;
    }
    return scale;
}

BarValueScale ScaleBarValues(double min, double max, SymmetricRange symmetric, PercentChart percent)
{
    int flags = min < 0 && max > 0 ? kBarBothSigns : kBarAllPositive;
    if (max <= 0) {
        flags |= kBarNoPositive;
        max = 0;
    } else if (min >= 0) {
        min = 0;
    }
    const bool isPercent = percent == PercentChart::Yes;
    if ((symmetric == SymmetricRange::Yes && (flags & kBarBothSigns)) || isPercent) {
        if (std::fabs(min) >= max)
            max = std::fabs(min);
        else if (!isPercent || min < 0)
            min = -std::fabs(max);
    }
    BarValueScale scale = AdjMinMaxStep(min, max);
    scale.signFlags = flags;
    return scale;
}

} // namespace jvchart
