// Plain text in UTF-8: telling it from text in the code page, and taking it into the ANSI code
// page the flow holds.
#pragma once

#include <cstdint>
#include <span>
#include <string>

struct ImportReport;

namespace richtext {

// The bytes start with the UTF-8 byte-order mark, or are well-formed UTF-8 holding at least one
// character past ASCII. Anything else is text in the code page.
bool IsUtf8Text(std::span<const uint8_t> bytes);

// The text in the ANSI code page, the byte-order mark left out. A character the page lacks
// becomes "?" and is counted in `report`; a malformed sequence becomes "?" too, a byte at a time,
// counted as U+FFFD.
std::string Utf8ToAnsi(std::span<const uint8_t> bytes, ImportReport& report);

} // namespace richtext
