// Plain text in UTF-8 (kernel::IsUtf8Text tells it from text in the code page) taken into the
// ANSI code page the flow holds.
#pragma once

#include <cstdint>
#include <span>
#include <string>

struct ImportReport;

namespace richtext {

// The text in the ANSI code page, the byte-order mark left out. A character the page lacks
// becomes "?" and is counted in `report`; a malformed sequence becomes "?" too, a byte at a time,
// counted as U+FFFD.
std::string Utf8ToAnsi(std::span<const uint8_t> bytes, ImportReport& report);

} // namespace richtext
