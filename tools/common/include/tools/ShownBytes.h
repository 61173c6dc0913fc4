// A file's bytes as a message shows them.
#pragma once

#include <string>
#include <string_view>

namespace tools {

// Printable ASCII as it is, and every other byte and the backslash as \xNN: a NUL cannot cut
// the message short, nor an escape sequence reach the terminal, and the form reads back
// without doubt.
std::string ShownBytes(std::string_view bytes);

} // namespace tools
