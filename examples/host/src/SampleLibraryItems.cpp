// The sample page's library items, made in memory as the library would import them.
#include "SampleLibraryItems.h"

#include <zqlib/LibItems.h>

#include <classlib/MemFile.h>
#include <dib/Dib.h>
#include <jvimage32/ImageFiles.h>
#include <pravane/gdi/Rects.h>
#include <pravane/kernel/Guards.h>

#include <cmath>
#include <memory>

namespace host {

namespace {

// Computes two small pictures pixel by pixel, passes one through a GIF, records a star as a
// metafile, and draws the resulting items in a centred row. MakeItemPicture does the pixel work
// for both public picture makers; the sun then goes through MaskedGifItem and the landscape
// straight into a raster item. When the GIF can't be written or the recorder can't be opened, the
// item comes back without a picture and the row is still drawn.
constexpr int kItemSquare = 44;
constexpr int kItemGap = 28;
constexpr int kItemCaptionHeight = 18;
// Cube entries of the DIB library's standard 8-bit table (index = 36 red + 6 green + blue).
constexpr BYTE kSky = 36 * 2 + 6 * 4 + 5;
constexpr BYTE kSun = 36 * 5 + 6 * 4 + 0;
constexpr BYTE kGrass = 36 * 1 + 6 * 4 + 1;
constexpr BYTE kWhite = 215;

// A 40 x 40 picture of the standard table: `pixel(x, y)` gives each index, y from the top.
template <class Pixel>
HGLOBAL MakeItemPicture(Pixel pixel)
{
    constexpr int kSize = 40;
    BITMAPINFOHEADER header {};
    header.biSize = sizeof header;
    header.biWidth = kSize;
    header.biHeight = kSize;
    header.biPlanes = 1;
    header.biBitCount = 8;
    HGLOBAL dib = CreateDIB(&header, nullptr);
    const kernel::GlobalLockGuard lock(dib);
    if (!lock)
        return dib;
    BYTE* rows = lock.As<BYTE>() + sizeof header + 256 * sizeof(RGBQUAD);
    // Rows are stored bottom up, so y = 0 lands in the last one, at offset 39 * 40 = 1560. A width
    // of 40 bytes is already a multiple of four, so no row padding enters the sum.
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            rows[(kSize - 1 - y) * kSize + x] = pixel(x, y);
    return dib;
}

// A sun on white, written as a GIF whose white is transparent and read back as an item does.
std::unique_ptr<DLibDib> MaskedGifItem()
{
    const kernel::GlobalMemory sun(MakeSunPicture());
    auto item = std::make_unique<DLibDib>();
    BYTE* gif = nullptr;
    if (WriteGIF(sun.Get(), &gif, 10, kWhite, 1) != 0 || !gif)
        return item;
    // The writer hands back a bare pointer, so its handle is looked up for the guard to free.
    // Declared before the file, the block outlives the CMemFile that reads from its memory.
    const kernel::GlobalMemory block(GlobalHandle(gif));
    CMemFile file(gif, static_cast<UINT>(GlobalSize(block.Get())));
    item->GetDIB().ReadPicture(file, 0);
    return item;
}

std::unique_ptr<DLibMetafile> MetafileItem()
{
    auto item = std::make_unique<DLibMetafile>();
    const HDC recorder = CreateMetaFileA(nullptr);
    if (!recorder)
        return item;
    SetWindowOrgEx(recorder, 0, 0, nullptr);
    SetWindowExtEx(recorder, 100, 100, nullptr);
    const HBRUSH blue = CreateSolidBrush(RGB(40, 90, 200));
    const HBRUSH orange = CreateSolidBrush(RGB(240, 150, 30));
    const HGDIOBJ old = SelectObject(recorder, blue);
    const POINT star[] = { { 50, 2 }, { 62, 38 }, { 98, 38 }, { 68, 60 }, { 80, 96 }, { 50, 74 }, { 20, 96 },
        { 32, 60 }, { 2, 38 }, { 38, 38 } };
    Polygon(recorder, star, static_cast<int>(std::size(star)));
    SelectObject(recorder, orange);
    Ellipse(recorder, 38, 40, 62, 64);
    SelectObject(recorder, old);
    DeleteObject(orange);
    DeleteObject(blue);
    item->GetMetaFileA().m_hMF = CloseMetaFile(recorder);
    return item;
}

} // namespace

HGLOBAL MakeLandscapePicture()
{
    return MakeItemPicture([](int x, int y) -> BYTE {
        if (std::hypot(x - 27, y - 12) < 7)
            return kSun;
        // The grass edge is a zigzag with a period of 16 pixels: at x = 0 grass starts below y =
        // 26, at x = 4 below 28 and at x = 8 below 30.
        return y > 26 + (x % 16 < 8 ? x % 8 : 8 - x % 8) / 2 ? kGrass : kSky;
    });
}

HGLOBAL MakeSunPicture()
{
    return MakeItemPicture([](int x, int y) -> BYTE {
        const double r = std::hypot(x - 20, y - 20);
        // Rays are bands round the two axes and two diagonals, cut off at radius 19. The point
        // (33, 33) has r of about 18.4 and x - y = 0, so it is sun; (30, 25) misses the disc and
        // the bands, so it is white.
        const bool ray = r < 19
            && (std::abs(x - 20) < 2 || std::abs(y - 20) < 2 || std::abs(x - y) < 2
                || std::abs(x + y - 40) < 2);
        return r < 10 || ray ? kSun : kWhite;
    });
}

void DrawSampleLibraryItems(HDC hdc, const RECT& rc)
{
    std::unique_ptr<DLibItem> items[3] = { MetafileItem(), MaskedGifItem(), std::make_unique<DLibDib>() };
    static_cast<DLibDib&>(*items[2]).GetDIB().m_hImage = MakeLandscapePicture();
    const char* captions[3] = { "Clip art", "Masked GIF", "Raster" };
    CDC* dc = CDC::FromHandle(hdc);
    const int width = 3 * kItemSquare + 2 * kItemGap;
    int left = (rc.left + rc.right - width) / 2;
    const int top = rc.top + (gdi::Height(rc) - kItemSquare - kItemCaptionHeight) / 2;
    for (int i = 0; i < 3; ++i, left += kItemSquare + kItemGap) {
        // A checked ground shows where the masked picture is transparent.
        for (int y = 0; y < kItemSquare; y += 11)
            for (int x = 0; x < kItemSquare; x += 11) {
                const RECT cell { left + x, top + y, left + x + 11, top + y + 11 };
                // Cells alternate by the parity of column plus row: x = 11, y = 0 gives 1, light
                // grey, and x = 11, y = 11 gives 2, white.
                FillRect(hdc, &cell,
                    static_cast<HBRUSH>(GetStockObject((x + y) / 11 % 2 ? LTGRAY_BRUSH : WHITE_BRUSH)));
            }
        items[i]->DrawSelfPreview(dc, CRect(left, top, left + kItemSquare, top + kItemSquare), -1);
        // One pixel outside the square, so the frame doesn't cover the picture's edge.
        RECT frame { left - 1, top - 1, left + kItemSquare + 1, top + kItemSquare + 1 };
        FrameRect(hdc, &frame, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
        RECT caption { left - kItemGap, top + kItemSquare + 2, left + kItemSquare + kItemGap,
            top + kItemSquare + 2 + kItemCaptionHeight };
        DrawTextA(hdc, captions[i], -1, &caption, DT_CENTER | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
    }
}

} // namespace host
