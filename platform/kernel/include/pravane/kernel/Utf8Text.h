// UTF-8 read a character at a time, and text in UTF-8 told from text in the code page: the one
// decoder behind the platform's CP_UTF8 conversions and every reader of plain text files.
#pragma once

#include <win32/WinTypes.h>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace kernel {

// The UTF-8 byte-order mark, which starts some UTF-8 files.
inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// What the bytes at one place past ASCII hold.
struct Utf8Step {
    enum class Kind {
        Character, // a well-formed character of `length` bytes
        Bad, // a byte that starts no well-formed character: a stray trail byte, a lead byte whose
             // trail is wrong (an overlong form, a surrogate, past U+10FFFF), a byte no UTF-8 has
        CutShort, // a well-formed start of a character that the end of the text cuts short:
                  // `length` bytes, to the end, none of them a character
    };
    Kind kind = Kind::Bad;
    char32_t character = 0; // a Character's code point
    size_t length = 1;
};

// The step at text[at], a byte past ASCII (at < text.size()).
constexpr Utf8Step DecodeUtf8(std::string_view text, size_t at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    size_t length = 0;
    unsigned char low = 0x80, high = 0xBF; // the range of the second byte: outside it the form is
                                           // overlong, a surrogate or past U+10FFFF
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : low;
        high = lead == 0xED ? 0x9F : high;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : low;
        high = lead == 0xF4 ? 0x8F : high;
    } else {
        return {};
    }
    char32_t code = lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) {
        if (at + i == text.size())
            return { Utf8Step::Kind::CutShort, 0, i };
        const auto trail = static_cast<unsigned char>(text[at + i]);
        if (i == 1 ? trail < low || trail > high : (trail & 0xC0) != 0x80)
            return {};
        code = code << 6 | (trail & 0x3F);
    }
    return { Utf8Step::Kind::Character, code, length };
}

// The first byte past ASCII at or after `at`, or text.size(); eight bytes at a time.
inline size_t SkipAscii(std::string_view text, size_t at)
{
    constexpr uint64_t kHighBits = 0x8080808080808080u;
    for (uint64_t eight = 0; at + sizeof eight <= text.size(); at += sizeof eight) {
        std::memcpy(&eight, text.data() + at, sizeof eight);
        if (const uint64_t high = eight & kHighBits) {
            if constexpr (std::endian::native == std::endian::little)
                return at + static_cast<size_t>(std::countr_zero(high)) / 8;
            break;
        }
    }
    while (at < text.size() && static_cast<unsigned char>(text[at]) < 0x80)
        ++at;
    return at;
}

// UTF-16 of UTF-8 text, as MultiByteToWideChar(CP_UTF8) gives it: each byte that starts no
// well-formed character (a stray or missing trail byte, an overlong form, a surrogate, a value
// past U+10FFFF, a start cut short) becomes U+FFFD and clears `valid`.
PLATFORM_API std::u16string Utf16FromUtf8(std::string_view text, bool& valid);

// The text starts with the UTF-8 byte-order mark, or it holds a well-formed character past ASCII
// and the bytes of such characters are at least as many as its bad bytes (a start of a character
// that the end cuts short counts neither way: the file was cut). Anything else is text in the
// code page: ASCII reads the same either way. The text is read only until the rest cannot change
// the answer.
PLATFORM_API bool IsUtf8Text(std::string_view text);

} // namespace kernel
