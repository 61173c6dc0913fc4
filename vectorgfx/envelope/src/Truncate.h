// Conversion of computed coordinates to integers, truncating toward zero as the shapes do.
#pragma once

#include <climits>
#include <cmath>

namespace envelope {

// Truncated toward zero and held within the int range, so that a far extrapolation or a
// degenerate input gives a far point, never undefined behaviour; NaN gives 0.
inline int TruncToInt(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (value <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(value);
}

} // namespace envelope
