// The top bit of a point's x, which callers of Bezier and MapPointsEx use as a flag of their own.
#pragma once

#include <win32/WinTypes.h>

#include <cstdint>

namespace jv32 {

inline constexpr uint32_t kPointFlagBit = 0x80000000u;

// x without the flag bit.
inline LONG WithoutPointFlag(LONG x)
{
    return static_cast<LONG>(static_cast<uint32_t>(x) & ~kPointFlagBit);
}

} // namespace jv32
