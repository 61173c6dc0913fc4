// A working image made into the caller's packed DIB.
#include "WorkingImage.h"

#include <imagingkit/ImageRoles.h>
#include <pravane/kernel/Guards.h>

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

int ReduceTo8Bits(imagingkit::ImageDescriptor& image, int colors)
{
    if (!image.header)
        return imagingkit::kBadImageBuffer;
    const BITMAPINFOHEADER header = *image.header;
    if (header.biBitCount == 8)
        return imagingkit::kOk;
    WorkingImage reduced;
    if (const int code = imagingkit::AllocateImage(reduced.Get(), header.biWidth, header.biHeight, 8))
        return code;
    const int code = header.biBitCount == 1
        ? imagingkit::ExpandToEightBits(&image, reduced.Get())
        : imagingkit::ReduceAndDither(colors, &image, reduced.Get(), kFloydSteinberg);
    if (code)
        return code;
    return ReplaceImage(image, *reduced.Get());
}

int CopyOfDib(HGLOBAL dib, imagingkit::ImageDescriptor& image)
{
    const kernel::GlobalLockGuard lock(dib);
    if (!lock)
        return imagingkit::kCannotLock;
    return imagingkit::CopyDibImage(lock.Get(), &image);
}

int WriteBackToDib(const imagingkit::ImageDescriptor& image, HGLOBAL dib)
{
    const size_t bytes = imagingkit::PackedDibBytes(&image);
    if (!bytes)
        return imagingkit::kBadImageBuffer;
    if (bytes > GlobalSize(dib) && !GlobalReAlloc(dib, bytes, 0))
        return imagingkit::kNoMemory;
    const kernel::GlobalLockGuard lock(dib);
    if (!lock)
        return imagingkit::kCannotLock;
    void* address = lock.Get();
    return imagingkit::WriteBackImage(&image, &address);
}

int ReplaceImage(imagingkit::ImageDescriptor& image, imagingkit::ImageDescriptor& replacement)
{
    imagingkit::FreeImage(&image);
    return imagingkit::MoveImage(&replacement, &image);
}

} // namespace jvimage32
