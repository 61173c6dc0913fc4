// jvimage32's picture readers: BMP, GIF, PNG, JPEG, PCX, TARGA, TIFF and BIF files, or file
// images in global memory, read into packed DIBs in new movable global blocks that belong to the
// caller. Each reader returns the block, or 0, and stores its code through `error` when one is
// given: 0, or a negative code of the imaging kit, -50 for what is not supported.
#pragma once

#include <win32/Memory.h>

#define JVIMAGE32_API extern "C" __attribute__((visibility("default")))

// `lpSource` is a file name when `fromMemory` is 0, else the start of a global block holding the
// whole file image, whose size bounds every read (a pointer that starts no block gives -50).
JVIMAGE32_API HGLOBAL ReadBMP(LPCSTR lpSource, int* error, int fromMemory);
JVIMAGE32_API HGLOBAL ReadPNG(LPCSTR lpSource, int* error, int fromMemory);
JVIMAGE32_API HGLOBAL ReadJPEG(LPCSTR lpSource, int* error, int fromMemory);
JVIMAGE32_API HGLOBAL ReadTIFF(LPCSTR lpSource, int* error, int fromMemory);
// Files only: a memory source gives -50.
JVIMAGE32_API HGLOBAL ReadPCX(LPCSTR lpSource, int* error, int fromMemory);
JVIMAGE32_API HGLOBAL ReadTARGA(LPCSTR lpSource, int* error, int fromMemory);
// No format: always 0 and -50.
JVIMAGE32_API HGLOBAL ReadBIF(LPCSTR lpSource, int* error, int fromMemory);
// `transparent`, when given, receives 0x01000000 | index of the GIF's transparent colour, or -1
// when it has none, once the header was read and the image allocated.
JVIMAGE32_API HGLOBAL ReadGIF(LPCSTR lpSource, int* error, int* transparent, int fromMemory);

// The picture writers: the DIB (only read, and left unlocked) encoded into the file named by
// `lpTarget` when `toMemory` is 0, else into a new global block sized exactly to the file whose
// start is stored through `lpTarget` (a BYTE**); the caller frees the block. Each returns 0 or a
// negative code: -40 when the DIB cannot be locked, -50 for what is not supported. Options out of
// range are taken as 0; their meanings are the imaging kit's:
// - WriteBMP: 0 plain, 1 run lengths. WritePNG: 0-9 the deflate level, 10 interlaced; the
//   pixels go in the smallest form that keeps their colours (gray, a palette of the colours
//   used, else RGB), whatever the DIB's depth.
// - WriteGIF: bits 1 interlaced, 2 the value is the transparent index, 8 GIF89a.
// - WriteJPEG: 0 baseline, 1 progressive, 2 optimised; the value is the quality, 1..100.
// - WriteTIFF: 0 none, 2, 3, 4 (1 is 0); pictures of 8 bits or fewer always go with 2.
// - WritePCX (options ignored) and WriteTARGA (0 plain, 1 run lengths): files only.
// Pictures deeper than a format holds are reduced to 8 bits first.
JVIMAGE32_API int WriteBMP(HGLOBAL hDib, LPVOID lpTarget, int options, int value, int toMemory);
JVIMAGE32_API int WriteGIF(HGLOBAL hDib, LPVOID lpTarget, int options, int value, int toMemory);
JVIMAGE32_API int WriteJPEG(HGLOBAL hDib, LPVOID lpTarget, int options, int value, int toMemory);
JVIMAGE32_API int WritePCX(HGLOBAL hDib, LPVOID lpTarget, int options, int value, int toMemory);
JVIMAGE32_API int WritePNG(HGLOBAL hDib, LPVOID lpTarget, int options, int value, int toMemory);
JVIMAGE32_API int WriteTARGA(HGLOBAL hDib, LPVOID lpTarget, int options, int value, int toMemory);
JVIMAGE32_API int WriteTIFF(HGLOBAL hDib, LPVOID lpTarget, int options, int value, int toMemory);
JVIMAGE32_API int WriteBIF(HGLOBAL hDib, LPVOID lpTarget, int options, int value, int toMemory);
