// The three exports: arguments checked and converted once, and no exception let through.
#include <jvglyph32/jvglyph32.h>

#include "PolyBuffer.h"
#include "PolyText.h"

#include <pravane/kernel/ExportBoundary.h>

#include <algorithm>

namespace {

std::span<const BYTE> Bytes(LPCSTR text, int length)
{
    return { reinterpret_cast<const BYTE*>(text), static_cast<size_t>(std::max(length, 0)) };
}

} // namespace

JVGLYPH32_API BOOL PolyTextOutA(HDC dc, int x, int y, LPCSTR text, int length, LOGFONTA* font,
    DPolyTextOpt* options, int quality, BOOL mirrorX, BOOL mirrorY, SIZE* windowExt, SIZE* viewportExt)
{
    return kernel::ExportBoundary(FALSE, [&]() -> BOOL {
        if (!dc || !text || !font)
            return FALSE;
        if (length <= 0 || font->lfHeight == 0)
            return TRUE;
        return glyph::DrawPolyText(dc, { x, y }, Bytes(text, length), length, *font, options, quality,
                   { mirrorX != FALSE, mirrorY != FALSE, windowExt, viewportExt })
            ? TRUE
            : FALSE;
    });
}

JVGLYPH32_API BOOL GetPolyTextExtentPoint32(HDC dc, LPCSTR text, int length, SIZE* size, LOGFONTA* font,
    BOOL mirrorX, BOOL mirrorY, SIZE* windowExt, SIZE* viewportExt)
{
    return kernel::ExportBoundary(FALSE, [&]() -> BOOL {
        if (!text || !font || !size)
            return FALSE;
        *size = {};
        if (length <= 0 || font->lfHeight == 0)
            return TRUE;
        const std::optional<SIZE> extent = glyph::MeasurePolyText(dc, Bytes(text, length), length, *font,
            { mirrorX != FALSE, mirrorY != FALSE, windowExt, viewportExt });
        if (!extent)
            return FALSE;
        *size = *extent;
        return extent->cx != 0 && extent->cy != 0;
    });
}

JVGLYPH32_API HGLOBAL GetPolyChar(HDC dc, int x, int y, LPCSTR text, LOGFONTA* font, int quality,
    BOOL mirrorX, BOOL mirrorY, SIZE* windowExt, SIZE* viewportExt, BOOL rawCurves)
{
    return kernel::ExportBoundary(static_cast<HGLOBAL>(nullptr), [&]() -> HGLOBAL {
        if (!text || !font)
            return nullptr;
        if (static_cast<BYTE>(text[0]) <= ' ')
            return nullptr;
        // The text ends at its terminator: a lead byte before it names no character.
        const std::span<const BYTE> first = Bytes(text, text[1] == '\0' ? 1 : 2);
        const std::optional<glyph::GlyphPolygons> polygons
            = glyph::CharacterPolygons(dc, { x, y }, first, *font, quality,
                { mirrorX != FALSE, mirrorY != FALSE, windowExt, viewportExt }, rawCurves != FALSE);
        return polygons ? glyph::MakePolyBuffer(*polygons) : nullptr;
    });
}
