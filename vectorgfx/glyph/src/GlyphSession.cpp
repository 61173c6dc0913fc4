// The per-call screen DC, scale and screen font.
#include "GlyphSession.h"

#include <algorithm>

namespace glyph {
namespace {

gdi::GdiObject<HFONT> ScreenFont(const LOGFONTA& font, const GlyphScale& scale)
{
    LOGFONTA screenFont = KeyFont(font);
    screenFont.lfHeight = scale.screenHeight;
    screenFont.lfWidth = scale.screenWidth;
    return gdi::GdiObject<HFONT>(CreateFontIndirectA(&screenFont));
}

} // namespace

int ToleranceFromQuality(int quality, int pixelsPerMm)
{
    if (quality == 15)
        return quality;
    if (quality & 4)
        return (std::clamp(quality, 5, 7) & 3) * pixelsPerMm;
    return std::clamp(quality, 1, 3);
}

GlyphSession::GlyphSession(HDC target, const LOGFONTA& font, const SIZE* window, const SIZE* viewport)
    : m_screen(nullptr)
    , m_scale(PrepareScale(target, m_screen.Get(), font, window, viewport, m_extents))
    , m_font(ScreenFont(font, m_scale))
    , m_selected(m_screen.Get(), m_font.Get())
{
    if (m_font)
        EnsureMetrics(m_screen.Get(), font, m_scale);
}

StepRule GlyphSession::Steps(HDC target, const SIZE* window, const SIZE* viewport, int tolerance) const
{
    StepRule rule;
    rule.quality = tolerance;
    const bool metafile = IsMetafileDC(target);
    if (target && !metafile)
        rule.mappingDC = target;
    else if (UsableExtent(window))
        rule.scaleBy = Extents { *window, UsableExtent(viewport) ? *viewport : m_extents.viewport };
    rule.coarse = (metafile && tolerance == 15)
        || (!rule.mappingDC && !UsableExtent(window) && !UsableExtent(viewport));
    return rule;
}

} // namespace glyph
