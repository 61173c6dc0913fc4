// Conversion of resource text from UTF-16 to the ANSI code page.
#include "resources/ResourceText.h"

#include <win32/CodePages.h>

#include <climits>

namespace user {

std::optional<std::string> AnsiFromUtf16(std::u16string_view text)
{
    if (text.empty())
        return std::string();
    if (text.size() > static_cast<size_t>(INT_MAX))
        return std::nullopt;
    const auto* source = reinterpret_cast<LPCWSTR>(text.data());
    const int length = static_cast<int>(text.size());
    const int needed = WideCharToMultiByte(CP_ACP, 0, source, length, nullptr, 0, nullptr, nullptr);
    if (needed <= 0)
        return std::nullopt;
    std::string ansi(static_cast<size_t>(needed), '\0');
    WideCharToMultiByte(CP_ACP, 0, source, length, ansi.data(), needed, nullptr, nullptr);
    return ansi;
}

bool ReadAnsiText(kernel::ByteReader& in, size_t maxUnits, std::string& out)
{
    std::u16string wide;
    if (!in.ReadUtf16Z(wide, maxUnits))
        return false;
    std::optional<std::string> ansi = AnsiFromUtf16(wide);
    if (!ansi)
        return false;
    out = std::move(*ansi);
    return true;
}

} // namespace user
