// A logical font's fields in the order both metafile forms store them: five numbers (height,
// width, escapement, orientation, weight), then eight bytes from italic to pitch and family. The
// face follows in a form of each metafile's own.
#pragma once

#include <win32/GdiText.h>

#include <array>
#include <cstdint>
#include <span>

namespace gdi {

inline std::array<LONG, 5> LogFontNumbers(const LOGFONTA& font)
{
    return { font.lfHeight, font.lfWidth, font.lfEscapement, font.lfOrientation, font.lfWeight };
}

inline std::array<uint8_t, 8> LogFontBytes(const LOGFONTA& font)
{
    return { font.lfItalic, font.lfUnderline, font.lfStrikeOut, font.lfCharSet, font.lfOutPrecision,
        font.lfClipPrecision, font.lfQuality, font.lfPitchAndFamily };
}

// The font of stored fields (at least eight bytes), with no face yet.
template <class Number, class Byte>
LOGFONTA LogFontOfFields(const std::array<Number, 5>& numbers, std::span<const Byte> bytes)
{
    LOGFONTA font {};
    font.lfHeight = numbers[0];
    font.lfWidth = numbers[1];
    font.lfEscapement = numbers[2];
    font.lfOrientation = numbers[3];
    font.lfWeight = numbers[4];
    BYTE* fields[8] = { &font.lfItalic, &font.lfUnderline, &font.lfStrikeOut, &font.lfCharSet,
        &font.lfOutPrecision, &font.lfClipPrecision, &font.lfQuality, &font.lfPitchAndFamily };
    for (size_t i = 0; i < 8; ++i)
        *fields[i] = static_cast<BYTE>(bytes[i]);
    return font;
}

} // namespace gdi
