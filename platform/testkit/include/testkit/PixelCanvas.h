// A memory DC over a top-down 32-bit DIB section whose pixels tests read and set: the surface
// drawing tests draw on and compare.
#pragma once

#include <pravane/gdi/Guards.h>
#include <win32/Gdi.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

namespace testkit {

class PixelCanvas {
public:
    PixelCanvas(int width, int height, uint32_t fill = 0xFFFFFF)
        : m_width(width)
        , m_height(height)
    {
        BITMAPINFO bmi {};
        bmi.bmiHeader = { sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0 };
        void* bits = nullptr;
        m_bitmap.Reset(CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0));
        m_pixels = static_cast<uint32_t*>(bits);
        m_select.emplace(m_dc.Get(), m_bitmap.Get());
        if (m_pixels)
            Clear(fill);
    }
    PixelCanvas(const PixelCanvas&) = delete;
    PixelCanvas& operator=(const PixelCanvas&) = delete;

    // Null when the DIB section could not be made.
    HDC dc() const { return m_pixels ? m_dc.Get() : nullptr; }
    HBITMAP Bitmap() const { return m_bitmap.Get(); }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // The pixels as stored, row by row from the top, for tests that set them.
    uint32_t* Data() const { return m_pixels; }
    // 0x00RRGGBB at (x, y).
    uint32_t Pixel(int x, int y) const { return m_pixels[y * m_width + x] & 0xFFFFFF; }
    // Every pixel as 0x00RRGGBB, row by row from the top.
    std::vector<uint32_t> Pixels() const
    {
        std::vector<uint32_t> out(m_pixels, m_pixels + m_width * m_height);
        for (uint32_t& pixel : out)
            pixel &= 0xFFFFFF;
        return out;
    }
    void Clear(uint32_t color = 0xFFFFFF) { std::fill(m_pixels, m_pixels + m_width * m_height, color); }
    // The box of the pixels that differ from `background`; empty when none do.
    RECT InkBox(uint32_t background = 0xFFFFFF) const
    {
        RECT box { m_width, m_height, 0, 0 };
        for (int y = 0; y < m_height; ++y) {
            for (int x = 0; x < m_width; ++x) {
                if (Pixel(x, y) != background) {
                    box.left = std::min<LONG>(box.left, x);
                    box.top = std::min<LONG>(box.top, y);
                    box.right = std::max<LONG>(box.right, x + 1);
                    box.bottom = std::max<LONG>(box.bottom, y + 1);
                }
            }
        }
        return box.left < box.right ? box : RECT { 0, 0, 0, 0 };
    }

private:
    int m_width;
    int m_height;
    // Ended in reverse order: the bitmap is deselected, then the bitmap and the DC deleted.
    gdi::GdiObject<HDC> m_dc { CreateCompatibleDC(nullptr) };
    gdi::GdiObject<HBITMAP> m_bitmap;
    std::optional<gdi::ScopedSelect> m_select;
    uint32_t* m_pixels = nullptr;
};

} // namespace testkit
