// Metafiles drawn into packed DIBs (sizes, depths, the colour count written, the band of an
// aspect) and packed DIBs printed mirrored as their destination asks.
#include "MetafileTestBytes.h"

#include <metagfx32/Metafiles.h>

#include <dib/BmpFile.h>
#include <dib/Dib.h>
#include <pravane/gdi/Guards.h>
#include <pravane/kernel/Guards.h>

#include <gtest/gtest.h>

namespace {

// The colour index of pixel (x, y), y counted from the top, of a bottom-up packed DIB.
unsigned IndexAt(const BITMAPINFOHEADER* header, int x, int y)
{
    const size_t table = header->biClrUsed ? header->biClrUsed : size_t(1) << header->biBitCount;
    const auto* bits = reinterpret_cast<const uint8_t*>(header) + header->biSize + 4 * table;
    const size_t stride = ((size_t(header->biWidth) * header->biBitCount + 31) / 32) * 4;
    const uint8_t* row = bits + stride * size_t(header->biHeight - 1 - y);
    const size_t bit = size_t(x) * header->biBitCount;
    return (row[bit / 8] >> (8 - header->biBitCount - bit % 8)) & ((1u << header->biBitCount) - 1);
}

TEST(MetafileBitmaps, SizesDepthsAndTheAspectBand)
{
    const HMETAFILE wmf = metatest::WmfOf(metatest::WmfBytes(metatest::FilledWindow()));
    ASSERT_NE(wmf, nullptr);
    struct Case {
        const char* what;
        double aspect;
        int width, height;
        BOOL mono;
        RECT band; // the black part
    };
    const Case cases[] = {
        { "4-bit, no aspect", 0, 40, 30, FALSE, { 0, 0, 40, 30 } },
        { "1-bit, wide aspect: a band 50 high, centred", 2.0, 100, 100, TRUE, { 0, 25, 100, 75 } },
        { "4-bit, tall aspect: a band 25 wide, centred", 0.5, 50, 50, FALSE, { 12, 0, 36, 50 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const kernel::GlobalMemory dib(DIBFromMF(wmf, c.aspect, c.width, c.height, c.mono));
        ASSERT_TRUE(dib);
        const kernel::GlobalLockGuard lock(dib.Get());
        const auto* header = lock.As<BITMAPINFOHEADER>();
        EXPECT_EQ(header->biWidth, c.width);
        EXPECT_EQ(header->biHeight, c.height);
        EXPECT_EQ(header->biBitCount, c.mono ? 1 : 4);
        EXPECT_EQ(header->biClrUsed, 0u); // the table holds 2^bits entries, as readers take it
        EXPECT_EQ(dib::PackedDibSize({ static_cast<const std::byte*>(lock.Get()), GlobalSize(dib.Get()) }),
            GlobalSize(dib.Get()));
        const unsigned white = c.mono ? 1 : 15;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                const bool inside
                    = x >= c.band.left && x < c.band.right && y >= c.band.top && y < c.band.bottom;
                // The band's edges may fall a pixel either way.
                const bool edge = x == c.band.left - 1 || x == c.band.right - 1 || x == c.band.right
                    || y == c.band.top - 1 || y == c.band.bottom - 1 || y == c.band.bottom || x == c.band.left
                    || y == c.band.top;
                if (!edge) {
                    ASSERT_EQ(IndexAt(header, x, y), inside ? 0u : white) << x << "," << y;
                }
            }
    }
    EXPECT_EQ(DIBFromMF(wmf, 0, 0, 10, FALSE), nullptr);
    DeleteMetaFile(wmf);
    // Without both window records there is nothing to fit.
    const HMETAFILE bare = metatest::WmfOf(metatest::WmfBytes({ { META_RECTANGLE, { 5, 5, 0, 0 } } }));
    EXPECT_EQ(DIBFromMF(bare, 0, 10, 10, FALSE), nullptr);
    DeleteMetaFile(bare);
}

class PrintedDib : public testing::Test {
protected:
    // A 4 × 2 24-bit DIB: top row red green blue white, bottom row black ×4.
    PrintedDib()
    {
        BITMAPINFOHEADER header { sizeof header, 4, 2, 1, 24, BI_RGB, 0, 0, 0, 0, 0 };
        m_dib.Reset(CreateDIB(&header, nullptr));
        kernel::GlobalLockGuard lock(m_dib.Get());
        auto* top = lock.As<uint8_t>() + 40 + 12; // rows are bottom-up: the second row is the top
        const uint8_t bgr[4][3] = { { 0, 0, 255 }, { 0, 255, 0 }, { 255, 0, 0 }, { 255, 255, 255 } };
        for (int x = 0; x < 4; ++x)
            std::copy(bgr[x], bgr[x] + 3, top + 3 * x);
    }
    BOOL Print(HDC dc, int x, int y, int cx, int cy)
    {
        kernel::GlobalLockGuard lock(m_dib.Get());
        return PrintMfDIB(dc, lock.As<BITMAPINFO>(), x, y, cx, cy, DIB_DRAW_PLAIN, SRCCOPY);
    }

    kernel::GlobalMemory m_dib;
};

TEST_F(PrintedDib, MirroredAsTheDestinationAsks)
{
    const COLORREF red = RGB(255, 0, 0), green = RGB(0, 255, 0), blue = RGB(0, 0, 255),
                   white = RGB(255, 255, 255), black = 0;
    struct Case {
        const char* what;
        int x, y, cx, cy;
        COLORREF topRow[4];
        COLORREF bottomRow[4];
    };
    const Case cases[] = {
        { "upright", 10, 10, 4, 2, { red, green, blue, white }, { black, black, black, black } },
        { "left to right", 14, 10, -4, 2, { white, blue, green, red }, { black, black, black, black } },
        { "upside down", 10, 12, 4, -2, { black, black, black, black }, { red, green, blue, white } },
        { "half-turn", 14, 12, -4, -2, { black, black, black, black }, { white, blue, green, red } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const gdi::GdiObject<HDC> printer(CreateDCA("WINSPOOL", "Printer", nullptr, nullptr));
        ASSERT_EQ(GetDeviceCaps(printer.Get(), TECHNOLOGY), DT_RASPRINTER);
        ASSERT_TRUE(Print(printer.Get(), c.x, c.y, c.cx, c.cy));
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(GetPixel(printer.Get(), 10 + x, 10), c.topRow[x]) << x;
            EXPECT_EQ(GetPixel(printer.Get(), 10 + x, 11), c.bottomRow[x]) << x;
        }
    }
    // The caller's DIB is not mirrored: only the copy.
    kernel::GlobalLockGuard lock(m_dib.Get());
    EXPECT_EQ(lock.As<uint8_t>()[40 + 12 + 2], 255);
}

TEST_F(PrintedDib, OnlyPrintersAndPlottersPrint)
{
    const gdi::GdiObject<HDC> memory(CreateCompatibleDC(nullptr));
    EXPECT_FALSE(Print(memory.Get(), 0, 0, 4, 2));
    const gdi::GdiObject<HDC> printer(CreateDCA("WINSPOOL", "Printer", nullptr, nullptr));
    EXPECT_FALSE(PrintMfDIB(printer.Get(), nullptr, 0, 0, 4, 2, DIB_DRAW_PLAIN, SRCCOPY));
}

} // namespace
