// The codecs of the kit's table, one function each.
#pragma once

#include "ImageStore.h"

#include <imagingkit/ImageCodec.h>
#include <imagingkit/KitCodes.h>

#include <algorithm>
#include <cstdint>
#include <limits>

namespace imagingkit {

// Refuses a picture whose header states sides past the platform's limits (-14), leaving those
// sides in the information, and nothing else, so that the refusal can be told with them.
inline int RefuseSize(ImageInformation& info, uint64_t width, uint64_t height)
{
    constexpr auto kMost = static_cast<uint64_t>(std::numeric_limits<LONG>::max());
    info = ImageInformation {};
    info.width = static_cast<LONG>(std::min(width, kMost));
    info.height = static_cast<LONG>(std::min(height, kMost));
    return kNoMemory;
}

// CheckImageSize for the sides a header states, refused as RefuseSize refuses.
inline int CheckStatedSize(ImageInformation& info, LONG width, LONG height, int bits)
{
    const int code = CheckImageSize(width, height, bits);
    return code == kNoMemory ? RefuseSize(info, static_cast<uint64_t>(width), static_cast<uint64_t>(height))
                             : code;
}

const ImageCodec& BmpImageCodec();
const ImageCodec& PngImageCodec();
const ImageCodec& GifImageCodec();
const ImageCodec& JpegImageCodec();
const ImageCodec& PcxImageCodec();
const ImageCodec& TargaImageCodec();
const ImageCodec& TiffImageCodec();

} // namespace imagingkit

namespace imagingkit {

// The stand-in for a format the table does not hold yet: every call gives -50.
const ImageCodec& UnsupportedImageCodec(ImageFormat format);

} // namespace imagingkit
