// Scale preparation, the screen font's metrics and the process-wide cache that keeps both.
#include "GlyphScale.h"

#include <pravane/gdi/Guards.h>
#include <pravane/gdi/Rects.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace glyph {
namespace {

struct ScaleKey {
    int technology = 0;
    Extents extents;
    LOGFONTA font {};
};

// The last preparation: one per process, as the functions run on one thread.
struct ScaleCache {
    std::optional<ScaleKey> key;
    GlyphScale scale;
};

ScaleCache& TheCache()
{
    static ScaleCache cache;
    return cache;
}

bool SameFont(const LOGFONTA& a, const LOGFONTA& b)
{
    // The fields before the face byte for byte; the faces as whole strings, so that a face that
    // is the start of another is a different font.
    return std::memcmp(&a, &b, offsetof(LOGFONTA, lfFaceName)) == 0
        && std::strncmp(a.lfFaceName, b.lfFaceName, LF_FACESIZE) == 0;
}

bool SameKey(const ScaleKey& a, const ScaleKey& b)
{
    return a.technology == b.technology && a.extents.window.cx == b.extents.window.cx
        && a.extents.window.cy == b.extents.window.cy && a.extents.viewport.cx == b.extents.viewport.cx
        && a.extents.viewport.cy == b.extents.viewport.cy && SameFont(a.font, b.font);
}

int RoundedRatio(int numerator, int denominator)
{
    return denominator ? static_cast<int>(std::lround(static_cast<double>(numerator) / denominator)) : 0;
}

bool HasOutlineMetrics(HDC screen, const LOGFONTA& font, int height, int width)
{
    LOGFONTA sized = font;
    sized.lfHeight = height;
    sized.lfWidth = width;
    gdi::GdiObject<HFONT> made(CreateFontIndirectA(&sized));
    if (!made)
        return false;
    gdi::ScopedSelect selected(screen, made);
    return GetOutlineTextMetricsA(screen, 0, nullptr) != 0;
}

// Steps 3 and 4 for a target DC: the screen font's size and the logical units per pixel.
void SizeForTarget(
    HDC target, HDC screen, int technology, const LOGFONTA& font, const Extents& e, GlyphScale& s)
{
    s.pixelsPerMm = std::min(RoundedRatio(GetDeviceCaps(screen, HORZRES), GetDeviceCaps(screen, HORZSIZE)),
        RoundedRatio(GetDeviceCaps(screen, VERTRES), GetDeviceCaps(screen, VERTSIZE)));
    if (s.pixelsPerMm <= 0)
        s.pixelsPerMm = 1;
    if (technology == DT_RASPRINTER || technology == DT_PLOTTER) {
        const int screenX = GetDeviceCaps(screen, ASPECTX), screenY = GetDeviceCaps(screen, ASPECTY);
        const int targetX = GetDeviceCaps(target, ASPECTX), targetY = GetDeviceCaps(target, ASPECTY);
        if (screenY && targetX)
            s.scaleX = static_cast<double>(screenX) / screenY * targetY / targetX;
        return;
    }
    const int windowX = std::abs(e.window.cx), windowY = std::abs(e.window.cy);
    const int viewportX = std::abs(e.viewport.cx), viewportY = std::abs(e.viewport.cy);
    if (viewportY < windowY)
        s.unitsPerPixelY = RoundedRatio(windowY, viewportY);
    if (viewportX < windowX)
        s.unitsPerPixelX = RoundedRatio(windowX, viewportX);
    s.screenHeight = MulDiv(font.lfHeight, viewportY, windowY);
    s.screenWidth = MulDiv(font.lfWidth, viewportX, windowX);
    if (s.screenHeight == 0)
        s.screenHeight = 1;
    // A tiny size may be one the font has no outline at; take it larger until it has one.
    if (std::abs(s.screenHeight) < 40) {
        while (std::abs(s.screenHeight) < 1000
            && !HasOutlineMetrics(screen, font, s.screenHeight, s.screenWidth)) {
            s.screenHeight *= 2;
            s.screenWidth *= 2;
        }
    }
    if (std::abs(s.screenHeight) > 1000) {
        s.screenWidth = static_cast<int>(static_cast<double>(font.lfWidth) * -1000 / font.lfHeight);
        s.screenHeight = -1000;
    }
}

GlyphScale Prepare(HDC target, HDC screen, int technology, const LOGFONTA& font, const Extents& e)
{
    GlyphScale s;
    if (target)
        SizeForTarget(target, screen, technology, font, e, s);
    s.scaleY = std::fabs(static_cast<double>(font.lfHeight) / s.screenHeight);
    if (s.screenWidth != 0)
        s.scaleX *= std::fabs(static_cast<double>(font.lfWidth) / s.screenWidth);
    else if (e.viewport.cx != 0 && e.window.cy != 0)
        s.scaleX *= s.scaleY
            * std::fabs(static_cast<double>(e.window.cx) / e.viewport.cx * e.viewport.cy / e.window.cy);
    else
        s.scaleX = s.scaleY;
    return s;
}

} // namespace

