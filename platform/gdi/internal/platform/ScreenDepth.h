// The colour depth the screen reports: what GetDeviceCaps answers for BITSPIXEL and NUMCOLORS on
// display DCs and on DCs made compatible with the screen afterwards. The desktop itself stays
// true colour; a test sets 8 or 4 to run the code that programs keep for palette screens.
#pragma once

#include <win32/WinTypes.h>

namespace gdi {

// 32 until set; values outside 1..32 are ignored.
PLATFORM_API void SetScreenBitsPerPixel(int bits);
PLATFORM_API int ScreenBitsPerPixel();

} // namespace gdi
