// The DIB operations that change the caller's DIB, or read it: screen dither, convolution,
// 16-colour reduction, palette sharing, rotation into another DIB, reduced palettes, histograms.
#include <jvimage32/ImageOps.h>

#include "OpSteps.h"

#include <imagingkit/ImageRoles.h>
#include <pravane/kernel/Guards.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <numbers>

namespace jvimage32 {

namespace {

using imagingkit::ImageDescriptor;

// Runs `change` on the working copy of the DIB, then writes the copy back into it.
template <class Change>
int ChangeInPlace(HGLOBAL dib, Change&& change)
{
    // Nothing is written to the DIB until the change has succeeded on the copy, so a failing
    // change leaves the caller's picture as it was.
    return RunOperation([&] {
        if (!dib)
            return static_cast<int>(imagingkit::kCannotLock);
        WorkingImage copy;
        if (const int code = CopyOfDib(dib, *copy.Get()))
            return code;
        if (const int code = change(*copy.Get()))
            return code;
        return WriteBackToDib(*copy.Get(), dib);
    });
}

// The DIB remapped to the palette and depth of `first`, written back.
int RemapTo(const ImageDescriptor& first, HGLOBAL dib)
{
    // Size comes from the partner and depth from `first`: with an 8-bit first image, a 24-bit
    // partner of 640 x 480 becomes an 8-bit one of 640 x 480.
    WorkingImage copy;
    if (const int code = CopyOfDib(dib, *copy.Get()))
        return code;
    WorkingImage remapped;
    const int bits = first.header->biBitCount;
    if (const int code
        = AllocateLike(first, copy->header->biWidth, copy->header->biHeight, bits, *remapped.Get()))
        return code;
    if (const int code = imagingkit::MatchImagePalette(copy.Get(), remapped.Get()))
        return code;
    return WriteBackToDib(*remapped.Get(), dib);
}

int Rotate(HGLOBAL source, HGLOBAL target, double angle)
{
    // No working copies are made here: the rotation reads and writes through views of the locked
    // blocks, so both locks must last until it has finished.
    const kernel::GlobalLockGuard from(source);
    const kernel::GlobalLockGuard to(target);
    if (!source || !target || !from || !to)
        return imagingkit::kNotSupported;
    if (!std::isfinite(angle))
        return imagingkit::kOutOfRange;
    ImageDescriptor sourceView;
    ImageDescriptor targetView;
    if (const int code = imagingkit::ViewDibImage(from.Get(), &sourceView))
        return code;
    if (const int code = imagingkit::ViewDibImage(to.Get(), &targetView))
        return code;
    // The target keeps the size its owner gave it; unlike MakeaRotateImage, no bounding box is
    // worked out and no background is filled first.
    return imagingkit::RotateImage(angle * 180.0 / std::numbers::pi, &sourceView, &targetView);
}

int ReducedPalette(HGLOBAL dib, RGBQUAD* palette, int count)
{
    const kernel::GlobalLockGuard lock(dib);
    if (!lock)
        return imagingkit::kCannotLock;
    ImageDescriptor view;
    if (const int code = imagingkit::ViewDibImage(lock.Get(), &view))
        return code;
    // The picture is reduced just to obtain its colour table; the reduced pixels are thrown away
    // and the caller's DIB is not changed.
    WorkingImage reduced;
    if (const int code
        = imagingkit::AllocateImage(reduced.Get(), view.header->biWidth, view.header->biHeight, 8))
        return code;
    // `count` is expected to be 1 to 256, which the exported function ensures by clamping. It sets
    // the colour target here and the number of entries copied below.
    reduced->colorCount = count;
    if (const int code = imagingkit::ReduceImageColors(&view, reduced.Get()))
        return code;
    std::copy_n(reduced->palette, count, palette);
    return imagingkit::kOk;
}

int Histogram(HGLOBAL dib, DWORD* table, const RECT* area)
{
    {
        // This lock serves the depth check alone and is released at the end of the block, before
        // the DIB is copied.
        const kernel::GlobalLockGuard lock(dib);
        if (!lock)
            return imagingkit::kCannotLock;
        // Other depths are refused, not converted, so the counts refer to the DIB's own 8-bit
        // pixel values.
        if (lock.As<BITMAPINFOHEADER>()->biBitCount != 8)
            return imagingkit::kNotSupported;
    }
    WorkingImage copy;
    if (const int code = CopyOfDib(dib, *copy.Get()))
        return code;
    // The RECT's far edges are exclusive and the working area's are inclusive: 0 to 50 becomes 0
    // to 49. A null area leaves the working area as the copy has it.
    if (area)
        imagingkit::SetWorkingArea(copy.Get(), area->left, area->top, area->right - 1, area->bottom - 1);
    return imagingkit::ImageHistogram(copy.Get(), table);
}

} // namespace

} // namespace jvimage32

