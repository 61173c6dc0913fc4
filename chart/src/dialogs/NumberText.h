// Numbers the user types into the chart dialogs.
#pragma once

#include <jvchart/Export.h>

#include <optional>
#include <string_view>

namespace jvchart {

// The largest magnitude a typed number may have: beyond it the engines' integer scaling breaks.
inline constexpr double kLargestTypedNumber = 1e15;

// The number the whole text spells in the C locale, whatever locale the host set: leading
// blanks and a sign allowed, nothing after the digits. Infinities, NaNs, hexadecimal forms and
// magnitudes above kLargestTypedNumber do not read.
JVCHART_API std::optional<double> ReadTypedNumber(std::string_view text);

} // namespace jvchart
