// The file a codec writes, grown from inside a C library's write callback (libpng, giflib,
// libtiff), where no exception may cross the library's frames: a failure to grow is an answer.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace imagingkit {

// Makes `out` at least `size` bytes long, the new bytes zero; false when it cannot grow.
bool GrowWithoutThrowing(std::vector<std::byte>& out, size_t size) noexcept;

// Appends `bytes` to `out`; false, `out` as it was, when it cannot grow.
bool AppendWithoutThrowing(std::vector<std::byte>& out, std::span<const std::byte> bytes) noexcept;

} // namespace imagingkit
