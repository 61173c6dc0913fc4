// The string of a text call as the device seam carries it.
#pragma once

#include <cstddef>
#include <string_view>

namespace gdi {

// The string of a text call: the bytes of an A function or the UTF-16 units of a W function.
// Advances given with it go one per byte or per unit.
struct TextString {
    TextString(std::string_view bytes)
        : bytes(bytes)
    {
    }
    TextString(std::u16string_view units)
        : units(units)
        , wide(true)
    {
    }
    size_t Size() const { return wide ? units.size() : bytes.size(); }

    std::string_view bytes;
    std::u16string_view units;
    bool wide = false;
};

} // namespace gdi
