// Packed DIBs from resources, read by the layer's packed-DIB reader within the resource's size,
// shared by the bitmap and the icon loaders.
#pragma once

#include <win32/Gdi.h>

#include <optional>
#include <vector>

namespace user {

// A packed DIB copied to aligned storage (resource bytes have no alignment of their own).
// Icon and cursor pictures hold an AND mask after the colour rows and give twice the height.
struct PackedDib {
    std::vector<DWORD> storage;
    size_t pixelOffset = 0;
    LONG width = 0;
    LONG height = 0; // the colour picture's rows, without the mask's
    bool topDown = false;
    size_t maskOffset = 0; // pictures with a mask only

    const BITMAPINFO* Info() const { return reinterpret_cast<const BITMAPINFO*>(storage.data()); }
    const BYTE* Bytes() const { return reinterpret_cast<const BYTE*>(storage.data()); }
};

// nullopt when the header is malformed or the pixels (and mask) run past `size`; see
// gdi::ReadPackedDib for what is taken.
std::optional<PackedDib> ReadPackedDib(const BYTE* data, DWORD size, bool withMask);

// A bitmap of the screen's format holding the DIB's colour picture.
HBITMAP BitmapOfScreenFormat(const PackedDib& dib);

} // namespace user
