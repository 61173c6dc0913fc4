// The steps jvimage32's DIB operations share.
#include "OpSteps.h"

#include <imagingkit/ImageRoles.h>
#include <win32/GdiDC.h>
#include <win32/Painting.h>

namespace jvimage32 {

// Shapes new images after existing ones and dithers 24-bit images for screens of 8 bits per pixel
// or fewer. The steps answer a code, and the first one that fails is handed back at once.
int AllocateLike(const imagingkit::ImageDescriptor& like, LONG width, LONG height, int bits,
    imagingkit::ImageDescriptor& image)
{
    if (const int code = imagingkit::AllocateImage(&image, width, height, bits))
        return code;
    // An 8-bit image made after a 4-bit one takes no palette from it: the depths must match.
    if (bits <= 8 && like.header && like.header->biBitCount == bits)
        return imagingkit::CopyImagePalette(&like, &image);
    return imagingkit::kOk;
}

namespace {

int ScreenBits()
{
    const HDC screen = GetDC(nullptr);
    const int bits = GetDeviceCaps(screen, BITSPIXEL);
    ReleaseDC(nullptr, screen);
    return bits;
}

} // namespace

bool NeedsScreenDither(const imagingkit::ImageDescriptor& image)
{
    return image.header && image.header->biBitCount == 24 && ScreenBits() <= 8;
}

int DitherImageForScreen(imagingkit::ImageDescriptor& image)
{
    if (!image.header)
        return imagingkit::kBadImageBuffer;
    if (!NeedsScreenDither(image))
        return imagingkit::kOk;
    const int screenBits = ScreenBits();
    WorkingImage dithered;
    if (const int code
        = imagingkit::AllocateImage(dithered.Get(), image.header->biWidth, image.header->biHeight, 8))
        return code;
    if (const int code = imagingkit::DitherForScreen(&image, dithered.Get(), screenBits == 8 ? 1 : 0))
        return code;
    // The replacement comes last, so a failed allocation or dither returns before the caller's
    // image is swapped.
    return ReplaceImage(image, *dithered.Get());
}

} // namespace jvimage32
