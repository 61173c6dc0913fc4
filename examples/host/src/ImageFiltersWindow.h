// The "Image filters" window the host opens from its File menu: the sample picture, read
// through ReadPNG, and the result of each of jvimage32's nineteen filters as labelled thumbnails.
#pragma once

#include <windows.h>

namespace host {

// Opens (or brings forward) the window over `owner`; it frees its pictures when closed. When
// the sample cannot be read, the error is shown with VicMessageBox and no window opens. The
// window, or null.
HWND OpenImageFiltersWindow(HWND owner);
// The window when it is open, else null.
HWND FindImageFiltersWindow();

} // namespace host
