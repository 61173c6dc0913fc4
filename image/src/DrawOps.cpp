// The drawing operations: an image made from the caller's DIB for the screen, fitted to a
// rectangle and shown on a DC.
#include <jvimage32/ImageOps.h>

#include "OpSteps.h"

#include <imagingkit/ImageRoles.h>
#include <win32/GdiDC.h>
#include <win32/GdiObjects.h>

#include <cstdlib>

namespace jvimage32 {

namespace {

using imagingkit::ImageDescriptor;

// Quantised derives 235 colours from the picture itself, KitDefault maps it to the kit's default
// palette, and Screen leaves the choice to the screen dither.
enum class DrawPalette { Quantised, KitDefault, Screen };

// The image to draw, made from the copy, which it may replace.
int MakeDrawnImage(DrawPalette palette, ImageDescriptor& copy)
{
    // The screen dither works on the copy itself, so this case needs no second image and no
    // replacement step.
    if (palette == DrawPalette::Screen)
        return DitherImageForScreen(copy);
    const BITMAPINFOHEADER header = *copy.header;
    WorkingImage drawn;
    if (const int code = imagingkit::AllocateImage(drawn.Get(), header.biWidth, header.biHeight, 8))
        return code;
    int code = imagingkit::kOk;
    if (palette == DrawPalette::Quantised) {
        code = imagingkit::QuantizeImage(235, &copy, drawn.Get());
    } else if (copy.colorCount == 2) {
        // A two-colour image is just widened to 8 bits; it skips the default palette and the
        // matching.
        code = imagingkit::ExpandToEightBits(&copy, drawn.Get());
    } else {
        // The palette must be in the target before the match, which is skipped when setting it
        // fails.
        code = imagingkit::SetDefaultPalette(drawn.Get());
        if (!code)
            code = imagingkit::MatchImagePalette(&copy, drawn.Get());
    }
    if (code)
        return code;
    return ReplaceImage(copy, *drawn.Get());
}

// Resizes the image to the device size of (0, 0, cx, cy) on the DC.
int FitToDevice(HDC hdc, int cx, int cy, ImageDescriptor& image)
{
    // The size arrives in logical units. Both corners are converted, because the DC's origin can
    // shift them and a single converted point would include that shift.
    POINT corners[2] = { { 0, 0 }, { cx, cy } };
    if (!LPtoDP(hdc, corners, 2))
        return imagingkit::kOutOfRange;
    // A mapping mode can flip an axis, so the difference may be negative. Corners landing on (10,
    // 400) and (210, 300) give 200 x 100.
    const LONG width = std::abs(corners[1].x - corners[0].x);
    const LONG height = std::abs(corners[1].y - corners[0].y);
    WorkingImage fitted;
    if (const int code = AllocateLike(image, width, height, image.header->biBitCount, *fitted.Get()))
        return code;
    if (const int code = imagingkit::ResizeImage(&image, fitted.Get()))
        return code;
    return ReplaceImage(image, *fitted.Get());
}

int Draw(DrawPalette palette, HWND owner, HDC hdc, HGLOBAL dib, int x, int y, int cx, int cy, int fit)
{
    if (!dib)
        return imagingkit::kCannotLock;
    return RunOperation([&] {
        WorkingImage image;
        if (const int code = CopyOfDib(dib, *image.Get()))
            return code;
        if (const int code = MakeDrawnImage(palette, *image.Get()))
            return code;
        // Without `fit`, or with a cx or cy that is not positive, the picture keeps its own size
        // in pixels.
        if (fit && cx > 0 && cy > 0) {
            if (const int code = FitToDevice(hdc, cx, cy, *image.Get()))
                return code;
        }
        // A null owner means prepare but do not show: conversion and fitting have already run, so
        // their errors are still reported, yet nothing is drawn. The window handle has no other
        // use here.
        if (!owner)
            return static_cast<int>(imagingkit::kOk);
        // ShowImage may hand back a palette through `made`, which this function then owns. The
        // code is kept first, so the palette is deleted whether or not showing succeeded.
        HPALETTE made = nullptr;
        const int code = imagingkit::ShowImage(hdc, &made, x, y, image.Get());
        if (made)
            DeleteObject(made);
        return code;
    });
}

} // namespace

} // namespace jvimage32

using jvimage32::DrawPalette;

int DrawQuality(HWND hOwner, HDC hdc, HGLOBAL hDib, int x, int y, int cx, int cy, int fit)
{
    // The exported drawing functions differ in this first argument alone; a change in Draw affects
    // them all.
    return jvimage32::Draw(DrawPalette::Quantised, hOwner, hdc, hDib, x, y, cx, cy, fit);
}

int DrawDefaultPalette(HWND hOwner, HDC hdc, HGLOBAL hDib, int x, int y, int cx, int cy, int fit)
{
    return jvimage32::Draw(DrawPalette::KitDefault, hOwner, hdc, hDib, x, y, cx, cy, fit);
}

int DrawMatchPalette(HWND hOwner, HDC hdc, HGLOBAL hDib, int x, int y, int cx, int cy, int fit)
{
    return jvimage32::Draw(DrawPalette::Screen, hOwner, hdc, hDib, x, y, cx, cy, fit);
}
