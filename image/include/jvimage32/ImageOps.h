// jvimage32's operations on packed DIBs: drawing through reduced palettes, conversions that make
// new DIBs, and operations that change the caller's DIB in place.
//
// Every operation takes the imaging kit's working copy of the caller's DIB (locked only while the
// copy is made) unless it says it views the DIB, and leaves the DIB unlocked and, when it fails,
// unchanged. Codes are 0 or negative: -40 for a DIB that is null or cannot be locked (unless said
// otherwise), else the kit's. Operations returning a handle give a new movable block that belongs
// to the caller, or 0, and store the code through `error` when one is given. Areas are RECTs
// whose right and bottom are exclusive; angles are in radians, positive turning
// counter-clockwise on the screen.
#pragma once

#include <jvimage32/ImageFiles.h>

#include <win32/GdiTypes.h>

// Drawing: the image is made from the copy (DrawQuality: quantised to 235 colours;
// DrawDefaultPalette: matched to the kit's default palette, a two-colour picture widened to 8
// bits; DrawMatchPalette: the copy, dithered when the screen has a palette), resized to the
// device size of (0, 0, cx, cy) when `fit` is non-zero and cx and cy are above 0, then shown at
// (x, y) when `hOwner` is non-null. Each returns the code.
JVIMAGE32_API int DrawQuality(HWND hOwner, HDC hdc, HGLOBAL hDib, int x, int y, int cx, int cy, int fit);
JVIMAGE32_API int DrawDefaultPalette(
    HWND hOwner, HDC hdc, HGLOBAL hDib, int x, int y, int cx, int cy, int fit);
JVIMAGE32_API int DrawMatchPalette(HWND hOwner, HDC hdc, HGLOBAL hDib, int x, int y, int cx, int cy, int fit);

// Conversions returning a new DIB.
// StretchDIB: to width x height at the DIB's depth; -1 for a side below 1 or the DIB's own size.
JVIMAGE32_API HGLOBAL StretchDIB(HGLOBAL hDib, int width, int height, int* error);
// CropDIB: the area, resized to width x height (the area's size when either is 0 or below); an
// area not within the picture (or none) gives -1.
JVIMAGE32_API HGLOBAL CropDIB(HGLOBAL hDib, const RECT* lpArea, int width, int height, int* error);
// ConvertDIB: a DIB with a palette becomes 24-bit, one without 8-bit quantised to 256 colours.
JVIMAGE32_API HGLOBAL ConvertDIB(HGLOBAL hDib, int* error);
// Makea8BitImage: reduced to 8 bits with `colors` colours (dithered); 8-bit DIBs are copied.
JVIMAGE32_API HGLOBAL Makea8BitImage(HGLOBAL hDib, int colors, int* error);
// ReduceColor8BitImage: 8 bits of `colors` colours (1..256), nearest colours, no dither.
JVIMAGE32_API HGLOBAL ReduceColor8BitImage(HGLOBAL hDib, int colors, int* error);
// MatchPalette: the DIB (viewed, so plain DIBs of 1, 4, 8 or 24 bits only) matched to 256
// entries of `lpPalette`, or the kit's standard palette when it is null, with dither `mode` (0
// none, else error diffusion). A null DIB or one that cannot be locked gives -50. DitherUp is
// MatchPalette with the standard palette.
JVIMAGE32_API HGLOBAL MatchPalette(HGLOBAL hDib, const RGBQUAD* lpPalette, int mode, int* error);
JVIMAGE32_API HGLOBAL DitherUp(HGLOBAL hDib, int mode, int* error);
// DIBfromBITMAP: a 24-bit DIB of the bitmap read through the palette when given; -50 for none.
JVIMAGE32_API HGLOBAL DIBfromBITMAP(HBITMAP hBitmap, HPALETTE hPalette, int* error);
// MakeaRotateImage: the DIB turned by `angle` onto a picture just large enough (its width
// |cos a|·w + |sin a|·h, its height |sin a|·w + |cos a|·h, rounded down) filled with 255 (white
// at 24 bits, the last index below); an angle that is not finite gives -1.
JVIMAGE32_API HGLOBAL MakeaRotateImage(HGLOBAL hDib, double angle, int* error);
// Outline1Bpp: the TIFF file read, its dark shapes outlined, as a black-and-white 1-bit DIB.
// Pictures of 8 bits or fewer only (-26 above).
JVIMAGE32_API HGLOBAL Outline1Bpp(LPCSTR lpFileName, int* error);

// In place: the result is written back into the caller's block, which grows when the result needs
// more room (a block its caller holds locked cannot grow: -14, the DIB unchanged).
// DIBToDevice: dithered for the screen when it has a palette and the DIB is true colour (to 256
// colours of the kit's standard palette at 8 bits per pixel, the sixteen VGA colours below);
// otherwise the DIB is left as it is.
JVIMAGE32_API int DIBToDevice(HGLOBAL hDib);
// MatrixConv: convolved with `lpMatrix`, nine weights row by row and a divisor (0 gives -1).
JVIMAGE32_API int MatrixConv(HGLOBAL hDib, const int* lpMatrix);
// Makea16ColorImage: reduced to 16 colours in an 8-bit DIB.
JVIMAGE32_API int Makea16ColorImage(HGLOBAL hDib);
// MatchUp: each DIB after the first, up to a null handle, remapped to the first one's palette and
// depth while no error occurs; DIBs remapped before a failure keep their new colours. A first DIB
// without a palette gives -26.
JVIMAGE32_API int MatchUp(HGLOBAL hFirst, ...);
// MakeaRotateImage2: the source (viewed) turned by `angle` into the target's own pixels (viewed),
// of the same depth; pixels no source pixel covers are kept. Either DIB null or not lockable
// gives -50; a DIB that cannot be viewed its view's code.
JVIMAGE32_API int MakeaRotateImage2(HGLOBAL hSource, HGLOBAL hTarget, double angle);
// CreateReducedDIBColorsPalette: the `count` (clamped to 1..256) colours chosen for the DIB
// (viewed), stored in `lpPalette`, which holds that many; returns the count, 0 on failure or for
// a null DIB or table.
JVIMAGE32_API int CreateReducedDIBColorsPalette(HGLOBAL hDib, RGBQUAD* lpPalette, int count);
// CalcHisto: 256 counts of the 8-bit DIB's indices within the area (the whole picture when null)
// stored in `lpTable`; returns 256, or 0 with the code (-50 for a DIB of another depth).
JVIMAGE32_API int CalcHisto(HGLOBAL hDib, DWORD* lpTable, const RECT* lpArea, int* error);
