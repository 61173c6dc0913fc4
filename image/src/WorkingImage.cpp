// A working image made into the caller's packed DIB.
#include "WorkingImage.h"

#include <cstring>

namespace jvimage32 {

HGLOBAL ImageToHandle(imagingkit::ImageDescriptor& image, int& error)
{
    if (!image.header) {
        error = imagingkit::kBadImageBuffer;
        return nullptr;
    }
    const BITMAPINFOHEADER header = *image.header;
    WorkingImage result;
    error = imagingkit::AllocatePackedDibImage(
        result.Get(), header.biWidth, header.biHeight, header.biBitCount);
    if (error)
        return nullptr;
    // The whole palette travels: the colour count reads 256 for the copy and is put back.
    const int colors = image.colorCount;
    image.colorCount = header.biBitCount <= 8 ? 256 : 0;
    error = imagingkit::CopyImagePixels(&image, result.Get());
    image.colorCount = colors;
    if (error)
        return nullptr;
    return imagingkit::DetachPackedDib(result.Get());
}

int ReduceTo8Bits(imagingkit::ImageDescriptor& image)
{
    if (!image.header)
        return imagingkit::kBadImageBuffer;
    const BITMAPINFOHEADER header = *image.header;
    if (header.biBitCount == 8)
        return imagingkit::kOk;
    // FIXME: 24-bit pictures need the kit's quantiser (reduce and dither to 256 colours).
    if (header.biBitCount > 8)
        return imagingkit::kBitsNotSupported;
    // Fewer than 256 colours: widening keeps every one, as a quantiser would.
    const int colors = image.colorCount;
    WorkingImage wide;
    if (const int code = imagingkit::AllocateImage(wide.Get(), header.biWidth, header.biHeight, 8))
        return code;
    const size_t fromStride = imagingkit::RowBytes(header.biWidth, header.biBitCount);
    const size_t toStride = imagingkit::RowBytes(header.biWidth, 8);
    for (LONG y = 0; y < header.biHeight; ++y) {
        const BYTE* from = image.pixels + fromStride * static_cast<size_t>(y);
        BYTE* to = wide->pixels + toStride * static_cast<size_t>(y);
        for (LONG x = 0; x < header.biWidth; ++x)
            to[x] = header.biBitCount == 1 ? (from[x / 8] >> (7 - x % 8)) & 1
                                           : (x % 2 ? from[x / 2] & 15 : from[x / 2] >> 4);
    }
    const int entries = 1 << header.biBitCount;
    std::memset(wide->palette, 0, 256 * sizeof(RGBQUAD));
    std::memcpy(wide->palette, image.palette, static_cast<size_t>(entries) * sizeof(RGBQUAD));
    wide->colorCount = colors > 0 && colors < entries ? colors : entries;
    imagingkit::FreeImage(&image);
    return imagingkit::MoveImage(wide.Get(), &image);
}

} // namespace jvimage32
