// Shared test fixture: a memory DC over a top-down 32-bit DIB section whose pixels the tests read.
#pragma once

#include <pravane/gdi/Guards.h>
#include <win32/Gdi.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

class MemoryDCTest : public testing::Test {
protected:
    static constexpr int kSize = 32;

    void SetUp() override
    {
        BITMAPINFO bmi {};
        bmi.bmiHeader = { sizeof(BITMAPINFOHEADER), kSize, -kSize, 1, 32, BI_RGB, 0, 0, 0, 0, 0 };
        m_bitmapOwner.Reset(
            CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, reinterpret_cast<void**>(&m_bits), nullptr, 0));
        ASSERT_TRUE(m_bitmapOwner);
        m_bitmap = m_bitmapOwner.Get();
        m_dcOwner.Reset(CreateCompatibleDC(nullptr));
        ASSERT_TRUE(m_dcOwner);
        m_dc = m_dcOwner.Get();
        m_selectBitmap.emplace(m_dc, m_bitmap);
        Clear(0x808080);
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

    // Ended in reverse order: the bitmap is deselected, then the DC and the bitmap deleted.
    gdi::GdiObject<HBITMAP> m_bitmapOwner;
    gdi::GdiObject<HDC> m_dcOwner;
    std::optional<gdi::ScopedSelect> m_selectBitmap;
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    uint32_t* m_bits = nullptr;
};
