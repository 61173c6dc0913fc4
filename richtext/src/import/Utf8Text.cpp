#include "Utf8Text.h"

#include <jvword32/ImportReport.h>

#include <pravane/kernel/Utf8Text.h>
#include <win32/CodePages.h>

#include <climits>
#include <optional>

namespace richtext {

namespace {

bool StartsWithMark(std::span<const uint8_t> bytes)
{
    return std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())
        .starts_with(kernel::kUtf8ByteOrderMark);
}

// The bytes as UTF-16 through the platform's UTF-8 page, each malformed byte as U+FFFD.
std::optional<std::u16string> Utf16Of(std::span<const uint8_t> bytes)
{
    if (bytes.empty())
        return std::u16string();
    if (bytes.size() > INT_MAX)
        return std::nullopt;
    const auto* text = reinterpret_cast<LPCSTR>(bytes.data());
    const int size = static_cast<int>(bytes.size());
    const int count = MultiByteToWideChar(CP_UTF8, 0, text, size, nullptr, 0);
    if (count <= 0)
        return std::nullopt;
    std::u16string wide(static_cast<size_t>(count), u'\0');
    if (MultiByteToWideChar(CP_UTF8, 0, text, size, wide.data(), count) != count)
        return std::nullopt;
    return wide;
}

} // namespace

std::string Utf8ToAnsi(std::span<const uint8_t> bytes, ImportReport& report)
{
    if (StartsWithMark(bytes))
        bytes = bytes.subspan(3);
    const std::u16string wide = Utf16Of(bytes).value_or(std::u16string());
    std::string text;
    text.reserve(wide.size());
    for (size_t at = 0; at < wide.size();) {
        const bool pair = wide[at] >= 0xD800 && wide[at] < 0xDC00 && at + 1 < wide.size();
        const int units = pair ? 2 : 1;
        char ansi[8];
        BOOL lacking = FALSE;
        const int length
            = WideCharToMultiByte(CP_ACP, 0, wide.data() + at, units, ansi, sizeof ansi, nullptr, &lacking);
        if (length > 0 && !lacking) {
            text.append(ansi, static_cast<size_t>(length));
        } else {
            // Malformed bytes came through as U+FFFD and are named as that character.
            report.AddLacking(
                pair ? 0x10000 + ((wide[at] - 0xD800u) << 10) + (wide[at + 1] - 0xDC00u) : wide[at]);
            text += '?';
        }
        at += static_cast<size_t>(units);
    }
    return text;
}

} // namespace richtext
