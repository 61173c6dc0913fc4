// What jvimage32's DIB operations share: the edge every export runs in, new images shaped after
// others, and the screen dither.
#pragma once

#include "WaitCursor.h"
#include "WorkingImage.h"

#include <pravane/kernel/ExportBoundary.h>

namespace jvimage32 {

// Runs an operation answering a code under the wait cursor; memory running out gives -14,
// anything else the standard library throws -5.
template <class Body>
int RunOperation(Body&& body)
{
    const WaitCursor wait;
    return kernel::CodeBoundary(imagingkit::kThrownCodes, body);
}

// Runs an operation that fills a working image, which becomes the caller's new DIB; the code
// goes to `error` when given.
template <class Body>
HGLOBAL RunConversion(int* error, Body&& body)
{
    HGLOBAL dib = nullptr;
    const int code = RunOperation([&] {
        WorkingImage result;
        if (const int failed = body(*result.Get()))
            return failed;
        int made = imagingkit::kOk;
        dib = ImageToHandle(*result.Get(), made);
        return made;
    });
    if (error)
        *error = code;
    return dib;
}

// Allocates `image` at the size of `like` and `bits`; an indexed image of the same depth takes
// like's palette.
int AllocateLike(const imagingkit::ImageDescriptor& like, LONG width, LONG height, int bits,
    imagingkit::ImageDescriptor& image);

// Whether the image is 24-bit and the screen has 8 bits per pixel or fewer.
bool NeedsScreenDither(const imagingkit::ImageDescriptor& image);

// Dithers the image for the screen when it needs it, replacing it; otherwise leaves it. -42 for
// no image.
int DitherImageForScreen(imagingkit::ImageDescriptor& image);

} // namespace jvimage32
