// Device capabilities of a context, or of the screen where a context has none of its own.
#pragma once

#include <win32/WinTypes.h>

namespace jv32 {

// The capability of `dc`, or of the screen when dc is null or a metafile context.
int DeviceCapsOrScreen(HDC dc, int index);

} // namespace jv32
