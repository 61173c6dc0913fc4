// Plain text in UTF-8 (kernel::IsUtf8Text tells it from text in the code page) taken into the
// ANSI code page the flow holds.
#pragma once

#include <cstdint>
#include <span>
#include <string>

struct ImportReport;

namespace richtext {

// The text in the ANSI code page, the byte-order mark left out. A character the page lacks
// becomes "?" and is counted in `report`; so does each byte that is no UTF-8, named in
// `report`'s damage with its offset (runs of them together, the first kernel::kMostBadUtf8Bytes
// runs each, the rest as one count from where they start).
std::string Utf8ToAnsi(std::span<const uint8_t> bytes, ImportReport& report);

} // namespace richtext
