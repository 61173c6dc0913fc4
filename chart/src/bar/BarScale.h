// The value scale of a bar chart: the range its bars cover, rounded to a scale of four steps
// on the larger side, and the sign flags the layout places the zero band by.
#pragma once

#include <jvchart/Export.h>

#include <string>

namespace jvchart {

// Sign flags of a value range, as the layout helpers take them.
enum BarSignFlags : int {
    kBarAllPositive = 0,
    kBarNoPositive = 2, // no value above 0: the band lies at the top (or the right)
    kBarBothSigns = 4, // values of both signs: the band lies inside the plot
};

struct BarValueScale {
    double min = 0;
    double max = 0;
    double step = 0;
    int signFlags = kBarAllPositive;
};

// Rounds a range (min <= 0 <= max) out to a scale whose larger side spans exactly four steps of
// 10, 12, 16, ... 100 times a power of ten and whose other side spans 0 to 4 of those steps.
JVCHART_API BarValueScale AdjMinMaxStep(double min, double max);

enum class SymmetricRange { No, Yes };
enum class PercentChart { No, Yes };

// The scale of a chart whose values run from min to max: the range is taken to 0 on the side
// with no values, made symmetric where asked (a percent chart always is when it has negative
// values, or when it has only those), then rounded by AdjMinMaxStep.
JVCHART_API BarValueScale ScaleBarValues(
    double min, double max, SymmetricRange symmetric, PercentChart percent);

// The text of the scale label for `value` on a scale of `step` whose largest magnitude is
// `largest`: as many decimals as the step needs, so that neighbouring labels differ ("0.3", not
// "0"), without trailing zeros; for magnitudes too large or steps too small to write out in
// full, a short mantissa and an exponent ("1.2e300", "4e-9").
JVCHART_API std::string ScaleLabelText(double value, double step, double largest);

} // namespace jvchart
