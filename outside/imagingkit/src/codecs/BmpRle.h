// Run-length encoding of bitmap rows (RLE8 at 8 bits, RLE4 at 4), as bitmap files store them.
#pragma once

#include "ImageStore.h"

#include <vector>

namespace imagingkit {

// The image's pixels as run-length data, bottom row first, ended by the end-of-picture mark.
// The image is 4 or 8 bits deep.
std::vector<std::byte> EncodeRle(const ImageDescriptor& image);

} // namespace imagingkit
