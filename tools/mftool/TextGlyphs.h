// What glyph text cannot draw in a Windows metafile: characters its fonts have no glyph for.
#pragma once

#include <win32/Gdi.h>

#include <string>

namespace mftool {

// The characters of the metafile's text records, read in their fonts' code pages, that those
// fonts have no glyph for (glyph text draws them as the font's empty box), each once, in order.
std::u16string CharactersWithoutGlyphs(HMETAFILE wmf);

} // namespace mftool
