// The value range a bar chart's kind covers.
#include "BarRange.h"

#include <algorithm>

namespace jvchart {

BarRange CalcChartMinMax(const BarFrame& frame)
{
    BarRange range;
    const int categories = frame.Categories();
    // Kinds whose bars stack, an unknown code among them, take the category sums.
    if (!frame.IsClustered() && !frame.Is3D() && !frame.IsMultiple()) {
        for (int category = 1; category <= categories; ++category) {
            const BarFrame::Sums sums = frame.CategorySums(category);
            range.max = std::max(range.max, sums.positive);
            range.min = std::min(range.min, sums.negative);
        }
        return range;
    }
    const int first = frame.FirstSeries();
    bool any = false;
    for (int series = first; series <= frame.SeriesCount(); ++series) {
        for (int category = 1; category <= categories; ++category) {
            const double value = frame.Value(series, category);
            range.min = any ? std::min(range.min, value) : value;
            range.max = any ? std::max(range.max, value) : value;
            any = true;
        }
    }
    return range;
}

} // namespace jvchart
