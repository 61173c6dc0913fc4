// The image filters: a working copy of the caller's DIB (locked only while it is made), the
// kit's effect on it in place, and the result made into a new packed DIB, under the wait cursor.
#include <jvimage32/ImageFilters.h>

#include "WaitCursor.h"
#include "WorkingImage.h"

#include <imagingkit/ImageFilters.h>
#include <imagingkit/ImageRoles.h>
#include <pravane/kernel/ExportBoundary.h>
#include <pravane/kernel/Guards.h>

namespace jvimage32 {

namespace {

using imagingkit::ImageDescriptor;

// The defaults describe a failure, a null handle with an error code, so a result counts as success
// just when a step has set the code to 0.
struct FilterResult {
    HGLOBAL dib = nullptr;
    int code = imagingkit::kNotSupported;
};

// What a filter answers when the standard library throws inside it.
FilterResult ThrownResult(kernel::Thrown thrown)
{
    // An exception becomes a code with a null handle, so a filter that throws looks to its caller
    // like one that failed normally.
    return { nullptr, imagingkit::kThrownCodes.For(thrown) };
}

// The error pointer is optional; without it a null handle is the caller's sign of failure.
HGLOBAL Finish(const FilterResult& result, int* error)
{
    if (error)
        *error = result.code;
    return result.dib;
}

// `effect(image)` works on the working copy in place.
template <typename Effect>
HGLOBAL Filter(HGLOBAL dib, int* error, Effect effect)
{
    // Declared outside the guarded call, the wait cursor covers copying, the effect and the
    // building of the new DIB, and ends on the failure paths too.
    const WaitCursor wait;
    return Finish(kernel::CatchStandard<FilterResult>(
                      [&] {
                          FilterResult result;
                          WorkingImage copy;
                          // The assignment inside the condition is deliberate: it stores the code
                          // and tests it at once. On a non-zero code the handle is still null, so
                          // no half-finished picture gets out.
                          if ((result.code = CopyOfDib(dib, *copy.Get())))
                              return result;
                          if ((result.code = effect(copy.Get())))
                              return result;
                          // The new DIB is made from the copy after the effect has succeeded, so
                          // the caller receives a separate handle and keeps its own.
                          result.dib = ImageToHandle(*copy.Get(), result.code);
                          return result;
                      },
                      ThrownResult),
        error);
}

// The same over two DIBs: the effect writes into the first copy.
template <typename Effect>
HGLOBAL FilterTwo(HGLOBAL dib, HGLOBAL cover, int* error, Effect effect)
{
    const WaitCursor wait;
    return Finish(kernel::CatchStandard<FilterResult>(
                      [&] {
                          FilterResult result;
                          WorkingImage copy;
                          WorkingImage coverCopy;
                          // Both handles are tested before either is copied, so a missing cover
                          // costs no copy of the first picture.
                          if (!dib || !cover) {
                              result.code = imagingkit::kCannotLock;
                              return result;
                          }
                          // The || stops at the first failure: if the first copy fails the second
                          // is not tried, and `code` holds the first one's error.
                          if ((result.code = CopyOfDib(dib, *copy.Get()))
                              || (result.code = CopyOfDib(cover, *coverCopy.Get())))
                              return result;
                          // The effect must leave its result in the first image, because the
                          // cover's copy is dropped when the lambda ends.
                          if ((result.code = effect(copy.Get(), coverCopy.Get())))
                              return result;
                          result.dib = ImageToHandle(*copy.Get(), result.code);
                          return result;
                      },
                      ThrownResult),
        error);
}

// Gray over the whole image: an 8-bit image in place, any other into a new 8-bit image that
// replaces it.
int GrayWhole(ImageDescriptor& image)
{
    const BITMAPINFOHEADER& header = *image.header;
    // Last column and row are inclusive, so a 640 x 480 image gets the area 0, 0, 639, 479. Any
    // smaller area set before is widened, so that no part stays in colour.
    if (const int code = imagingkit::SetWorkingArea(&image, 0, 0, header.biWidth - 1, header.biHeight - 1))
        return code;
    // The gray result is 8-bit, so an image of that depth can be its own target. Another depth
    // needs a fresh 8-bit image, which then takes the original's place.
    if (header.biBitCount == 8)
        return imagingkit::ConvertToGray(&image, &image);
    WorkingImage gray;
    if (const int code = imagingkit::AllocateImage(gray.Get(), header.biWidth, header.biHeight, 8))
        return code;
    if (const int code = imagingkit::ConvertToGray(&image, gray.Get()))
        return code;
    return ReplaceImage(image, *gray.Get());
}

// Contrast 20..240, gray, the kit's outline, negative; the first failure ends the chain.
int OutlineChain(ImageDescriptor* image)
{
    // Each step reads what the one before left in the same image, so the order matters: the
    // contrast stretch still sees the original colours, and the outline gets an 8-bit gray
    // picture.
    if (const int code = imagingkit::StretchContrast(20, 240, image, image))
        return code;
    // This may change the depth behind `image`, for example from 24 to 8 bits. The steps below go
    // through the same descriptor and therefore see the replacement.
    if (const int code = GrayWhole(*image))
        return code;
    if (const int code = imagingkit::Outline(image, image))
        return code;
    // Inverting comes last so that it acts on the finished outline and not on the picture the
    // edges are taken from.
    return imagingkit::Negative(image, image);
}

} // namespace

} // namespace jvimage32

