// The DIB operations that make new DIBs: stretch, crop, depth conversions, colour reduction,
// palette matching, bitmaps, rotation and outlines.
#include <jvimage32/ImageOps.h>

#include "OpSteps.h"

#include <imagingkit/ImageFiles.h>
#include <imagingkit/ImageFilters.h>
#include <imagingkit/ImageRoles.h>
#include <pravane/gdi/Rects.h>
#include <pravane/kernel/Guards.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace jvimage32 {

namespace {

using imagingkit::ImageDescriptor;

// Resizes the copy's working area into a new image of the given size, replacing the copy.
int ResizeInto(ImageDescriptor& copy, LONG width, LONG height, ImageDescriptor& result)
{
    // Passing on the copy's own biBitCount keeps the depth, so an 8-bit source gives an 8-bit
    // result at the new size.
    if (const int code = AllocateLike(copy, width, height, copy.header->biBitCount, result))
        return code;
    return imagingkit::ResizeImage(&copy, &result);
}

// A new 8-bit image of the view's size matched to `palette` (256 entries) or the standard palette.
int MatchView(HGLOBAL dib, const RGBQUAD* palette, int mode, ImageDescriptor& result)
{
    // The view is built on the locked pointer and is still read by the matching call at the end,
    // so the guard has to stay alive until the function returns.
    const kernel::GlobalLockGuard lock(dib);
    // A null handle and a failed lock get the same code, and both are caught before the pointer
    // reaches ViewDibImage.
    if (!dib || !lock)
        return imagingkit::kNotSupported;
    ImageDescriptor view;
    if (const int code = imagingkit::ViewDibImage(lock.Get(), &view))
        return code;
    const BITMAPINFOHEADER& header = *view.header;
    if (const int code = imagingkit::AllocateImage(&result, header.biWidth, header.biHeight, 8))
        return code;
    // The palette has to be in the result before the match, which maps pixels to it. A palette
    // from the caller must hold a full 256 entries, because the copy reads that many whatever the
    // DIB's own colour count is.
    if (palette) {
        std::copy_n(palette, 256, result.palette);
        result.colorCount = 256;
    } else if (const int code = imagingkit::SetStandardPalette(&result)) {
        return code;
    }
    return imagingkit::MatchImagePaletteDithered(&view, &result, mode);
}

// Callers pass angles in radians while RotateImage is given degrees: pi / 2 becomes 90.
double Degrees(double radians)
{
    return radians * 180.0 / std::numbers::pi;
}

} // namespace

} // namespace jvimage32

using imagingkit::ImageDescriptor;
using jvimage32::RunConversion;
using jvimage32::WorkingImage;

HGLOBAL StretchDIB(HGLOBAL hDib, int width, int height, int* error)
{
    // The lambda answers 0 for success or the first failing step's code, and leaves its picture in
    // `result`.
    return RunConversion(error, [&](ImageDescriptor& result) {
        WorkingImage copy;
        if (const int code = jvimage32::CopyOfDib(hDib, *copy.Get()))
            return code;
        const BITMAPINFOHEADER& header = *copy->header;
        // Asking for the size the DIB already has is refused like a size below 1: a 640 x 480 DIB
        // stretched to 640 x 480 gives kOutOfRange, while 640 x 481 goes ahead. A caller that
        // wants a plain copy has to handle this case itself.
        if (width < 1 || height < 1 || (width == header.biWidth && height == header.biHeight))
            return static_cast<int>(imagingkit::kOutOfRange);
        return jvimage32::ResizeInto(*copy.Get(), width, height, result);
    });
}

