#include "NumberText.h"

#include <charconv>
#include <cctype>
#include <cmath>

namespace jvchart {

std::optional<double> ReadTypedNumber(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // from_chars takes no sign of its own here, and would read "inf" and "nan": only digits
    // and a point may start a number.
    if (text.empty() || !(std::isdigit(static_cast<unsigned char>(text.front())) || text.front() == '.'))
        return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    if (!std::isfinite(value) || std::fabs(value) > kLargestTypedNumber)
        return std::nullopt;
    return negative ? -value : value;
}

} // namespace jvchart
