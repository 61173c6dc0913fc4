// Text of help pages between the forms helpbuild meets: the bytes of a page, the UTF-8 that
// libxml2 hands out, and the ANSI code page of the help files.
#pragma once

#include <string>
#include <string_view>

namespace helpbuild {

// True when every byte is ASCII, which every code page of the help files keeps as it is.
bool IsAscii(std::string_view bytes);

// True when the bytes are well-formed UTF-8 (no overlong forms, surrogates or code points past
// U+10FFFF).
bool IsUtf8(std::string_view bytes);

// Text in the ANSI code page as UTF-8.
std::string AnsiToUtf8(std::string_view ansi);

// UTF-8 text in the ANSI code page; characters the page lacks, and bytes that are not UTF-8,
// become '?'.
std::string Utf8ToAnsi(std::string_view utf8);

// The first character of UTF-8 text the ANSI code page lacks, as "U+2713" ("a byte that is not
// UTF-8" for such a byte); empty when the page holds the whole text.
std::string CharacterOutsidePage(std::string_view utf8);

// The first letter, digit or combining mark of UTF-8 text the ANSI code page lacks, named as
// CharacterOutsidePage names it: as "?" it cuts the word that holds it. A separator the page
// lacks (punctuation, a symbol, a blank, box drawing) is passed over, since "?" separates words
// as it did.
std::string WordCharacterOutsidePage(std::string_view utf8);

} // namespace helpbuild