LOGFONTA KeyFont(const LOGFONTA& font)
{
    LOGFONTA key = font;
    key.lfEscapement = 0;
    key.lfUnderline = 0;
    key.lfStrikeOut = 0;
    return key;
}

GlyphScale PrepareScale(
    HDC target, HDC screen, const LOGFONTA& font, const SIZE* window, const SIZE* viewport, Extents& extents)
{
    ScaleCache& cache = TheCache();
    ScaleKey key { target ? GetDeviceCaps(target, TECHNOLOGY) : 0,
        cache.key ? cache.key->extents : Extents {}, KeyFont(font) };
    if (UsableExtent(window))
        key.extents.window = *window;
    if (UsableExtent(viewport))
        key.extents.viewport = *viewport;
    if (target && key.technology != DT_METAFILE) {
        GetWindowExtEx(target, &key.extents.window);
        GetViewportExtEx(target, &key.extents.viewport);
    }
    extents = key.extents;
    if (cache.key && SameKey(*cache.key, key))
        return cache.scale;
    cache.scale = Prepare(target, screen, key.technology, key.font, key.extents);
    cache.key = key;
    return cache.scale;
}

void EnsureMetrics(HDC screen, const LOGFONTA& font, GlyphScale& scale)
{
    if (scale.metrics.valid || font.lfHeight == 0)
        return;
    OUTLINETEXTMETRICA otm {};
    otm.otmSize = sizeof otm;
    if (!GetOutlineTextMetricsA(screen, sizeof otm, &otm))
        return;
    const TEXTMETRICA& tm = otm.otmTextMetrics;
    FontMetrics m;
    m.cellHeight = font.lfHeight > 0
        ? font.lfHeight
        : MulDiv(-font.lfHeight, tm.tmHeight, tm.tmHeight - tm.tmInternalLeading);
    m.ascent = MulDiv(tm.tmAscent, m.cellHeight, tm.tmHeight);
    m.tmAscent = tm.tmAscent;
    m.glyphBox = { gdi::Width(otm.otmrcFontBox), std::abs(otm.otmrcFontBox.top - otm.otmrcFontBox.bottom) };
    m.logicalBox = { static_cast<LONG>(m.glyphBox.cx * scale.scaleX),
        static_cast<LONG>(m.glyphBox.cy * scale.scaleY) };
    INT spaceWidth = 0;
    GetCharWidthA(screen, ' ', ' ', &spaceWidth);
    m.spaceAdvance = MulDiv(m.logicalBox.cx, spaceWidth, m.glyphBox.cx);
    m.valid = m.logicalBox.cx != 0 && m.logicalBox.cy != 0 && m.glyphBox.cx != 0 && m.glyphBox.cy != 0;
    scale.metrics = m;
    TheCache().scale.metrics = m;
}

void ApplyMirroring(GlyphScale& scale, bool mirrorX, bool mirrorY)
{
    FontMetrics& m = scale.metrics;
    if (mirrorX) {
        m.logicalBox.cx = -m.logicalBox.cx;
        m.spaceAdvance = -m.spaceAdvance;
        scale.unitsPerPixelX = -scale.unitsPerPixelX;
    }
    if (mirrorY) {
        m.logicalBox.cy = -m.logicalBox.cy;
        m.cellHeight = -m.cellHeight;
        scale.unitsPerPixelY = -scale.unitsPerPixelY;
    }
}

} // namespace glyph
