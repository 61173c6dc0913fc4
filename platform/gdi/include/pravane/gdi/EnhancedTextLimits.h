// What the platform's playing of an enhanced metafile's text draws otherwise than a reader that
// lays text out would, for the tools that say so.
#pragma once

#include <win32/GdiEnhMetafiles.h>

#include <string>

namespace gdi {

// The right-to-left letters (Hebrew, Arabic, Syriac, Thaana ...) of the metafile's wide text
// records that the player draws as stored: left to right, Arabic letters unjoined. Records of
// glyph indices or that ask for no language processing are drawn as they ask and are passed
// over. Each character once, in the order met; empty when there is none.
PLATFORM_API std::u16string RightToLeftCharacters(HENHMETAFILE hemf);

} // namespace gdi
