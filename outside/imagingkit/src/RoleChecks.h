// The checks every pixel role starts with, and the edge that turns what the standard library
// throws into the kit's codes (-14 for memory running out, -5 for the rest).
#pragma once

#include "ImageStore.h"

#include <pravane/kernel/ExportBoundary.h>

#include <algorithm>

namespace imagingkit {

// The shape of a present image; width 0 when the descriptor is empty or null.
inline ImageShape PresentShape(const ImageDescriptor* image)
{
    return image ? ShapeOf(*image) : ImageShape {};
}

// 0 when both images are present (-42) and of one size (-1).
inline int CheckPair(const ImageShape& source, const ImageShape& target)
{
    if (!source.width || !target.width)
        return kBadImageBuffer;
    return source.width == target.width && source.height == target.height ? kOk : kOutOfRange;
}

// The table entries a role may write into the image's palette: a kit image holds its depth's whole
// table, a view or a caller's descriptor only the entries its colour count says.
inline size_t PaletteRoom(const ImageDescriptor& image, const ImageShape& shape)
{
    if (!image.palette)
        return 0;
    if (IsKitImage(image))
        return TableEntries(shape.bits);
    const size_t table = TableEntries(shape.bits);
    return image.colorCount > 0 ? std::min(static_cast<size_t>(image.colorCount), table) : table;
}

// The working area as a rectangle from the top-left pixel, once CheckWorkingArea passed.
struct AreaRect {
    LONG left = 0;
    LONG top = 0;
    LONG width = 0;
    LONG height = 0;
};
inline AreaRect AreaOf(const ImageDescriptor& image)
{
    return { image.firstColumn, image.firstRow, image.lastColumn - image.firstColumn + 1,
        image.lastRow - image.firstRow + 1 };
}

template <class Body>
int RoleBoundary(Body&& body)
{
    return kernel::CodeBoundary(kThrownCodes, body);
}

} // namespace imagingkit
