// Right-to-left text the platform draws as stored where a reader that lays text out would not:
// left to right, in the order stored, with Arabic letters unjoined. Noted here once for every tool
// that draws or converts text, so that each can say so.
#pragma once

#include <win32/GdiEnhMetafiles.h>
#include <win32/GdiMetafiles.h>

#include <string>
#include <string_view>

namespace gdi {

// The right-to-left letters (Hebrew, Arabic, Syriac, Thaana ... and the Hebrew and Arabic
// presentation forms; not the digits) of wide text, each once, in the order met; empty when there
// is none.
PLATFORM_API std::u16string RightToLeftCharacters(std::u16string_view text);

// The same of the metafile's text records read as the player draws them: bytes in the fonts the
// records are drawn in, and wide text that asks for layout (records of glyph indices or that ask
// for no language processing are drawn as they ask and are passed over).
PLATFORM_API std::u16string RightToLeftCharacters(HENHMETAFILE hemf);
PLATFORM_API std::u16string RightToLeftCharacters(HMETAFILE hmf);

// The right-to-left letters the platform's text output has handled as stored since the last call,
// each once, in the order met, and forgets them: what ExtTextOut and the calls made of it (TextOut,
// DrawText, the metafile players) drew or recorded on any device, and the glyph outlines given for
// characters (GetGlyphOutline but its metrics), however they reached it. A tool asks once after
// drawing and names them.
PLATFORM_API std::u16string TakeRightToLeftTextDrawn();

} // namespace gdi
