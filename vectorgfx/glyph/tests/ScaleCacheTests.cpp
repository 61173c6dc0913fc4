// The glyph scale: the screen font's size for a font and a mapping, and the cache that keeps it
// and its metrics while the mapping and the font stay the same.
#include "GlyphScale.h"
#include "GlyphTestDC.h"

#include <cstring>

namespace {

// Prepares the scale as a call does, computing the metrics into the cache.
glyph::GlyphScale Prepare(HDC target, const LOGFONTA& font, const SIZE* window = nullptr)
{
    // The declaration order matters: the guards are destroyed in reverse, so the font is
    // deselected before it is deleted, and the DC goes last.
    user::WindowDC screen(nullptr);
    glyph::Extents extents;
    glyph::GlyphScale scale = glyph::PrepareScale(target, screen.Get(), font, window, nullptr, extents);
    // The font is built from the key form of the request with the size the scale worked out, and
    // is selected before EnsureMetrics gets the DC.
    LOGFONTA screenFont = glyph::KeyFont(font);
    screenFont.lfHeight = scale.screenHeight;
    screenFont.lfWidth = scale.screenWidth;
    gdi::GdiObject<HFONT> made(CreateFontIndirectA(&screenFont));
    gdi::ScopedSelect selected(screen.Get(), made);
    // Has to be read before EnsureMetrics: true here means that the metrics came from the cache
    // and were not computed by this call.
    const bool cached = scale.metrics.valid;
    glyph::EnsureMetrics(screen.Get(), font, scale);
    scale.metrics.valid = cached; // what the preparation found, for the tests to read
    return scale;
}

TEST(GlyphScale, ScreenFontSizeForTheMapping)
{
    GlyphDC target(8, 8);
    // In each row scaleY is the requested height over the screen font's, signs aside. Height -60
    // at two units a pixel gives 30 pixels, width 10 / 2 = 5 and scale 60 / 30 = 2. Height -3000
    // is held at 1000, so the scale is 3 and the width 600 / 3 = 200. Height -1 at ten units a
    // pixel would round to 0 and becomes 1.
    struct {
        const char* name;
        int height, width;
        SIZE window, viewport;
        int screenHeight, screenWidth, unitsPerPixelY;
        double scaleY;
    } cases[] = {
        { "one to one", -30, 0, { 1, 1 }, { 1, 1 }, -30, 0, 1, 1.0 },
        { "two units a pixel", -60, 10, { 2, 2 }, { 1, 1 }, -30, 5, 2, 2.0 },
        { "above 1000 pixels: taken at 1000, width in proportion", -3000, 600, { 1, 1 }, { 1, 1 }, -1000, 200,
            1, 3.0 },
        { "height 0 of a tiny mapping becomes 1", -1, 0, { 10, 10 }, { 1, 1 }, 1, 0, 10, 1.0 },
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.name);
        // The mode comes first because GDI ignores extents set while the DC is in MM_TEXT.
        SetMapMode(target.dc(), MM_ANISOTROPIC);
        SetWindowExtEx(target.dc(), t.window.cx, t.window.cy, nullptr);
        SetViewportExtEx(target.dc(), t.viewport.cx, t.viewport.cy, nullptr);
        LOGFONTA font = TestFont(t.height);
        font.lfWidth = t.width;
        const glyph::GlyphScale s = Prepare(target.dc(), font);
        EXPECT_EQ(s.screenHeight, t.screenHeight);
        EXPECT_EQ(s.screenWidth, t.screenWidth);
        EXPECT_EQ(s.unitsPerPixelY, t.unitsPerPixelY);
        EXPECT_DOUBLE_EQ(s.scaleY, t.scaleY);
    }
}

TEST(GlyphScale, CacheKeepsTheScaleWhileTheKeyStaysTheSame)
{
    GlyphDC target(8, 8);
    const LOGFONTA base = TestFont(-24, "Liberation Sans");
    Prepare(target.dc(), base);
    // A case changes either the font or the DC's mapping. "Liberation" is the start of "Liberation
    // Sans", so a comparison that stopped at the end of the shorter name would wrongly find the
    // cached entry.
    struct {
        const char* name;
        void (*change)(LOGFONTA&, HDC);
        bool reused;
    } cases[] = {
        { "the same font", [](LOGFONTA&, HDC) {}, true },
        { "escapement, underline and strike-out are no part of the key",
            [](LOGFONTA& f, HDC) {
                f.lfEscapement = 900;
                f.lfUnderline = TRUE;
                f.lfStrikeOut = TRUE;
            },
            true },
        { "a face that is the start of the cached one",
            [](LOGFONTA& f, HDC) { std::strcpy(f.lfFaceName, "Liberation"); }, false },
        { "another weight", [](LOGFONTA& f, HDC) { f.lfWeight = FW_BOLD; }, false },
        { "another mapping",
            [](LOGFONTA&, HDC dc) {
                // Without this mode the extent below would be ignored and the mapping would stay
                // as it was.
                SetMapMode(dc, MM_ANISOTROPIC);
                SetWindowExtEx(dc, 3, 3, nullptr);
            },
            false },
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.name);
        // Undoes a mapping left by an earlier case, so the cases do not depend on their order. The
        // cache is then filled again for the same reason.
        SetMapMode(target.dc(), MM_TEXT);
        Prepare(target.dc(), base); // the cache holds the base font with its metrics
        LOGFONTA font = base;
        t.change(font, target.dc());
        // `valid` is what Prepare found before computing, so it tells a reused entry from a fresh
        // one.
        EXPECT_EQ(Prepare(target.dc(), font).metrics.valid, t.reused);
    }
}

} // namespace
