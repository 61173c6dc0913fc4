// Conversions between UTF-8, UTF-16 and the ANSI code page.
#include "PageText.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <locale.h>
#include <wctype.h>

namespace helpbuild {

namespace {

// The code point of the UTF-8 sequence at `at`, with its length; length 0 when the bytes
// there are not a well-formed sequence.
struct Decoded {
    char32_t code;
    size_t length;
};

Decoded DecodeAt(std::string_view text, size_t at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80)
        return { lead, 1 };
    size_t length;
    char32_t code;
    char32_t least;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        code = lead & 0x1F;
        least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        code = lead & 0x0F;
        least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        code = lead & 0x07;
        least = 0x10000;
    } else {
        return { 0, 0 };
    }
    if (text.size() - at < length)
        return { 0, 0 };
    for (size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[at + k]);
        if ((next & 0xC0) != 0x80)
            return { 0, 0 };
        code = code << 6 | (next & 0x3F);
    }
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return { 0, 0 };
    return { code, length };
}

void AppendUtf8(std::string& out, char32_t code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | code >> 6);
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | code >> 12);
        out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | code >> 18);
        out += static_cast<char>(0x80 | (code >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

bool IsAsciiByte(char c)
{
    return static_cast<unsigned char>(c) < 0x80;
}

// Appends the character at the start of `utf8` in UTF-16 ('?' for a byte that starts no
// well-formed sequence); answers how many bytes it took.
size_t AppendUtf16(std::u16string& units, std::string_view utf8)
{
    const Decoded decoded = DecodeAt(utf8, 0);
    if (decoded.length == 0) {
        units += u'?';
        return 1;
    }
    if (decoded.code >= 0x10000) {
        const char32_t high = decoded.code - 0x10000;
        units += static_cast<char16_t>(0xD800 + (high >> 10));
        units += static_cast<char16_t>(0xDC00 + (high & 0x3FF));
    } else {
        units += static_cast<char16_t>(decoded.code);
    }
    return decoded.length;
}

// Appends UTF-16 text in the ANSI code page.
void AppendAnsi(std::string& ansi, std::u16string_view units)
{
    if (units.empty())
        return;
    const int size = WideCharToMultiByte(
        CP_ACP, 0, units.data(), static_cast<int>(units.size()), nullptr, 0, nullptr, nullptr);
    if (size <= 0)
        return;
    const size_t end = ansi.size();
    ansi.resize(end + static_cast<size_t>(size));
    WideCharToMultiByte(
        CP_ACP, 0, units.data(), static_cast<int>(units.size()), ansi.data() + end, size, nullptr, nullptr);
}

enum class Characters { Any, OfWords };

// Whether a character belongs to a word: a letter, a digit or a combining mark, as the C.UTF-8
// locale classes it (as the platform classes the code pages' letters). Without that locale
// every character counts.
bool IsWordCharacter(char32_t code)
{
    static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    if (!locale)
        return true;
    static const wctype_t combining = wctype_l("combining", locale);
    const auto c = static_cast<wint_t>(code);
    return iswalnum_l(c, locale) || (combining != 0 && iswctype_l(c, combining, locale));
}

std::string FirstOutsidePage(std::string_view utf8, Characters which)
{
    for (size_t at = 0; at < utf8.size();) {
        const Decoded decoded = DecodeAt(utf8, at);
        if (decoded.length == 0)
            return "a byte that is not UTF-8";
        const size_t start = at;
        at += decoded.length;
        if (decoded.code < 0x80 || (which == Characters::OfWords && !IsWordCharacter(decoded.code)))
            continue;
        std::u16string units;
        AppendUtf16(units, utf8.substr(start));
        BOOL usedDefault = FALSE;
        char bytes[8];
        WideCharToMultiByte(CP_ACP, 0, units.data(), static_cast<int>(units.size()), bytes, sizeof bytes,
            nullptr, &usedDefault);
        if (usedDefault) {
            char name[16];
            std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(decoded.code));
            return name;
        }
    }
    return {};
}

} // namespace

bool IsAscii(std::string_view bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), IsAsciiByte);
}

bool IsUtf8(std::string_view bytes)
{
    for (size_t at = 0; at < bytes.size();) {
        // Runs of ASCII, most of any page, go eight bytes at a time.
        while (bytes.size() - at >= 8) {
            uint64_t block;
            std::memcpy(&block, bytes.data() + at, sizeof block);
            if (block & 0x8080808080808080u)
                break;
            at += 8;
        }
        if (at == bytes.size())
            break;
        const size_t length = DecodeAt(bytes, at).length;
        if (length == 0)
            return false;
        at += length;
    }
    return true;
}

std::string AnsiToUtf8(std::string_view ansi)
{
    if (ansi.empty())
        return std::string();
    const int length = MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), nullptr, 0);
    std::u16string units(static_cast<size_t>(length > 0 ? length : 0), u'\0');
    MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), units.data(), length);
    std::string utf8;
    utf8.reserve(units.size());
    for (const char16_t unit : units)
        AppendUtf8(utf8, unit); // the code pages hold no characters past the first plane
    return utf8;
}

std::string Utf8ToAnsi(std::string_view utf8)
{
    if (IsAscii(utf8))
        return std::string(utf8);
    std::string ansi;
    ansi.reserve(utf8.size());
    std::u16string units;
    for (size_t at = 0; at < utf8.size();) {
        // ASCII, most of any text, is the same in every code page of the help files; only the
        // characters between its runs go through the code page.
        const auto runEnd = std::find_if_not(utf8.begin() + at, utf8.end(), IsAsciiByte);
        const auto end = static_cast<size_t>(runEnd - utf8.begin());
        ansi.append(utf8.substr(at, end - at));
        at = end;
        units.clear();
        while (at < utf8.size() && !IsAsciiByte(utf8[at]))
            at += AppendUtf16(units, utf8.substr(at));
        AppendAnsi(ansi, units);
    }
    return ansi;
}

std::string CharacterOutsidePage(std::string_view utf8)
{
    return FirstOutsidePage(utf8, Characters::Any);
}

std::string WordCharacterOutsidePage(std::string_view utf8)
{
    return FirstOutsidePage(utf8, Characters::OfWords);
}

} // namespace helpbuild
