// Feeds a packed DIB (header, colour table, bits) to the DIB entry points of the raster GDI.
// The bits buffer is sized as the caller's contract requires: the rows the header describes for
// uncompressed bitmaps, biSizeImage for run-length ones; the input's tail fills it.
#include <win32/Gdi.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr size_t kMaxBits = 1u << 22;

// The bytes the GDI may read from the bits pointer, or 0 when this input is not worth drawing.
size_t BitsSize(const BITMAPINFOHEADER& h)
{
    if (h.biCompression == BI_RLE8 || h.biCompression == BI_RLE4)
        return std::min<size_t>(h.biSizeImage, kMaxBits);
    if (h.biWidth <= 0 || h.biHeight == 0 || h.biBitCount == 0 || h.biBitCount > 32)
        return 0;
    const uint64_t stride = ((static_cast<uint64_t>(h.biWidth) * h.biBitCount + 31) / 32) * 4;
    const uint64_t rows = h.biHeight < 0 ? -static_cast<int64_t>(h.biHeight) : h.biHeight;
    const uint64_t size = stride * rows;
    return size <= kMaxBits ? static_cast<size_t>(size) : 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Header plus a full 256-entry colour table, so any colour count the header states is readable.
    constexpr size_t kInfoSize = sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD);
    if (size < sizeof(BITMAPINFOHEADER))
        return 0;
    std::vector<uint8_t> info(kInfoSize, 0);
    std::memcpy(info.data(), data, std::min(size, kInfoSize));
    BITMAPINFOHEADER header;
    std::memcpy(&header, info.data(), sizeof header);
    const size_t bitsSize = BitsSize(header);
    if (bitsSize == 0)
        return 0;
    std::vector<uint8_t> bits(bitsSize, 0);
    if (size > kInfoSize)
        std::memcpy(bits.data(), data + kInfoSize, std::min(size - kInfoSize, bitsSize));

    const auto* bmi = reinterpret_cast<const BITMAPINFO*>(info.data());
    BITMAPINFO targetInfo {};
    targetInfo.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    targetInfo.bmiHeader.biWidth = 48;
    targetInfo.bmiHeader.biHeight = 48;
    targetInfo.bmiHeader.biPlanes = 1;
    targetInfo.bmiHeader.biBitCount = 32;
    void* targetBits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP target = CreateDIBSection(dc, &targetInfo, DIB_RGB_COLORS, &targetBits, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, target);
    StretchDIBits(dc, 0, 0, 48, 48, 0, 0, 32, 32, bits.data(), bmi, DIB_RGB_COLORS, SRCCOPY);
    SetDIBitsToDevice(dc, 4, 4, 40, 40, 0, 0, 0, 64, bits.data(), bmi, DIB_RGB_COLORS);
    if (HBITMAP made = CreateDIBitmap(dc, &header, CBM_INIT, bits.data(), bmi, DIB_RGB_COLORS))
        DeleteObject(made);
    SelectObject(dc, old);
    DeleteObject(target);
    DeleteDC(dc);
    return 0;
}
