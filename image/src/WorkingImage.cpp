// A working image made into the caller's packed DIB.
#include "WorkingImage.h"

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

} // namespace jvimage32
