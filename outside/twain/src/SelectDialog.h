// The manager's own source-selection dialog: the sources in a list, OK and Cancel.
#pragma once

#include <win32/WinTypes.h>

#include <optional>
#include <string>
#include <vector>

namespace twain {

// The chosen name's position, or nothing when the user cancelled.
std::optional<size_t> RunSelectDialog(HWND parent, const std::vector<std::string>& names, size_t current);

} // namespace twain
