// UTF-8 to OEM and back through UTF-16 and the platform's code-page conversions.
#include "OemText.h"

#include <win32/Kernel.h>

#include <vector>

// Both directions go through UTF-16, with surrogate pairs and UTF-8 bytes put together by hand and
// the code page left to the platform calls. The functions share no state, and either returns an
// empty string for empty input or a failed conversion. A round trip can change text, since U+2019
// becomes a plain apostrophe on the way to OEM.
std::string Utf8ToOem(std::string_view utf8)
{
    std::u16string wide;
    for (size_t i = 0; i < utf8.size();) {
        size_t len = 0;
        // Decode reports through len how many bytes it used; the loop has no other step, so it
        // ends only if len is never 0.
        char32_t cp = oemtext::Decode(utf8, i, len);
        i += len;
        if (cp == 0x2019)
            cp = '\'';
        // U+1F600 less 0x10000 is 0xF600, which splits into 0xD83D and 0xDE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            wide.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            wide.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            wide.push_back(static_cast<char16_t>(cp));
        }
    }
    // WideCharToMultiByte treats a length of 0 as an error, so empty text returns early.
    if (wide.empty())
        return {};
    // Two bytes per UTF-16 unit leave room for a double-byte code page.
    std::string out(wide.size() * 2, '\0');
    const int n = WideCharToMultiByte(CP_OEMCP, 0, reinterpret_cast<LPCWSTR>(wide.data()),
        static_cast<int>(wide.size()), out.data(), static_cast<int>(out.size()), nullptr, nullptr);
    out.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return out;
}

std::string OemToUtf8(std::string_view oem)
{
    if (oem.empty())
        return {};
    std::vector<WCHAR> wide(oem.size() * 2);
    const int n = MultiByteToWideChar(
        CP_OEMCP, 0, oem.data(), static_cast<int>(oem.size()), wide.data(), static_cast<int>(wide.size()));
    std::string out;
    for (int i = 0; i < n; ++i) {
        char32_t cp = static_cast<char16_t>(wide[static_cast<size_t>(i)]);
        // Joins a surrogate pair and steps past its second half; the bound keeps that read inside
        // the n converted units.
        if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < n) {
            cp = 0x10000 + ((cp - 0xD800) << 10)
                + (static_cast<char16_t>(wide[static_cast<size_t>(++i)]) - 0xDC00);
        }
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            // U+00E9 takes this branch and becomes the bytes C3 A9.
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}
