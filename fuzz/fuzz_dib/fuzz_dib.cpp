// Feeds a packed DIB (header, masks, colour table, bits) to the DIB entry points of the raster GDI.
// The entry points take a BITMAPINFO whose length the caller vouches for, so the input's header
// is copied into a buffer as long as the longest header, masks and colour table the layer takes,
// zero-filled; the bits buffer is as long as that header says the pixels are (the rows, or
// biSizeImage of run-length data), filled from the input's tail.
#include <pravane/gdi/Guards.h>
#include <pravane/gdi/PackedDib.h>
#include <win32/Gdi.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <vector>

namespace {

constexpr size_t kInfoSize = gdi::kMaxDibHeaderSize + 3 * 4 + gdi::kMaxDibColors * 4;
constexpr uint64_t kMaxBits = 1u << 22;
// Pictures past a million pixels only time the allocation of their surfaces (the pixel budget's
// own checks have unit tests), so they are skipped.
constexpr uint64_t kMaxPixels = 1u << 20;

void Draw(const BITMAPINFO* info, const BITMAPINFOHEADER& header, const void* bits, const void* packed)
{
    BITMAPINFO targetInfo {};
    targetInfo.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    targetInfo.bmiHeader.biWidth = 48;
    targetInfo.bmiHeader.biHeight = 48;
    targetInfo.bmiHeader.biPlanes = 1;
    targetInfo.bmiHeader.biBitCount = 32;
    void* targetBits = nullptr;
    const gdi::GdiObject<HDC> memoryDC(CreateCompatibleDC(nullptr));
    const HDC dc = memoryDC.Get();
    const gdi::GdiObject<HBITMAP> target(
        CreateDIBSection(dc, &targetInfo, DIB_RGB_COLORS, &targetBits, nullptr, 0));
    const gdi::ScopedSelect selection(dc, target);
    StretchDIBits(dc, 0, 0, 48, 48, 0, 0, 32, 32, bits, info, DIB_RGB_COLORS, SRCCOPY);
    StretchDIBits(dc, 0, 0, 16, 16, 1, 1, 8, 8, bits, info, DIB_PAL_COLORS, SRCINVERT);
    SetDIBitsToDevice(dc, 4, 4, 40, 40, 0, 0, 0, 64, bits, info, DIB_RGB_COLORS);
    const gdi::GdiObject<HBITMAP> made(CreateDIBitmap(dc, &header, CBM_INIT, bits, info, DIB_RGB_COLORS));
    const gdi::GdiObject<HBITMAP> section(CreateDIBSection(dc, info, DIB_RGB_COLORS, nullptr, nullptr, 0));
    const gdi::GdiObject<HBRUSH> brush(CreateDIBPatternBrushPt(packed, DIB_RGB_COLORS));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < sizeof(BITMAPINFOHEADER))
        return 0;
    std::vector<uint8_t> info(kInfoSize, 0);
    std::memcpy(info.data(), data, std::min(size, kInfoSize));
    BITMAPINFOHEADER header;
    std::memcpy(&header, info.data(), sizeof header);
    const int64_t rows = header.biHeight < 0 ? -int64_t { header.biHeight } : header.biHeight;
    if (header.biWidth > 0
        && static_cast<uint64_t>(header.biWidth) * static_cast<uint64_t>(rows) > kMaxPixels)
        return 0;
    // What the entry points will make of the header: where the pixels start and how many bytes
    // they take. A header they refuse still goes to them, with one byte of bits.
    const std::optional<gdi::DibInfo> dib
        = gdi::ReadDibInfo(std::as_bytes(std::span(info)), gdi::DibColors::Rgb);
    if (dib && dib->imageSize > kMaxBits)
        return 0;
    const size_t bitsOffset = dib ? dib->bitsOffset : size;
    std::vector<uint8_t> bits(dib ? static_cast<size_t>(dib->imageSize) : 1, 0);
    if (size > bitsOffset)
        std::memcpy(bits.data(), data + bitsOffset, std::min(size - bitsOffset, bits.size()));
    // The same picture packed, for the calls that take header and bits in one block.
    std::vector<uint8_t> packed = info;
    if (dib) {
        packed.resize(bitsOffset);
        packed.insert(packed.end(), bits.begin(), bits.end());
    }

    Draw(reinterpret_cast<const BITMAPINFO*>(info.data()), header, bits.data(), packed.data());
    return 0;
}
