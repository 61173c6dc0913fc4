// The kit's pixel roles: colour reduction and palettes, depth conversions, display, histogram,
// convolution, contrast, fill, resize and rotation.
//
// Roles that take a source and a target read the source and write the target, which the caller
// has allocated; unless a role says otherwise the two are of one size. An empty descriptor gives
// -42, sizes that differ -1, depths a role does not take -26, and memory running out -14. The
// roles that move pixels (resize, rotate, fill) leave the palettes alone: a caller who wants the
// source's colours copies its palette (CopyImagePalette). The outline is among the filters
// (ImageFilters.h).
#pragma once

#include <imagingkit/ImagingKit.h>

#include <win32/GdiObjects.h>

namespace imagingkit {

// Colour reduction. Palettes are chosen by median cut; an image with no more colours than asked
// keeps its own. The target is 1, 4 or 8 bits deep; it takes the palette and its colour count.
//   ReduceImageColors: to the target's colour count (clamped to 1 and its table), no dither.
//   QuantizeImage: to `colors` (clamped likewise), no dither.
//   ReduceAndDither: as QuantizeImage; method 0 maps each pixel to its nearest colour, any other
//   method diffuses the error (Floyd-Steinberg).
IMAGINGKIT_API int ReduceImageColors(const ImageDescriptor* source, ImageDescriptor* target);
IMAGINGKIT_API int QuantizeImage(int colors, const ImageDescriptor* source, ImageDescriptor* target);
IMAGINGKIT_API int ReduceAndDither(
    int colors, const ImageDescriptor* source, ImageDescriptor* target, int method);

// Matching to the target's own palette (its colour count's entries, the whole table when 0):
// each pixel to its nearest entry; with mode 0 nothing else, any other mode diffuses the error.
// The source may be a descriptor over the target's own pixels.
IMAGINGKIT_API int MatchImagePalette(const ImageDescriptor* source, ImageDescriptor* target);
IMAGINGKIT_API int MatchImagePaletteDithered(
    const ImageDescriptor* source, ImageDescriptor* target, int mode);

// Copies the source's palette (its colour count's entries) and count into the target, which
// must be indexed; into a view at most the entries its DIB holds.
IMAGINGKIT_API int CopyImagePalette(const ImageDescriptor* source, ImageDescriptor* target);

// Palettes of the kit's own, set on a kit image (-42 for a view), with their colour count:
// black and white at 1 bit and the sixteen VGA colours at 4 bits for both;
//   SetDefaultPalette at 8 bits: the 6 x 6 x 6 colour cube (levels 0, 51, ... 255), then 40
//   grays from black to white;
//   SetStandardPalette at 8 bits: 8 reds x 8 greens x 4 blues, each channel evenly from 0 to 255.
IMAGINGKIT_API int SetDefaultPalette(ImageDescriptor* image);
IMAGINGKIT_API int SetStandardPalette(ImageDescriptor* image);

// A 24-bit source dithered (Floyd-Steinberg) into an 8-bit target for a palette screen: with
// `eightBitScreen` non-zero to the standard palette, else to the sixteen VGA colours.
IMAGINGKIT_API int DitherForScreen(
    const ImageDescriptor* source, ImageDescriptor* target, int eightBitScreen);

// Depth conversions into a target of the source's size.
//   ExpandToEightBits: a 1-, 4- or 8-bit source into an 8-bit target, indices and palette kept.
//   ConvertToTrueColor: any source into a 24-bit target.
//   ConvertToGray: any source into an 8-bit target (a gray ramp, index = luminance, ITU-R 601
//   weights) or a 24-bit one (gray colours).
//   ConvertToOneBit: any source into a 1-bit black-and-white target, each pixel to the nearer of
//   black and white; method 0 nothing else, any other method diffuses the error.
IMAGINGKIT_API int ExpandToEightBits(const ImageDescriptor* source, ImageDescriptor* target);
IMAGINGKIT_API int ConvertToTrueColor(const ImageDescriptor* source, ImageDescriptor* target);
IMAGINGKIT_API int ConvertToGray(const ImageDescriptor* source, ImageDescriptor* target);
IMAGINGKIT_API int ConvertToOneBit(int method, const ImageDescriptor* source, ImageDescriptor* target);

// Display. ShowImage draws the whole image with its top-left corner at (x, y) on the DC, through
// a palette of the image's colours for an indexed image (selected and realised, then deselected;
// stored through `palette` for the caller to delete) and none for a 24-bit one (null stored).
// ImageFromBitmap makes a new 24-bit kit image of a bitmap, read through `hpal` when given.
IMAGINGKIT_API int ShowImage(HDC hdc, HPALETTE* palette, int x, int y, const ImageDescriptor* image);
IMAGINGKIT_API int ImageFromBitmap(HBITMAP bitmap, HPALETTE hpal, ImageDescriptor* image);

// 256 counts of the working area's pixels: of each index for indexed images, of each luminance
// for 24-bit ones. -1 when the working area is not within the image.
IMAGINGKIT_API int ImageHistogram(const ImageDescriptor* image, DWORD* table);

// Convolves the source's working area into the same pixels of the target, of the source's size
// and depth; pixels past the area's edge repeat the edge. `matrix` holds nine weights, row by
// row from the top-left, and a divisor: each channel becomes sum(weight x level) / divisor,
// rounded and clamped to 0..255. A divisor of 0 gives -1. Indexed images are convolved on their
// colours and matched back to the target's palette. Source and target may be one image.
IMAGINGKIT_API int ConvolveImage(const int* matrix, const ImageDescriptor* source, ImageDescriptor* target);

// Stretches levels `low`..`high` (0 <= low < high <= 255, else -1) over 0..255, levels outside
// clamped: in each channel of the working area's pixels of a 24-bit image, in the palette of an
// indexed one (whose pixels are then copied). Source and target may be one image.
IMAGINGKIT_API int StretchContrast(int low, int high, const ImageDescriptor* source, ImageDescriptor* target);

// Fills the working area with `value`: the index at 1 to 8 bits (its low bits), each channel's
// level at 24 bits (255 is white).
IMAGINGKIT_API int FillImage(int value, ImageDescriptor* image);

// Resizes the source's working area onto the whole target, of the source's depth and with pixels
// of its own (-1 when it shares the source's): nearest pixel
// for indexed images, a triangle filter (bilinear, widened when shrinking so every source pixel
// counts) for 24-bit ones.
IMAGINGKIT_API int ResizeImage(const ImageDescriptor* source, ImageDescriptor* target);

// Rotates the source's working area by `degrees` (counter-clockwise as seen on the screen) about
// its centre onto the target's centre, of the source's depth, any size and pixels of its own
// (-1 when it shares the source's); target pixels that no
// source pixel covers keep their value. Nearest pixel, so quarter turns are exact. An angle that
// is not finite gives -1.
IMAGINGKIT_API int RotateImage(double degrees, const ImageDescriptor* source, ImageDescriptor* target);

} // namespace imagingkit
