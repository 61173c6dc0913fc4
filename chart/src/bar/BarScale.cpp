// The value scale of a bar chart.
#include "BarScale.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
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

// Labels are written out in full up to this magnitude and down to steps of this many decimals.
constexpr double kLargestInFull = 1e15;
constexpr int kMostDecimals = 6;

// The decimals that write `step` exactly (to a millionth of itself), or -1 when more than
// kMostDecimals would be needed.
int DecimalsOfStep(double step)
{
    double scaled = step;
    for (int decimals = 0; decimals <= kMostDecimals; ++decimals, scaled *= 10) {
        if (std::fabs(scaled - std::round(scaled)) <= scaled * 1e-6)
            return decimals;
    }
    return -1;
}

// "1.50" becomes "1.5", "2.00" becomes "2"; a text without a point is left as it is.
void TrimZeros(std::string& digits)
{
    if (digits.find('.') == std::string::npos)
        return;
    digits.erase(digits.find_last_not_of('0') + 1);
    if (digits.back() == '.')
        digits.pop_back();
}

std::string Printed(const char* format, int precision, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, precision, value);
    return text;
}

} // namespace

std::string ScaleLabelText(double value, double step, double largest)
{
    if (!std::isfinite(value))
        return "0";
    if (!(step > 0) || !std::isfinite(step))
        return Printed("%.*f", 0, std::fabs(value) < kLargestInFull ? value : 0);
    // Sums of steps drift off 0; a label there would read "-0".
    if (std::fabs(value) < step * 1e-6)
        value = 0;
    const int decimals = DecimalsOfStep(step);
    if (largest < kLargestInFull && decimals >= 0) {
        std::string text = Printed("%.*f", decimals, value);
        TrimZeros(text);
        return text;
    }
    // Enough mantissa digits to tell the step apart at the largest magnitude: quarter steps need
    // one digit past the step's own.
    const int digits = static_cast<int>(std::floor(std::log10(std::max(largest, step))))
        - static_cast<int>(std::floor(std::log10(step))) + 1;
    std::string text = Printed("%.*e", std::clamp(digits, 0, 15), value);
    const size_t e = text.find('e');
    std::string mantissa = text.substr(0, e);
    TrimZeros(mantissa);
    const int exponent = std::atoi(text.c_str() + e + 1);
    return value == 0 ? "0" : mantissa + "e" + std::to_string(exponent);
}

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
