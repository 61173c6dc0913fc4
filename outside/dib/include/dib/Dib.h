// The DIB library: packed device-independent bitmaps in movable global memory, passed as
// handles that the caller frees with GlobalFree. Loaded from resources, read and written as
// bitmap files and as blocks, measured, created, drawn into and onto DCs, masked and converted.
#pragma once

#include <win32/Gdi.h>
#include <win32/Memory.h>

#include <chunkio32/DRIFF.h>

#define DIB_API __attribute__((visibility("default")))

class CFile;

// The kinds of GetDIBSizeInfo.
#define DIB_SIZE_PACKED 2 // header, masks, colour table and pixels

// The modes of DrawDIB: both draw the whole picture into the rectangle with the raster
// operation; the masked draw's two calls use the second.
#define DIB_DRAW_PLAIN 0
#define DIB_DRAW_MASKED 3

// The flag of DIB_CreateMask: the colour is an RGB value, or a colour value that may name a
// palette index (0x01000000 | index).
#define DIB_MASK_COLORVALUE 0
#define DIB_MASK_RGB 1

// The bitmap resource `lpName` of the module as a DIB, or 0.
DIB_API HGLOBAL LoadDIB(HINSTANCE hInst, LPCSTR lpName);
// Copies the DIB's BITMAPINFOHEADER; FALSE when it is not a sound DIB.
DIB_API BOOL GetDIBInfo(HGLOBAL hDib, BITMAPINFOHEADER* lpbi);
// The byte size of what starts at `lpbi` for the kind (only DIB_SIZE_PACKED), taken from the
// header: biClrUsed entries (2^bits when 0, up to 8 bits), bit-field masks, the rows or
// biSizeImage of run-length data. 0 for a header that is not sound or another kind.
DIB_API DWORD GetDIBSizeInfo(const BITMAPINFO* lpbi, int kind);
// A new DIB of the header's form, every pixel 0. The colour table is the palette's entries when
// one is given, else the standard table of the depth (black and white; the 16 standard colours;
// a colour cube and grays). 0 for a header it cannot make.
DIB_API HGLOBAL CreateDIB(const BITMAPINFOHEADER* lpbi, HPALETTE hPal);
// A palette of the colour table of the locked DIB that starts at `lpbi`, or 0 when it has none.
DIB_API HPALETTE CreateDIBPalette(const BITMAPINFOHEADER* lpbi);
// A memory DC whose drawing goes into the DIB once DeleteDibDC ends it; 0 when the DIB cannot
// be drawn into (run-length data, a damaged block).
DIB_API HDC CreateDibDC(HGLOBAL hDib);
// Ends a DC from CreateDibDC and copies what was drawn into the DIB. FALSE when either is stale.
DIB_API BOOL DeleteDibDC(HGLOBAL hDib, HDC hdc);
// A 1-bit DIB of the same size whose pixels are 1 (white) where the DIB has the colour and 0
// (black) elsewhere: drawn with SRCAND it keeps what lies under the transparent pixels.
DIB_API HGLOBAL DIB_CreateMask(HGLOBAL hDib, COLORREF color, int flag);
// A 24-bit copy for the DC, the pixels the mask marks made black so that SRCPAINT leaves what
// the mask kept; 0 on failure (the caller then draws the DIB itself). `colors` is the most the
// device shows; every DC of this layer shows true colour, so it changes nothing.
DIB_API HGLOBAL DIB_Dither(HGLOBAL hDib, HDC hdc, HGLOBAL hMask, int colors);
// Draws the whole DIB stretched into (x, y, cx, cy) with the raster operation; FALSE on failure.
DIB_API BOOL DrawDIB(HDC hdc, HGLOBAL hDib, int x, int y, int cx, int cy, int mode, DWORD rop);
// A DIB read from a bitmap file (BITMAPFILEHEADER and packed DIB) at the file's position, which
// then lies behind it; 0, the position unchanged, when it is not one. File exceptions pass.
DIB_API HGLOBAL ReadDIB(CFile* pFile);
// Writes the DIB as a bitmap file at the file's position; FALSE for a DIB that is not sound.
// File exceptions pass.
DIB_API BOOL WriteDIB(CFile* pFile, HGLOBAL hDib);
// The image (block "DIBi") and the mask (block "DIBm", 0 when missing) that SaveDIB wrote at the
// current level; 0 when there is no sound image.
DIB_API HGLOBAL OpenDIB(DRIFF& riff, HGLOBAL* phMask);
// Writes the image and, when given, the mask as blocks at the current level; FALSE when a DIB is
// not sound or a block could not be made.
DIB_API BOOL SaveDIB(DRIFF& riff, HGLOBAL hDib, HGLOBAL hMask);
