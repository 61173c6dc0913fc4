// The numbers of effect texts: presets and effect files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace textline {

// Up to `count` integers of `text` separated by white space, in `base` (0: any C base); fewer
// when one does not read or does not fit 32 bits.
std::vector<int32_t> ReadIntegers(std::string_view text, size_t count, int base);

} // namespace textline
