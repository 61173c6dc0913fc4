// The recolouring of a warped replay: the options as given and the filters that pens, brushes,
// text and palettes go through.
#pragma once

#include <metagfx32/Metafiles.h>

namespace metagfx {

// The colour that means "nothing": a pen or brush that draws nothing, no text background.
constexpr COLORREF kNoColor = static_cast<COLORREF>(-1);

struct ReplayOptions {
    DWORD flags = 0;
    int penWidth = 0;
    COLORREF pen = 0;
    COLORREF fill = 0;
    DWORD hlsShift = 0;

    bool Has(DWORD flag) const { return (flags & flag) != 0; }
    // The options record, with DMF_OUTLINE added when asked; all zero without a record.
    static ReplayOptions From(const DrawMetafileOptions* options, bool outline);

    // Pen colours: the fixed pen, then the HLS shift and gray; black for mono and outline.
    COLORREF PenColor(COLORREF color) const;
    // Brush, fill, text and background colours: the fixed fill, then the HLS shift and gray;
    // nothing for outline, white for mono.
    COLORREF BrushColor(COLORREF color) const;
    // Palette entries: the HLS shift, then gray.
    COLORREF PaletteColor(COLORREF color) const;
};

} // namespace metagfx
