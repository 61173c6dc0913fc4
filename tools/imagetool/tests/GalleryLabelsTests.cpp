// The gallery's labels stay within their cells at the host window's narrow cell width.
#include <FilterGallery.h>

#include <pravane/gdi/Guards.h>
#include <pravane/kernel/Guards.h>

#include <win32/GdiBitmaps.h>
#include <win32/GdiDC.h>
#include <win32/GdiDraw.h>
#include <win32/GdiObjects.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A small 24-bit packed DIB of one colour, for the filters to work on.
kernel::GlobalMemory FlatSample(LONG width, LONG height)
{
    const size_t stride = static_cast<size_t>(width * 3 + 3) / 4 * 4;
    kernel::GlobalMemory dib(
        GlobalAlloc(GMEM_MOVEABLE, sizeof(BITMAPINFOHEADER) + stride * static_cast<size_t>(height)));
    const kernel::GlobalLockGuard lock(dib.Get());
    auto* header = lock.As<BITMAPINFOHEADER>();
    *header = BITMAPINFOHEADER { sizeof(BITMAPINFOHEADER), width, height, 1, 24, BI_RGB, 0, 0, 0, 0, 0 };
    std::memset(header + 1, 0x80, stride * static_cast<size_t>(height));
    return dib;
}

TEST(GalleryLabels, LongLabelsFitTheirCells)
{
    constexpr int kColumns = 5, kCellWidth = 150, kCellHeight = 112, kLabelStrip = 18;
    const kernel::GlobalMemory sample = FlatSample(12, 9);
    const imagegallery::Gallery gallery(sample.Get());
    ASSERT_EQ(gallery.Failures(), "");
    const SIZE size
        = imagegallery::Gallery::DrawnSize(kColumns, kCellWidth, kCellHeight, gallery.Cells().size());
    const gdi::GdiObject<HDC> dc(CreateCompatibleDC(nullptr));
    const gdi::GdiObject<HBITMAP> bitmap(CreateCompatibleBitmap(dc.Get(), size.cx, size.cy));
    const gdi::ScopedSelect selected(dc.Get(), bitmap.Get());
    const RECT all { 0, 0, size.cx, size.cy };
    FillRect(dc.Get(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    gallery.Draw(dc.Get(), kColumns, kCellWidth, kCellHeight);
    // Each label keeps off the last 4 pixels of its cell and the first 4 of the next.
    for (size_t i = 0; i < gallery.Cells().size(); ++i) {
        SCOPED_TRACE(gallery.Cells()[i].label);
        const int right = static_cast<int>(i % kColumns + 1) * kCellWidth;
        const int top = static_cast<int>(i / kColumns) * (kCellHeight + kLabelStrip);
        int inked = 0;
        for (int y = top; y < top + kLabelStrip; ++y) {
            for (int x = right - 4; x < right + 4 && x < size.cx; ++x)
                inked += GetPixel(dc.Get(), x, y) != RGB(255, 255, 255);
        }
        EXPECT_EQ(inked, 0);
    }
}

} // namespace
