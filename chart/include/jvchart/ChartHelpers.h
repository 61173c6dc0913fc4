// What the chart engines share besides their data: global memory with a retry box, the font
// they make from a face, a style and a size, and colour shades.
#pragma once

#include <jvchart/Export.h>

#include <win32/WinTypes.h>

// The system's global allocation, tried again while it fails and the user asks to retry.
JVCHART_API HGLOBAL KU_GlobalAlloc(UINT flags, SIZE_T bytes);
// 0 for a block; for null, asks (Abort, Retry, Ignore) and answers 1 for Retry.
JVCHART_API int KU_WantToRetry(HGLOBAL block);
// Unlocks the block until no lock is left, then frees it; null when it was freed.
JVCHART_API HGLOBAL KU_GlobalRelease(HGLOBAL block);

// A font of that face, height and width: bold with style bit 0, italic with bit 1, underlined
// with bit 2; every other field 0. The byte argument is not used.
JVCHART_API HFONT KU_CreateFont(const char* face, BYTE unused, BYTE style, int height, int width);

// The colour with each component scaled by percent, clamped to 255; the top byte dropped.
JVCHART_API COLORREF KU_ColorShade(COLORREF color, int percent);
