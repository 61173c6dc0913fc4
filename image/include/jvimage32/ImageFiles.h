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
