// The system's words for a last-error value, trimmed for use inside a sentence.
#include <pravane/kernel/ErrorWords.h>

#include <win32/Modules.h>

namespace kernel {

std::string ErrorWords(DWORD error)
{
    char text[256];
    DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error,
        0, text, sizeof text, nullptr);
    while (length > 0 && (text[length - 1] == '.' || text[length - 1] == '\n' || text[length - 1] == '\r'))
        --length;
    return length ? std::string(text, length) : "error " + std::to_string(error);
}

} // namespace kernel
