// A file's bytes as a message shows them.
#include <tools/ShownBytes.h>

#include <cstdio>

namespace tools {

std::string ShownBytes(std::string_view bytes)
{
    std::string shown;
    for (const char c : bytes) {
        const auto code = static_cast<unsigned char>(c);
        if (code >= 0x20 && code < 0x7F && c != '\\') {
            shown += c;
        } else {
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02X", code);
            shown += escape;
        }
    }
    return shown;
}

} // namespace tools
