// Strings of the text functions as characters: the bytes of the A functions through the code page
// of the font's character set, or through the encoding of a symbol face; the UTF-16 of the W
// functions as it is.
#pragma once

#include "FaceMap.h"
#include "TextString.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace gdi {

// How a font reads bytes: through a code page, or through the fixed encoding of a symbol face.
struct ByteEncoding {
    CharEncoding kind = CharEncoding::CodePage;
    UINT codePage = 0; // for CharEncoding::CodePage
};

// The code page of a font's character set (GREEK_CHARSET 1253, RUSSIAN_CHARSET 1251, ...);
// ANSI_CHARSET, DEFAULT_CHARSET and any set without a page that converts read in the ANSI page.
UINT CodePageOfCharset(BYTE charSet);

struct DecodedText {
    std::u16string chars;
    std::vector<int> byteStart; // the byte (or unit) each character starts at
};

DecodedText DecodeText(std::string_view bytes, ByteEncoding encoding);
// Wide text is its own characters, except for a symbol face, whose characters are bytes: units
// F000 to F0FF stand for their low byte, the others for their byte in the ANSI page.
DecodedText DecodeText(const TextString& text, ByteEncoding encoding);

// The character of every byte when the encoding is single-byte (a symbol face, or a page
// without lead bytes); null for a double-byte page. The table lives as long as the process.
const std::array<char16_t, 256>* ByteTable(ByteEncoding encoding);

// The character of a GetGlyphOutlineA / GetCharWidthA code: a byte, or a double-byte pair with
// the lead byte high.
char16_t DecodeCharCode(UINT code, ByteEncoding encoding);

// Wide text in bytes of a code page, a character at a time: a character the page lacks becomes
// '?' and is added to `lacking` (when given); a character's advance goes with its first byte,
// the others' are 0 (`advances`, one per unit, when given). A symbol face's characters narrow as
// DecodeText reads them back.
struct NarrowedText {
    std::string bytes;
    std::vector<INT> advances; // empty when no advances were given
};
NarrowedText NarrowText(
    std::u16string_view units, ByteEncoding encoding, const INT* advances, std::u16string* lacking = nullptr);

} // namespace gdi
