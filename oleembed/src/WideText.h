// ANSI text to the 16-bit characters OLE names and host names are given in.
#pragma once

#include <string>
#include <string_view>

namespace jvembed {

// The text in the user's ANSI code page, as 16-bit characters.
std::u16string WideFromAnsi(std::string_view text);

} // namespace jvembed
