// What each call of the glyph functions holds while it runs: a screen DC of its own, the
// prepared scale and the screen font selected into that DC, all given back at its end.
#pragma once

#include "GlyphPolygons.h"
#include "GlyphScale.h"

#include <pravane/gdi/Guards.h>
#include <pravane/user/Guards.h>

namespace glyph {

// The quality argument as the converter takes it: 15 as it is; else 1 to 3 device pixels, or,
// with bit 2 set, 1 to 3 millimetres in screen pixels.
int ToleranceFromQuality(int quality, int pixelsPerMm);

class GlyphSession {
public:
    // Prepares the scale for the font on the target (null for none), makes the screen font and
    // computes its metrics.
    GlyphSession(HDC target, const LOGFONTA& font, const SIZE* window, const SIZE* viewport);
    GlyphSession(const GlyphSession&) = delete;
    GlyphSession& operator=(const GlyphSession&) = delete;

    // Whether the screen font was made and its metrics are valid.
    bool Ready() const { return m_font && m_scale.metrics.valid; }
    bool HasFont() const { return static_cast<bool>(m_font); }
    HDC Screen() const { return m_screen.Get(); }
    // The scale of this call; mirroring changes this copy, never the cache.
    GlyphScale& Scale() { return m_scale; }
    // The window and viewport extents in use.
    const Extents& InUse() const { return m_extents; }
    // How a converter of this call measures its segments.
    StepRule Steps(HDC target, const SIZE* window, const SIZE* viewport, int tolerance) const;

private:
    user::WindowDC m_screen;
    Extents m_extents;
    GlyphScale m_scale;
    gdi::GdiObject<HFONT> m_font;
    gdi::ScopedSelect m_selected;
};

} // namespace glyph
