// Shared set-up of the glyph text tests: a memory DC over a white 32-bit top-down DIB whose
// pixels the tests read, the ink's bounds, and the fonts the tests draw with.
#pragma once

#include <jvglyph32/jvglyph32.h>

#include <pravane/gdi/Guards.h>
#include <pravane/user/Guards.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>

class GlyphDC {
public:
    GlyphDC(int width, int height)
        : m_dc(CreateCompatibleDC(nullptr))
        , m_width(width)
        , m_height(height)
    {
        BITMAPINFO bmi {};
        bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bmi.bmiHeader.biWidth = width;
        bmi.bmiHeader.biHeight = -height;
        bmi.bmiHeader.biPlanes = 1;
        bmi.bmiHeader.biBitCount = 32;
        bmi.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        m_bitmap.Reset(CreateDIBSection(m_dc.Get(), &bmi, DIB_RGB_COLORS, &bits, nullptr, 0));
        m_pixels = static_cast<uint32_t*>(bits);
        m_selected.emplace(m_dc.Get(), m_bitmap);
        Clear();
    }
    GlyphDC(const GlyphDC&) = delete;
    GlyphDC& operator=(const GlyphDC&) = delete;

    HDC dc() const { return m_dc.Get(); }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // 0x00RRGGBB
    uint32_t Pixel(int x, int y) const { return m_pixels[y * m_width + x] & 0xFFFFFF; }
    bool Ink(int x, int y) const { return Pixel(x, y) != 0xFFFFFF; }
    void Clear() { std::fill(m_pixels, m_pixels + m_width * m_height, 0xFFFFFFu); }
    int InkCount() const
    {
        int n = 0;
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x)
                n += Ink(x, y);
        return n;
    }
    // The smallest rectangle holding every pixel that is not white; nullopt when all are.
    std::optional<RECT> InkBounds() const
    {
        std::optional<RECT> box;
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x)
                if (Ink(x, y)) {
                    if (!box)
                        box = RECT { x, y, x + 1, y + 1 };
                    box->left = std::min<LONG>(box->left, x);
                    box->top = std::min<LONG>(box->top, y);
                    box->right = std::max<LONG>(box->right, x + 1);
                    box->bottom = std::max<LONG>(box->bottom, y + 1);
                }
        return box;
    }

private:
    gdi::GdiObject<HDC> m_dc;
    gdi::GdiObject<HBITMAP> m_bitmap;
    std::optional<gdi::ScopedSelect> m_selected;
    uint32_t* m_pixels = nullptr;
    int m_width, m_height;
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
