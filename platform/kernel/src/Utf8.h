// UTF-8, the file system's and the command line's encoding, to and from UTF-16 and the ANSI
// code page: CP_UTF8 conversions and file names crossing the layer.
#pragma once

#include <pravane/kernel/Utf8Text.h>

#include <string>
#include <string_view>

namespace kernel {

// UTF-8 of UTF-16 text: a surrogate without its other half becomes U+FFFD.
std::string Utf8FromUtf16(std::u16string_view text);

// A file name as the file system stores it, from one spelled above the layer: a name in the
// ANSI code page goes to UTF-8; one that already reads as UTF-8 (ASCII included) stays.
std::string FileSystemName(std::string_view name);

// A file name from the file system as the layer hands it out: UTF-8 whose every character the
// ANSI code page holds goes to that page; any other name stays as stored, so that it still
// names its file.
std::string AnsiFileName(std::string_view stored);

} // namespace kernel
