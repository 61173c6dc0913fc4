// The layer records message boxes without showing a window. To picture one, the tour lays the
// recorded caption, text and icon out as a window of its own, as a box is drawn: the icon at the
// top left (the error and warning icons), the text beside it, an OK button centred below.
#pragma once

#include <windows.h>

#include <string>

namespace host {

// A visible window over `owner` showing the box; the caller destroys it. Null on failure.
HWND ShowRecordedBox(HWND owner, const std::string& caption, const std::string& text, UINT style);

} // namespace host
