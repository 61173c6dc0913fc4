// Reading a whole file through the platform, for the importers.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace richtext {

// The whole file, or nothing when it cannot be opened or read.
std::optional<std::vector<uint8_t>> ReadWholeFile(const char* fileName);

} // namespace richtext
