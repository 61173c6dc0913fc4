// Shared set-up of the glyph text tests: a memory DC over a white 32-bit top-down DIB whose
// pixels the tests read, the ink's bounds, and the fonts the tests draw with.
#pragma once

#include <jvglyph32/jvglyph32.h>

#include <pravane/gdi/Guards.h>
#include <testkit/PixelCanvas.h>
#include <pravane/user/Guards.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>

// A white width × height pixel canvas where ink is any pixel that is not white.
class GlyphDC : public testkit::PixelCanvas {
public:
    GlyphDC(int width, int height)
        : PixelCanvas(width, height)
    {
    }

    bool Ink(int x, int y) const { return Pixel(x, y) != 0xFFFFFF; }
    int InkCount() const
    {
        const std::vector<uint32_t> pixels = Pixels();
        return static_cast<int>(
            std::count_if(pixels.begin(), pixels.end(), [](uint32_t p) { return p != 0xFFFFFF; }));
    }
    // The smallest rectangle holding every pixel that is not white; nullopt when all are.
    std::optional<RECT> InkBounds() const
    {
        const RECT box = InkBox();
        if (box.left == box.right)
            return std::nullopt;
        return box;
    }
};

inline LOGFONTA TestFont(int height, const char* face = "Arial")
{
    LOGFONTA font {};
    font.lfHeight = height;
    font.lfCharSet = ANSI_CHARSET;
    std::strncpy(font.lfFaceName, face, LF_FACESIZE - 1);
    return font;
}

// Black glyphs, no outline, no box, left and top alignment.
inline DPolyTextOpt BlackText(UINT align = TA_LEFT | TA_TOP)
{
    return { 0, static_cast<COLORREF>(-1), RGB(0, 0, 0), static_cast<COLORREF>(-1), align };
}
