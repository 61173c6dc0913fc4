// Bitmap files with the 12-byte core header of OS/2 1.x and early Windows: 16-bit sides and a
// table of three-byte colours, which the DIB reader does not take.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace imagingkit {

// Whether the bitmap file's header after the file header is the core header.
bool HasCoreHeader(std::span<const std::byte> file);

// The core-header bitmap file rewritten with the 40-byte header and four-byte colours the DIB
// reader takes, its rows as they were; nothing when the header or the table is damaged.
std::optional<std::vector<std::byte>> InfoHeaderFormOf(std::span<const std::byte> file);

} // namespace imagingkit
