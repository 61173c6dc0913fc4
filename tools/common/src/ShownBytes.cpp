// A file's bytes as a message shows them.
#include <tools/ShownBytes.h>

#include <cstdio>

namespace tools {

std::string ShownBytes(std::string_view bytes)
{
    std::string shown;
    for (const char c : bytes) {
        const auto code = static_cast<unsigned char>(c);
        // The backslash is escaped too, so a literal \x41 in the input shows as \x5Cx41, distinct
        // from an escaped byte.
        if (code >= 0x20 && code < 0x7F && c != '\\') {
            shown += c;
        } else {
            // Holds four characters, such as \x0A, and the terminating null.
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02X", code);
            shown += escape;
        }
    }
    return shown;
}

// Escapes control bytes alone; backslashes and bytes from 0x80 up pass unchanged, keeping UTF-8
// sequences whole.
std::string ShownName(std::string_view text)
{
    std::string shown;
    for (size_t at = 0; at < text.size(); ++at) {
        const auto code = static_cast<unsigned char>(text[at]);
        if (code < 0x20 || code == 0x7F)
            shown += ShownBytes(text.substr(at, 1));
        else
            shown += text[at];
    }
    return shown;
}

} // namespace tools
