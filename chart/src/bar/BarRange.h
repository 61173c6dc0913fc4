// The value range a bar chart's kind covers, before it is rounded to a scale.
#pragma once

#include "BarFrame.h"

namespace jvchart {

struct BarRange {
    double min = 0;
    double max = 0;
};

// Multiple: the shown series over its categories. Clustered and 3D: every value. Stacked and
// percent (and any other code, whose bars stack too): the largest positive and the smallest
// negative category sum. Both 0 without values.
BarRange CalcChartMinMax(const BarFrame& frame);

} // namespace jvchart
