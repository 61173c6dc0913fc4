// The imaging kit: images held in descriptors, their storage, copies and views of packed DIBs,
// the working area, and the table of roles with the ordinals they are known by.
//
// A kit image is one packed DIB in a locked movable global block: a BITMAPINFOHEADER, the whole
// colour table of its depth (2^bits entries at 1, 4 and 8 bits, biClrUsed 0), then the rows,
// bottom-up, each padded to 4 bytes. Images are 1, 4, 8 or 24 bits deep. The descriptor points
// into that block; a view points into a caller's DIB instead and owns nothing.
#pragma once

#include <imagingkit/KitCodes.h>

#include <win32/GdiTypes.h>
#include <win32/Memory.h>

#include <cstdint>
#include <span>
#include <string_view>

#define IMAGINGKIT_API __attribute__((visibility("default")))

namespace imagingkit {

// An image as the kit's callers see it. The working area is inclusive and counted from the
// top-left pixel: width = lastColumn - firstColumn + 1.
struct ImageDescriptor {
    BYTE* pixels = nullptr; // the bottom row first
    int firstColumn = 0;
    int firstRow = 0;
    int lastColumn = -1;
    int lastRow = -1;
    RGBQUAD* palette = nullptr; // null above 8 bits
    int colorCount = 0; // meaningful palette entries; 0 above 8 bits
    BITMAPINFOHEADER* header = nullptr;
};

// Bytes of one row of `width` pixels at `bits`, padded to 4.
IMAGINGKIT_API size_t RowBytes(LONG width, int bits);

// Core roles. Every allocation is refused before it is made when a side is below 1 (-1) or the
// picture is past gdi::kMaxDibSide or gdi::kMaxDibPixels (-14); depths other than 1, 4, 8 and
// 24 give -26. A new image is all zeros with a gray ramp for its table (black and white at 1 bit)
// and the whole image as its working area.
IMAGINGKIT_API int AllocateImage(ImageDescriptor* image, LONG width, LONG height, int bits);
// Frees the kit's storage of the image and empties the descriptor. A view or an empty
// descriptor frees nothing; a descriptor the kit did not fill gives -42.
IMAGINGKIT_API int FreeImage(ImageDescriptor* image);
// How many images the kit holds storage for: what a caller that frees everything it made can
// check for leaks.
IMAGINGKIT_API size_t KitImagesHeld();
// An independent copy of the packed DIB at `dib`, which must start a global block (-42 when
// not): every form the platform reads (1 to 32 bits, bit fields, run lengths, top-down), kept
// indexed at 1, 4 and 8 bits and made 24-bit above.
IMAGINGKIT_API int CopyDibImage(const void* dib, ImageDescriptor* image);
// The packed DIB at `dib` seen without a copy: only plain bottom-up DIBs of 1, 4, 8 or 24 bits
// (-12 for run lengths, bit fields or top-down rows, -26 for 16 and 32 bits). The DIB must stay
// locked while the view is used.
IMAGINGKIT_API int ViewDibImage(void* dib, ImageDescriptor* image);
// `target` takes over the image of `source`, which is left empty.
IMAGINGKIT_API int MoveImage(ImageDescriptor* source, ImageDescriptor* target);
// As AllocateImage; the block can then be handed to a caller as a packed DIB (DetachPackedDib).
IMAGINGKIT_API int AllocatePackedDibImage(ImageDescriptor* image, LONG width, LONG height, int bits);
// Copies the pixels and the palette of `source` into `target`, of the same size and depth (-1
// otherwise); target takes source's colour count, at most the depth's table.
IMAGINGKIT_API int CopyImagePixels(const ImageDescriptor* source, ImageDescriptor* target);
// Writes the image back into the caller's locked DIB at *dib, as a plain packed DIB with the
// image's colour count in biClrUsed. A result larger than the DIB's block gives -14 and leaves
// the DIB unchanged.
IMAGINGKIT_API int WriteBackImage(const ImageDescriptor* image, void** dib);
// The bytes of the packed DIB that write-back makes of the image; 0 for an empty descriptor.
IMAGINGKIT_API size_t PackedDibBytes(const ImageDescriptor* image);
// Hands the block of a kit image to the caller, unlocked, and empties the descriptor; null for
// a view or an empty descriptor.
IMAGINGKIT_API HGLOBAL DetachPackedDib(ImageDescriptor* image);

// Working area: left, top, right, bottom, inclusive, from the top-left pixel.
IMAGINGKIT_API int SetWorkingArea(ImageDescriptor* image, int left, int top, int right, int bottom);
// 0 when the image is present and its working area lies within it, non-empty; else -1 (-42 for
// an empty descriptor).
IMAGINGKIT_API int CheckWorkingArea(const ImageDescriptor* image);

// The roles by name with the ordinals they are known by, for tracing calls.
struct KitRole {
    std::string_view name;
    int ordinal;
};
IMAGINGKIT_API std::span<const KitRole> KitRoles();

} // namespace imagingkit
