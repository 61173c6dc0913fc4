// Strings of the A functions as characters: bytes through the user's ANSI code page, or through
// the encoding of a symbol face.
#pragma once

#include "FaceMap.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace gdi {

struct DecodedText {
    std::u16string chars;
    std::vector<int> byteStart; // the byte each character starts at
};

DecodedText DecodeText(std::string_view bytes, CharEncoding encoding);

// The character of every byte when the encoding is single-byte (a symbol face, or an ANSI page
// without lead bytes); null for a double-byte ANSI page. The table lives as long as the process.
const std::array<char16_t, 256>* ByteTable(CharEncoding encoding);

// The character of a GetGlyphOutlineA / GetCharWidthA code: a byte, or a double-byte pair with
// the lead byte high.
char16_t DecodeCharCode(UINT code, CharEncoding encoding);

} // namespace gdi
