// Shared test fixture: a memory DC over a top-down 32-bit DIB section whose pixels the tests read.
#pragma once

#include <win32/Gdi.h>

#include <gtest/gtest.h>

#include <cstdint>

class MemoryDCTest : public testing::Test {
protected:
    static constexpr int kSize = 32;

    void SetUp() override
    {
        BITMAPINFO bmi {};
        bmi.bmiHeader = { sizeof(BITMAPINFOHEADER), kSize, -kSize, 1, 32, BI_RGB, 0, 0, 0, 0, 0 };
        m_bitmap
            = CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, reinterpret_cast<void**>(&m_bits), nullptr, 0);
        ASSERT_NE(m_bitmap, nullptr);
        m_dc = CreateCompatibleDC(nullptr);
        ASSERT_NE(m_dc, nullptr);
        m_oldBitmap = SelectObject(m_dc, m_bitmap);
        Clear(0x808080);
    }

    void TearDown() override
    {
        SelectObject(m_dc, m_oldBitmap);
        DeleteDC(m_dc);
        DeleteObject(m_bitmap);
    }

    // Surface pixel 0x00RRGGBB at (x, y).
    uint32_t Px(int x, int y) const { return m_bits[y * kSize + x] & 0xFFFFFF; }
    void Clear(uint32_t pixel)
    {
        for (int i = 0; i < kSize * kSize; ++i)
            m_bits[i] = pixel;
    }
    // Counts pixels of one value inside a rectangle.
    int Count(uint32_t pixel, RECT rc = { 0, 0, kSize, kSize }) const
    {
        int n = 0;
        for (int y = rc.top; y < rc.bottom; ++y)
            for (int x = rc.left; x < rc.right; ++x)
                n += Px(x, y) == pixel;
        return n;
    }

    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_oldBitmap = nullptr;
    uint32_t* m_bits = nullptr;
};
