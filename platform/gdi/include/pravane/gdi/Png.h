// Pictures of a DC written as PNG files, for tools that show what was drawn.
#pragma once

#include <win32/GdiTypes.h>

#include <string>

namespace gdi {

// Writes the whole bitmap a DC draws into (the selected bitmap of a memory DC, the desktop for a
// display DC) as an 8-bit RGB PNG. False when the DC draws into no bitmap or the file cannot be
// written; in the second case the last error says why.
PLATFORM_API bool WriteDCPng(HDC hdc, const std::string& path);

} // namespace gdi
