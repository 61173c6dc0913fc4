/*
 * Does the integer arithmetic for ticks, without state. The step from MajorStep fixes the pixel
 * length that Subdivisions works from, and the same step and n must then go to the position and
 * level functions, or ticks and lengths disagree.
 */
#include "RulerScale.h"

#include <algorithm>

namespace rulebar {

namespace {
// Each decade's steps: 10^k x 2^j, j = 0..4, so 16 comes before 10.
constexpr long kStepFactors[] = { 1, 2, 4, 8, 16 };
constexpr long kLargestStep = 16000;
} // namespace

std::int64_t UnitsToPixels(std::int64_t units, std::int64_t scale)
{
    return units * scale / 1000;
}

// At scale 1000 and label width 42, the steps up to 16 and then 10, 20 and 40 are too short, so
// the result is 80.
long MajorStep(long scale, int labelWidth)
{
    for (long decade = 1; decade <= 1000; decade *= 10) {
        for (long factor : kStepFactors) {
            long step = decade * factor;
            if (UnitsToPixels(step, scale) > labelWidth)
                return step;
        }
    }
    return kLargestStep;
}

int Subdivisions(std::int64_t stepPixels, int minSpacing)
{
    int best = 1;
    for (int n = 2; n <= 16; n *= 2) {
        // 80 pixels with spacing 10 gives 8, since 8 * 10 still fits and 16 * 10 does not.
        if (static_cast<std::int64_t>(minSpacing) * n <= stepPixels)
            best = n;
    }
    return best;
}

std::array<int, kTickLevels> TickLengths(int depth)
{
    std::array<int, kTickLevels> lengths {};
    lengths[0] = depth / 2;
    // Depth 20 gives 10, 7, 5, 3, 2, 1.
    for (int level = 1; level < kTickLevels; ++level)
        lengths[level] = lengths[level - 1] * 3 / 4;
    return lengths;
}

int MinorTickLevel(int i, int n)
{
    // Coarse fractions are tested first, because for small n the finer ones round to the same
    // index: with n = 2, tick 1 is also 3 * 2 / 4.
    if (i == n)
        return 1;
    if (i == n / 2 || i == 3 * n / 2)
        return 2;
    for (int quarter : { 1, 3, 5, 7 }) {
        if (i == quarter * n / 4)
            return 3;
    }
    for (int eighth = 1; eighth < 16; eighth += 2) {
        if (i == eighth * n / 8)
            return 4;
    }
    return 5;
}

MajorTickRange FirstMajorTicks(
    std::int64_t zero, std::int64_t low, std::int64_t high, int halfLabel, long step, long scale)
{
    std::int64_t stepTimesScale = static_cast<std::int64_t>(step) * scale;
    MajorTickRange range;
    // Rounds down, so the start may be one tick early but not late: zero 100, low 500, half label
    // 20, step 80 and scale 1000 give 4. Step and scale must be above 0.
    range.firstForward = std::max<std::int64_t>(0, (low - zero - halfLabel) * 1000 / stepTimesScale);
    range.firstBackward = std::max<std::int64_t>(0, (zero - high - halfLabel) * 1000 / stepTimesScale);
    return range;
}

std::int64_t MinorTickOffset(int i, int n, long step, long scale)
{
    // Tick i lies at i / 2n of the step; dividing last keeps the precision.
    return static_cast<std::int64_t>(i) * step * scale / 2000 / n;
}

} // namespace rulebar
