// Telling text in UTF-8 from text in the code page, for every reader of plain text files.
#pragma once

#include <win32/WinTypes.h>

#include <cstddef>
#include <string_view>

namespace kernel {

// The UTF-8 byte-order mark, which starts some UTF-8 files.
inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// Text with more bytes that are no UTF-8 than this is in the code page, however much UTF-8 it
// also holds.
inline constexpr size_t kMostBadUtf8Bytes = 16;

// The text starts with the UTF-8 byte-order mark, or holds at least one well-formed character
// past ASCII and few bytes that are no UTF-8: at most kMostBadUtf8Bytes, and no more than those
// characters (a stray byte in a UTF-8 file). Anything else is text in the code page: ASCII reads
// the same either way. The text is read only as far as needed to tell.
PLATFORM_API bool IsUtf8Text(std::string_view text);

} // namespace kernel
