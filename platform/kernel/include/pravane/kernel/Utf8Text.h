// Telling text in UTF-8 from text in the code page, for every reader of plain text files.
#pragma once

#include <win32/WinTypes.h>

#include <string_view>

namespace kernel {

// The UTF-8 byte-order mark, which starts some UTF-8 files.
inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// The text starts with the UTF-8 byte-order mark, or is well-formed UTF-8 holding at least one
// character past ASCII. Anything else is text in the code page: ASCII reads the same either way.
PLATFORM_API bool IsUtf8Text(std::string_view text);

} // namespace kernel
