// Plain text in UTF-8: telling it from text in the code page, and taking it into the ANSI code
// page the flow holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

struct ImportReport;

namespace richtext {

// Text with more bytes that are no UTF-8 than this is in the code page, however much UTF-8 it
// also holds.
constexpr size_t kMostBadUtf8Bytes = 16;

// The bytes start with the UTF-8 byte-order mark, or hold at least one well-formed character past
// ASCII and few bytes that are no UTF-8: at most kMostBadUtf8Bytes, and no more than those
// characters. Anything else is text in the code page. The bytes are read only as far as needed to
// tell.
bool IsUtf8Text(std::span<const uint8_t> bytes);

// The text in the ANSI code page, the byte-order mark left out. A character the page lacks
// becomes "?" and is counted in `report`; so does each byte that is no UTF-8, named in
// `report`'s damage with its offset (runs of them together, the first kMostBadUtf8Bytes runs
// each, the rest as one count from where they start).
std::string Utf8ToAnsi(std::span<const uint8_t> bytes, ImportReport& report);

} // namespace richtext
