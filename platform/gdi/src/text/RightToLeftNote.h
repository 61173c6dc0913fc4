// The platform's note of right-to-left letters its text output handled in the order stored, taken
// where every text call passes (ExtTextOut and the calls made of it, glyph outlines), so that a
// tool asks once after drawing (gdi::TakeRightToLeftTextDrawn) whatever drew them. A side note:
// what the text calls draw and return does not change.
#pragma once

#include "DeviceContext.h"
#include "TextString.h"

#include <string_view>

namespace gdi {

// Notes the right-to-left letters among `chars`, characters drawn as they stand.
void NoteDrawnAsStored(std::u16string_view chars);
// Notes those of a text call's string as the DC's font reads it (bytes through its page, none of a
// symbol face); glyph indices and text that asks for no language processing are drawn as asked.
void NoteDrawnAsStored(DeviceContext& dc, const TextString& text, UINT options);

} // namespace gdi
