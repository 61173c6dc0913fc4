// How the clipboard frees data of formats whose global memory holds further handles (a
// metafile picture holds a metafile): the area that owns the handle kind registers a releaser.
#pragma once

#include <win32/WinTypes.h>

namespace user {

using ClipboardReleaser = void (*)(HANDLE data);
// Called instead of GlobalFree when data of the format leaves the clipboard.
PLATFORM_API void SetClipboardReleaser(UINT format, ClipboardReleaser releaser);

} // namespace user
