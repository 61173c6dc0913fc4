// The stored forms of an embedded object: its class id as 16 little-endian bytes, and the
// compound file moved into global memory for a restored document.
#pragma once

#include <win32/OleTypes.h>

#include <array>
#include <cstdint>
#include <span>

namespace jvembed {

inline constexpr size_t kClassIdBytes = 16;

std::array<uint8_t, kClassIdBytes> ClassIdBytes(const CLSID& clsid);
CLSID ClassIdFromBytes(std::span<const uint8_t, kClassIdBytes> bytes);

} // namespace jvembed
