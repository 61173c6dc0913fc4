// Right-to-left text the platform draws as stored where a reader that lays text out would not:
// left to right, in the order stored, with Arabic letters unjoined. Found here once for every tool
// that draws or converts text, so that each can say so.
#pragma once

#include <win32/GdiEnhMetafiles.h>
#include <win32/GdiMetafiles.h>
#include <win32/GdiText.h> // the character sets

#include <string>
#include <string_view>

namespace gdi {

// The right-to-left letters (Hebrew, Arabic, Syriac, Thaana ... and the Hebrew and Arabic
// presentation forms; not the digits) of wide text, each once, in the order met; empty when there
// is none.
PLATFORM_API std::u16string RightToLeftCharacters(std::u16string_view text);

// The same of bytes as the A text functions read them in a font of `charSet` (HEBREW_CHARSET and
// ARABIC_CHARSET through their pages, ANSI_CHARSET and DEFAULT_CHARSET through the ANSI page);
// none for SYMBOL_CHARSET, whose bytes are no letters of a page.
PLATFORM_API std::u16string RightToLeftCharacters(std::string_view text, BYTE charSet);

// The same of the metafile's text records read as the player draws them: bytes in the fonts the
// records are drawn in, and wide text that asks for layout (records of glyph indices or that ask
// for no language processing are drawn as they ask and are passed over).
PLATFORM_API std::u16string RightToLeftCharacters(HENHMETAFILE hemf);
PLATFORM_API std::u16string RightToLeftCharacters(HMETAFILE hmf);

} // namespace gdi
