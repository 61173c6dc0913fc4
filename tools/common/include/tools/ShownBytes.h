// A file's bytes as a message shows them.
#pragma once

#include <string>
#include <string_view>

namespace tools {

// Printable ASCII as it is, and every other byte and the backslash as \xNN: a NUL cannot cut
// the message short, nor an escape sequence reach the terminal, and the form reads back
// without doubt.
std::string ShownBytes(std::string_view bytes);

// A name or value read from a file as a listing prints it: each control character (below 0x20,
// and 0x7F) as ShownBytes gives it, so that none moves the terminal or starts a line of its own,
// and every other byte as it is, a letter to be printed in the locale's encoding.
std::string ShownName(std::string_view text);

} // namespace tools