HGLOBAL CropDIB(HGLOBAL hDib, const RECT* lpArea, int width, int height, int* error)
{
    return RunConversion(error, [&](ImageDescriptor& result) {
        WorkingImage copy;
        if (const int code = jvimage32::CopyOfDib(hDib, *copy.Get()))
            return code;
        // The area is tested after the copy, so when the DIB is bad as well, the caller sees the
        // DIB's code and not kOutOfRange.
        if (!lpArea)
            return static_cast<int>(imagingkit::kOutOfRange);
        const RECT area = *lpArea;
        // A RECT's right and bottom lie just outside it, while the working area names its last
        // column and row, hence the - 1. An area with left 10 and right 20 becomes columns 10 to
        // 19, ten in all.
        imagingkit::SetWorkingArea(copy.Get(), area.left, area.top, area.right - 1, area.bottom - 1);
        if (const int code = imagingkit::CheckWorkingArea(copy.Get()))
            return code;
        // One size that is not positive discards both. With an area of 100 x 50, a request for 300
        // x 0 gives 100 x 50, not 300 wide; with two positive sizes the cropped part is stretched
        // to them.
        if (width <= 0 || height <= 0) {
            width = gdi::Width(area);
            height = gdi::Height(area);
        }
        return jvimage32::ResizeInto(*copy.Get(), width, height, result);
    });
}

HGLOBAL ConvertDIB(HGLOBAL hDib, int* error)
{
    return RunConversion(error, [&](ImageDescriptor& result) {
        WorkingImage copy;
        if (const int code = jvimage32::CopyOfDib(hDib, *copy.Get()))
            return code;
        const BITMAPINFOHEADER& header = *copy->header;
        // The conversion direction depends on whether the copy has a colour table: with one the
        // result is 24-bit, without one it is 8-bit with up to 256 quantised colours. The same
        // flag must pick both the allocation and the conversion, or the depth would not fit the
        // routine.
        const bool indexed = copy->colorCount != 0;
        if (const int code
            = imagingkit::AllocateImage(&result, header.biWidth, header.biHeight, indexed ? 24 : 8))
            return code;
        return indexed ? imagingkit::ConvertToTrueColor(copy.Get(), &result)
                       : imagingkit::QuantizeImage(256, copy.Get(), &result);
    });
}

HGLOBAL Makea8BitImage(HGLOBAL hDib, int colors, int* error)
{
    return RunConversion(error, [&](ImageDescriptor& result) {
        // The copy is made straight into `result` and reduced there, so no second working image is
        // needed.
        if (const int code = jvimage32::CopyOfDib(hDib, result))
            return code;
        return jvimage32::ReduceTo8Bits(result, colors);
    });
}

HGLOBAL ReduceColor8BitImage(HGLOBAL hDib, int colors, int* error)
{
    return RunConversion(error, [&](ImageDescriptor& result) {
        WorkingImage copy;
        if (const int code = jvimage32::CopyOfDib(hDib, *copy.Get()))
            return code;
        const BITMAPINFOHEADER& header = *copy->header;
        if (const int code = imagingkit::AllocateImage(&result, header.biWidth, header.biHeight, 8))
            return code;
        // The reduction gets its colour target through the result's colorCount, so this must come
        // after the allocation and before the call.
        result.colorCount = colors;
        return imagingkit::ReduceImageColors(copy.Get(), &result);
    });
}

HGLOBAL MatchPalette(HGLOBAL hDib, const RGBQUAD* lpPalette, int mode, int* error)
{
    // This path reads the caller's DIB through a locked view instead of a working copy, and a null
    // palette is allowed.
    return RunConversion(
        error, [&](ImageDescriptor& result) { return jvimage32::MatchView(hDib, lpPalette, mode, result); });
}

HGLOBAL DitherUp(HGLOBAL hDib, int mode, int* error)
{
    // The null palette makes MatchView take its standard palette branch; nothing else differs from
    // MatchPalette.
    return MatchPalette(hDib, nullptr, mode, error);
}

HGLOBAL DIBfromBITMAP(HBITMAP hBitmap, HPALETTE hPalette, int* error)
{
    // This code stands when the bitmap handle is null; the function then returns a null handle and
    // reports it.
    int code = imagingkit::kNotSupported;
    HGLOBAL dib = nullptr;
    if (hBitmap) {
        WorkingImage image;
        code = imagingkit::ImageFromBitmap(hBitmap, hPalette, image.Get());
        if (!code)
            dib = jvimage32::ImageToHandle(*image.Get(), code);
    }
    if (error)
        *error = code;
    return dib;
}

