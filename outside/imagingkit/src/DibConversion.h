// Packed DIBs into kit images and back: every form the platform reads becomes rows of the
// kit's depths, and a kit image becomes a plain packed DIB.
#pragma once

#include "ImageStore.h"

#include <pravane/gdi/PackedDib.h>

#include <vector>

namespace imagingkit {

// The kit depth a DIB is held at: 1, 4 and 8 bits as they are, anything deeper as 24.
int KitDepthOf(const gdi::DibInfo& info);

// Fills `image`, of the DIB's size and a depth of at least the DIB's (indexed DIBs may widen to
// 8 bits; deeper ones need 24), from the DIB's pixels and table. 0, or -1 when the image does
// not fit the DIB.
int FillFromDib(const gdi::PackedDib& dib, ImageDescriptor& image);

// The image as a plain packed DIB: header, colourCount entries (biClrUsed), rows.
std::vector<std::byte> PackedDibOf(const ImageDescriptor& image);

// The front of that packed DIB, its header and table, after `before` bytes left for the caller.
std::vector<std::byte> PackedDibFrontOf(const ImageDescriptor& image, size_t before = 0);

} // namespace imagingkit
