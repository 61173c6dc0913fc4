// Raster pictures prepared for a GIF file whose one transparent colour index is fixed.
#pragma once

#include <win32/Memory.h>

namespace zqlib {

// The GIF index that stands for the pixels a mask marks.
constexpr int kGifTransparentIndex = 255;

// A copy of the image as an 8-bit DIB with a full colour table, whose pixels the mask marks are
// kGifTransparentIndex and whose other pixels keep their colours; the caller frees it. Null for
// an image without a colour table, a mask of another size, or a picture that uses every index.
HGLOBAL ImageWithTransparentIndex(HGLOBAL image, HGLOBAL mask);

} // namespace zqlib