using imagingkit::ImageDescriptor;
using jvimage32::RunOperation;
using jvimage32::WorkingImage;

int DIBToDevice(HGLOBAL hDib)
{
    // The steps are spelled out instead of using ChangeInPlace, which would write the copy back
    // even when no dither is needed.
    return RunOperation([&] {
        if (!hDib)
            return static_cast<int>(imagingkit::kCannotLock);
        WorkingImage copy;
        if (const int code = jvimage32::CopyOfDib(hDib, *copy.Get()))
            return code;
        // Nothing to dither: the DIB stays byte for byte as it is.
        if (!jvimage32::NeedsScreenDither(*copy.Get()))
            return static_cast<int>(imagingkit::kOk);
        if (const int code = jvimage32::DitherImageForScreen(*copy.Get()))
            return code;
        return jvimage32::WriteBackToDib(*copy.Get(), hDib);
    });
}

int MatrixConv(HGLOBAL hDib, const int* lpMatrix)
{
    return jvimage32::ChangeInPlace(
        hDib, [&](ImageDescriptor& copy) { return imagingkit::ConvolveImage(lpMatrix, &copy, &copy); });
}

int Makea16ColorImage(HGLOBAL hDib)
{
    return jvimage32::ChangeInPlace(hDib, [](ImageDescriptor& copy) {
        WorkingImage reduced;
        if (const int code
            = imagingkit::AllocateImage(reduced.Get(), copy.header->biWidth, copy.header->biHeight, 8))
            return code;
        // The 16 colours are a limit on the table, not a change to 4 bits per pixel: the reduced
        // image stays 8-bit.
        reduced->colorCount = 16;
        if (const int code = imagingkit::ReduceImageColors(&copy, reduced.Get()))
            return code;
        // ChangeInPlace writes back `copy`, so the reduced image has to take its place before the
        // lambda ends.
        return jvimage32::ReplaceImage(copy, *reduced.Get());
    });
}

int MatchUp(HGLOBAL hFirst, ...)
{
    // The partners follow as HGLOBAL values and the list must end with a null HGLOBAL. A plain 0
    // is passed as an int, which can be narrower than a handle, so callers should cast it.
    va_list partners;
    va_start(partners, hFirst);
    // The early returns leave just the lambda, so va_end below is still reached after a failure.
    const int result = RunOperation([&] {
        if (!hFirst)
            return static_cast<int>(imagingkit::kCannotLock);
        WorkingImage first;
        if (const int code = jvimage32::CopyOfDib(hFirst, *first.Get()))
            return code;
        // The first DIB supplies the palette for the others, so it must be of a depth that has
        // one.
        if (first->header->biBitCount > 8)
            return static_cast<int>(imagingkit::kBitsNotSupported);
        // The loop ends at the first partner that fails. Partners before it have already been
        // rewritten and stay so; later ones are untouched.
        while (const HGLOBAL partner = va_arg(partners, HGLOBAL)) {
            if (const int code = jvimage32::RemapTo(*first.Get(), partner))
                return code;
        }
        return static_cast<int>(imagingkit::kOk);
    });
    va_end(partners);
    return result;
}

int MakeaRotateImage2(HGLOBAL hSource, HGLOBAL hTarget, double angle)
{
    return RunOperation([&] { return jvimage32::Rotate(hSource, hTarget, angle); });
}

int CreateReducedDIBColorsPalette(HGLOBAL hDib, RGBQUAD* lpPalette, int count)
{
    if (!hDib || !lpPalette)
        return 0;
    // A count of 0 becomes 1 and 300 becomes 256. The caller's array needs room for the clamped
    // number, so even a request for 0 writes one entry.
    const int clamped = std::clamp(count, 1, 256);
    const int code = RunOperation([&] { return jvimage32::ReducedPalette(hDib, lpPalette, clamped); });
    // The answer is the number of entries written, or 0 on failure; the error code itself is not
    // passed on.
    return code ? 0 : clamped;
}

int CalcHisto(HGLOBAL hDib, DWORD* lpTable, const RECT* lpArea, int* error)
{
    int code = imagingkit::kCannotLock;
    if (hDib && lpTable)
        code = RunOperation([&] { return jvimage32::Histogram(hDib, lpTable, lpArea); });
    if (error)
        *error = code;
    // Success is reported as 256, one for each possible 8-bit value, and failure as 0; the reason
    // goes through `error` when it is given.
    return code ? 0 : 256;
}
