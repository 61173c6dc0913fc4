// A window's picture written as a PNG that replaces its destination in one step.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace tools {

// Saves what `window` shows to `path` through a FileReplacement; an empty text when written,
// else why not (the destination then is as it was).
std::string SaveWindowPicture(HWND window, const std::string& path, std::string_view toolName);

} // namespace tools
