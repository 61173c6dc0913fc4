// Colours in the HLS model, drawing helpers for device contexts (bevel borders, box outlines,
// hatched fills, mapping set-up, clipping, regions), metafile-context detection, copies of
// global memory blocks, and pictures on the clipboard.
//
// Packed HLS values hold hue, lightness and saturation in bytes 0, 1 and 2, each on the scale
// 0 to 240 (hue wraps at 240). A colour change for ChangeHLS holds three signed bytes: a hue
// shift, and lightness and saturation changes in percent.
#pragma once

#include <jv32/Export.h>
#include <win32/WinTypes.h>

JV32_API DWORD RGBtoHLS(COLORREF color);
JV32_API COLORREF HLStoRGB(DWORD hls);
JV32_API COLORREF ChangeHLS(COLORREF color, DWORD change);
// Grey of (2 red + 5 green + blue) / 8.
JV32_API COLORREF ChangeColorToGray(COLORREF color);

// A new movable, zero-initialised block holding the first `bytes` of the source (all of it for
// 0, and never more than it holds); null for a null, invalid or empty source or no memory.
JV32_API HGLOBAL CopyHandle32(HGLOBAL source, ULONG bytes);

// 1 for a metafile device context.
JV32_API int IsMetafileDC(HDC dc);
// The TECHNOLOGY capability, with metafile contexts on a display reported as DT_METAFILE.
JV32_API int GetDeviceTechnology(HDC dc);

// Bevel frame of `width` around the outside of the rectangle: top-left bands in one colour,
// bottom-right bands in the other.
JV32_API void DrawBorder(HDC dc, RECT* rect, int width, COLORREF topLeft, COLORREF bottomRight);
// Sunken / raised bevel around a dialog control.
JV32_API void DrawInsideDlgBorder(HWND dialog, int controlId, int width);
JV32_API void DrawOutsideDlgBorder(HWND dialog, int controlId, int width);
// Outline of the rectangle with the current pen; the result of the last line.
JV32_API BOOL KZ_DrawBox(HDC dc, RECT rect);
// Hatches the rectangle in one colour: the style's low word picks pattern 1 to 7 (vertical,
// horizontal, both, two diagonals, both diagonals), its high word the gap; 0 draws nothing.
JV32_API int FillRectSemiTransparent(
    HDC dc, int left, int top, int right, int bottom, COLORREF color, int style);
// Sets the mapping mode (when not 0), the window origin and extent from `window` (halved until
// it fits 16 bits) and the viewport origin and extent from `viewport` (divided alike).
JV32_API int SetDrawingMap(HDC dc, int mapMode, RECT* viewport, RECT* window);
// Reads them back as origin and origin + extent; 0 for a null or metafile context.
JV32_API int GetDCSetings(HDC dc, int* mapMode, RECT* viewport, RECT* window);
// Intersects the clipping region with the rectangle; the platform's region-type result.
JV32_API int InterClipRect(HDC dc, int left, int top, int right, int bottom, RECT* viewport, RECT* window);
// The region becomes the union of itself moved by (±dx, ±dy).
JV32_API int InflateRgn(HRGN region, int dx, int dy);

// Puts a metafile picture (the window's client area fitted to `aspect`) or a packed DIB on the
// clipboard as a copy of `data`; 1 when the clipboard took it.
JV32_API int CopyToClipboard(HWND window, unsigned format, HGLOBAL data, double aspect);
// A new copy of the clipboard's picture, or null; the caller owns it and frees it by its kind.
// CF_DIB: a global memory block holding the packed DIB, freed with GlobalFree.
// CF_METAFILEPICT: the picture's metafile, an HMETAFILE typed as HGLOBAL, freed with
// DeleteMetaFile (GlobalFree does not know it); `aspect`, when given, receives the picture's
// x extent / y extent.
JV32_API HGLOBAL CopyFromClipboard(HWND window, unsigned format, double* aspect);
JV32_API int ClearClipboard(HWND window);
