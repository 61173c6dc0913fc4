// Glyph-outline text drawn and measured, and one character's polygons: the engines behind the
// three exports, over arguments already checked.
#pragma once

#include <jvglyph32/jvglyph32.h>

#include "GlyphPolygons.h"

#include <optional>
#include <span>

namespace glyph {

// The mirroring and the mapping a call was given.
struct Placement {
    bool mirrorX = false;
    bool mirrorY = false;
    const SIZE* window = nullptr;
    const SIZE* viewport = nullptr;
};

// Draws `length` characters of `text` (the caller's whole buffer) at `at`.
bool DrawPolyText(HDC dc, POINT at, std::span<const BYTE> text, int length, const LOGFONTA& font,
    const DPolyTextOpt* options, int quality, const Placement& placement);

// The text's extent, signed by the mirroring; nullopt when the font cannot be made.
std::optional<SIZE> MeasurePolyText(
    HDC dc, std::span<const BYTE> text, int length, const LOGFONTA& font, const Placement& placement);

// The polygons of the first character of `text` (one or two bytes: a lead byte of the font's page
// takes the second) with its cell at `at`; nullopt for a space and a character without polygons.
std::optional<GlyphPolygons> CharacterPolygons(HDC dc, POINT at, std::span<const BYTE> text,
    const LOGFONTA& font, int quality, const Placement& placement, bool rawCurves);

} // namespace glyph
