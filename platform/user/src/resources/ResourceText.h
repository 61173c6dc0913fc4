// Text that resources and templates store as UTF-16, given to callers in the ANSI code page.
#pragma once

#include <pravane/kernel/ByteReader.h>

#include <optional>
#include <string>
#include <string_view>

namespace user {

// `text` in the ANSI code page; nullopt when it cannot be converted.
std::optional<std::string> AnsiFromUtf16(std::u16string_view text);

// A template's NUL-terminated UTF-16 string of at most `maxUnits` units, in the ANSI code page;
// false when it runs past the end or that length, or cannot be converted.
bool ReadAnsiText(kernel::ByteReader& in, size_t maxUnits, std::string& out);

} // namespace user
