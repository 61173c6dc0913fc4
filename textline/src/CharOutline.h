// Characters of a text line as outline records in outline units: the font box of the outline
// text metrics scaled to 10000 x 10000, x to the right and y down from the top of the box.
#pragma once

#include "OutlineRecord.h"

#include <classlib/String.h>
#include <pravane/gdi/Guards.h>
#include <pravane/user/Guards.h>
#include <win32/GdiText.h>
#include <win32/WinTypes.h>

#include <optional>
#include <span>

namespace textline {

// One font realised on the screen for a run of characters: the line's font at height -1000 and
// width 0, which stay in the line's LOGFONT as the outlines are made from it.
class CharOutliner {
public:
    explicit CharOutliner(LOGFONTA& lf);
    CharOutliner(const CharOutliner&) = delete;
    CharOutliner& operator=(const CharOutliner&) = delete;

    // The outline of a character (a byte, or lead byte * 256 + trail byte), or nothing for a
    // space, a character the font lacks, or a failure.
    std::optional<OutlineData> Outline(UINT code) const;

private:
    // Declared in the order they are made, so the font is deselected before it is deleted and
    // deleted before the screen DC goes back.
    user::WindowDC m_screen;
    gdi::GdiObject<HFONT> m_font;
    std::optional<gdi::ScopedSelect> m_select;
    RECT m_fontBox {};
    bool m_ready = false;
};

// A native outline (polygon headers and curve records) in outline units: the font box scaled to
// 10000 x 10000 with y down, x from the glyph's origin plus 50. The header's metrics stay 0.
// Nothing when the records run past their bytes or the box is empty.
std::optional<OutlineData> ConvertNativeOutline(
    std::span<const std::byte> native, const RECT& fontBox, LONG originX);

// The character code at byte `at` of the text (a double-byte character whole) and its length.
UINT CharCodeAt(const CString& text, int at, int& length);

// GetCharOutline: a new record of the character in its own block, or null.
HGLOBAL GetCharOutline(UINT code, LOGFONTA* lf);

} // namespace textline
