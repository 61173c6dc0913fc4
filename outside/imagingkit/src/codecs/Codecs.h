// The codecs of the kit's table, one function each.
#pragma once

#include <imagingkit/ImageCodec.h>

namespace imagingkit {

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
