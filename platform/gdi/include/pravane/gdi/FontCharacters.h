// How the A text functions read bytes in a DC's font, for components that walk such text
// themselves: the code page whose lead bytes pair up, and the characters the font has no glyph for.
#pragma once

#include <win32/WinTypes.h>

#include <optional>
#include <string>
#include <string_view>

namespace gdi {

// The code page the bytes of the font selected into `hdc` are read in: that of its character set
// (GB2312_CHARSET 936, GREEK_CHARSET 1253, ...; ANSI_CHARSET, DEFAULT_CHARSET and a set without a
// page read in the ANSI page). None for a symbol face, whose bytes are its characters one by one,
// and for a DC that is none or whose font cannot be opened.
PLATFORM_API std::optional<UINT> CodePageOfFont(HDC hdc);

// The characters of `text`, read as TextOutA reads it in the DC's font, that the font has no glyph
// for (drawn as its empty box), each once, in order; control characters are left out.
PLATFORM_API std::u16string CharactersWithoutGlyphs(HDC hdc, std::string_view text);

} // namespace gdi