using imagingkit::ImageDescriptor;
using jvimage32::Filter;

HGLOBAL BlurImage(HGLOBAL hDib, int* error)
{
    // The image is passed as both source and target, the pattern the single-image filters here
    // share; the kit's effect overwrites the working copy, not the caller's DIB.
    return Filter(hDib, error, [](ImageDescriptor* image) { return imagingkit::Blur(image, image); });
}

HGLOBAL BlurThreshImage(int threshold, HGLOBAL hDib, int* error)
{
    // Capturing the parameter by reference is sound because Filter runs the lambda before it
    // returns.
    return Filter(hDib, error,
        [&](ImageDescriptor* image) { return imagingkit::BlurBelowThreshold(threshold, image, image); });
}

HGLOBAL ChangeImageBright(int amount, HGLOBAL hDib, int* error)
{
    return Filter(hDib, error,
        [&](ImageDescriptor* image) { return imagingkit::ChangeBrightness(amount, image, image); });
}

HGLOBAL CoverImage(int percent, HGLOBAL hDib, HGLOBAL hCover, int* error)
{
    return jvimage32::FilterTwo(hDib, hCover, error, [&](ImageDescriptor* image, ImageDescriptor* cover) {
        // The first image appears twice, as one input and as the target, so the blend lands where
        // FilterTwo looks for it.
        return imagingkit::Cover(percent, image, cover, image);
    });
}

HGLOBAL CoverClearImage(int clear, HGLOBAL hDib, HGLOBAL hCover, int* error)
{
    return jvimage32::FilterTwo(hDib, hCover, error, [&](ImageDescriptor* image, ImageDescriptor* cover) {
        // Argument order matters here as well: picture, cover, then the picture again as target.
        return imagingkit::CoverClear(clear, image, cover, image);
    });
}

HGLOBAL CreateImageOutLine(HGLOBAL hDib, int* error)
{
    // The whole chain runs as a single effect, so a failure in any of its steps yields a null
    // handle and that step's code.
    return Filter(hDib, error, jvimage32::OutlineChain);
}

HGLOBAL DilateImage(int passes, HGLOBAL hDib, int* error)
{
    return Filter(
        hDib, error, [&](ImageDescriptor* image) { return imagingkit::Dilate(passes, image, image); });
}

HGLOBAL ErodeImage(int passes, HGLOBAL hDib, int* error)
{
    return Filter(
        hDib, error, [&](ImageDescriptor* image) { return imagingkit::Erode(passes, image, image); });
}

HGLOBAL ExchangeImageLevel(int low, int high, int level, HGLOBAL hDib, int* error)
{
    return Filter(hDib, error,
        [&](ImageDescriptor* image) { return imagingkit::ExchangeLevel(low, high, level, image, image); });
}

HGLOBAL GammaBrightenImage(double gamma, HGLOBAL hDib, int* error)
{
    return Filter(
        hDib, error, [&](ImageDescriptor* image) { return imagingkit::CorrectGamma(gamma, image, image); });
}

HGLOBAL HistoBrightenImage(HGLOBAL hDib, int* error)
{
    return Filter(
        hDib, error, [](ImageDescriptor* image) { return imagingkit::BrightenFromHistogram(image, image); });
}

HGLOBAL HistoEqualizeImage(HGLOBAL hDib, int* error)
{
    return Filter(
        hDib, error, [](ImageDescriptor* image) { return imagingkit::EqualizeHistogram(image, image); });
}

HGLOBAL IxpandImageContrast(int low, int high, HGLOBAL hDib, int* error)
{
    // The same stretch starts the outline chain with the fixed limits 20 and 240; here the caller
    // chooses them.
    return Filter(hDib, error,
        [&](ImageDescriptor* image) { return imagingkit::StretchContrast(low, high, image, image); });
}

HGLOBAL KodalithImage(int threshold, HGLOBAL hDib, int* error)
{
    return Filter(
        hDib, error, [&](ImageDescriptor* image) { return imagingkit::Kodalith(threshold, image, image); });
}

HGLOBAL NegativeImage(HGLOBAL hDib, int* error)
{
    return Filter(hDib, error, [](ImageDescriptor* image) { return imagingkit::Negative(image, image); });
}

HGLOBAL PixellizeImage(int side, HGLOBAL hDib, int* error)
{
    return Filter(
        hDib, error, [&](ImageDescriptor* image) { return imagingkit::Pixellize(side, image, image); });
}

HGLOBAL RemoveImageNoise(HGLOBAL hDib, int* error)
{
    return Filter(hDib, error, [](ImageDescriptor* image) { return imagingkit::RemoveNoise(image, image); });
}

HGLOBAL SharpenGentleImage(HGLOBAL hDib, int* error)
{
    return Filter(
        hDib, error, [](ImageDescriptor* image) { return imagingkit::SharpenGently(image, image); });
}

HGLOBAL SharpenImage(HGLOBAL hDib, int* error)
{
    return Filter(hDib, error, [](ImageDescriptor* image) { return imagingkit::Sharpen(image, image); });
}
