// What the sweeps of stored fields set a field to: the values a writer's fault or a hostile file
// gives most often, so that every format's sweep tries the same ones.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>
#include <vector>

namespace testkit {

// What a swept 32-bit field is set to: 0, 1, one up, one down, 0xFF and 0x7FFFFFFF, each once and
// none the value stored.
inline std::vector<uint32_t> SweptValues(uint32_t stored)
{
    std::vector<uint32_t> values;
    for (const uint32_t value : { 0u, 1u, stored + 1, stored - 1, 0xFFu, 0x7FFFFFFFu }) {
        if (value != stored && std::find(values.begin(), values.end(), value) == values.end())
            values.push_back(value);
    }
    return values;
}

// The swept values of a field of `width` bytes (1, 2 or 4) that holds `held`: SweptValues cut to
// the width, each once, none the value held.
inline std::set<uint32_t> SweptValuesOfWidth(uint32_t held, size_t width)
{
    const uint32_t mask = width >= 4 ? 0xFFFFFFFFu : (1u << (8 * width)) - 1;
    std::set<uint32_t> values;
    for (const uint32_t value : SweptValues(held))
        if ((value & mask) != held)
            values.insert(value & mask);
    return values;
}

} // namespace testkit
