// Shared test fixture: a memory DC over a top-down 32-bit DIB section whose pixels the tests read.
#pragma once

#include <testkit/PixelCanvas.h>
#include <win32/Gdi.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

class MemoryDCTest : public testing::Test {
protected:
    static constexpr int kSize = 32;

    void SetUp() override
    {
        m_canvas.emplace(kSize, kSize, 0x808080);
        ASSERT_TRUE(m_canvas->dc());
        m_dc = m_canvas->dc();
        m_bitmap = m_canvas->Bitmap();
        m_bits = m_canvas->Data();
    }

    // Surface pixel 0x00RRGGBB at (x, y).
    uint32_t Px(int x, int y) const { return m_canvas->Pixel(x, y); }
    void Clear(uint32_t pixel) { m_canvas->Clear(pixel); }
    // Counts pixels of one value inside a rectangle.
    int Count(uint32_t pixel, RECT rc = { 0, 0, kSize, kSize }) const
    {
        int n = 0;
        for (int y = rc.top; y < rc.bottom; ++y)
            for (int x = rc.left; x < rc.right; ++x)
                n += Px(x, y) == pixel;
        return n;
    }

    std::optional<testkit::PixelCanvas> m_canvas;
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    uint32_t* m_bits = nullptr;
};