HGLOBAL MakeaRotateImage(HGLOBAL hDib, double angle, int* error)
{
    // The angle is in radians. The result is sized to the bounding box of the turned picture, so
    // its width and height usually differ from the source's.
    return RunConversion(error, [&](ImageDescriptor& result) {
        WorkingImage copy;
        if (const int code = jvimage32::CopyOfDib(hDib, *copy.Get()))
            return code;
        // NaN or infinity must stop here, because turning such a value into a LONG further down
        // would be undefined behaviour.
        if (!std::isfinite(angle))
            return static_cast<int>(imagingkit::kOutOfRange);
        // First and last column are both inside the area, so columns 0 to 199 count as 200.
        const double w = copy->lastColumn - copy->firstColumn + 1;
        const double h = copy->lastRow - copy->firstRow + 1;
        // Absolute values keep the box positive in each quadrant: at 120 degrees the cosine is
        // -0.5 and counts as 0.5.
        const double cosine = std::abs(std::cos(angle));
        const double sine = std::abs(std::sin(angle));
        // A hair added before rounding down, so a quarter turn's sine of 1 - 1e-16 keeps its pixel.
        constexpr double kRoundingSlack = 1e-9;
        // For 200 x 100 turned by 30 degrees, the width is 0.866 * 200 + 0.5 * 100 = 223.2, so
        // 223, and the height is 0.5 * 200 + 0.866 * 100 = 186.6, so 186.
        const auto width = static_cast<LONG>(std::floor(cosine * w + sine * h + kRoundingSlack));
        const auto height = static_cast<LONG>(std::floor(sine * w + cosine * h + kRoundingSlack));
        if (const int code
            = jvimage32::AllocateLike(*copy.Get(), width, height, copy->header->biBitCount, result))
            return code;
        // A turned rectangle does not reach the corners of its bounding box, so the background is
        // laid down before the rotation draws over it.
        if (const int code = imagingkit::FillImage(255, &result))
            return code;
        return imagingkit::RotateImage(jvimage32::Degrees(angle), copy.Get(), &result);
    });
}

HGLOBAL Outline1Bpp(LPCSTR lpFileName, int* error)
{
    return RunConversion(error, [&](ImageDescriptor& result) {
        using imagingkit::ImageFormat;
        const imagingkit::ImageSource source = imagingkit::ImageSource::File(lpFileName);
        imagingkit::ImageInformation info;
        if (const int code = imagingkit::ReadImageInformation(ImageFormat::Tiff, source, &info))
            return code;
        // The depth is checked from the file's information before any pixels are allocated or
        // read, since the later steps start from an expansion to 8 bits.
        if (info.bitsPerPixel > 8)
            return static_cast<int>(imagingkit::kBitsNotSupported);
        WorkingImage loaded;
        if (const int code
            = imagingkit::AllocateImage(loaded.Get(), info.width, info.height, info.bitsPerPixel))
            return code;
        if (const int code = imagingkit::ReadImage(ImageFormat::Tiff, source, loaded.Get()))
            return code;
        WorkingImage eight;
        if (const int code = imagingkit::AllocateImage(eight.Get(), info.width, info.height, 8))
            return code;
        if (const int code = imagingkit::ExpandToEightBits(loaded.Get(), eight.Get()))
            return code;
        // The outline is written over its own source, so from here on `eight` holds the edges and
        // not the picture.
        if (const int code = imagingkit::Outline(eight.Get(), eight.Get()))
            return code;
        if (const int code = imagingkit::AllocateImage(&result, info.width, info.height, 1))
            return code;
        // The 8-bit outline becomes 1-bit by Floyd-Steinberg dithering, not by a plain cut at one
        // level.
        return imagingkit::ConvertToOneBit(jvimage32::kFloydSteinberg, eight.Get(), &result);
    });
}
