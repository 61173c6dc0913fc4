// Text on the clipboard for edit controls.
#pragma once

#include <win32/WinTypes.h>

#include <optional>
#include <string>
#include <string_view>

namespace user {

// Puts text on the clipboard as CF_TEXT, owned by the window; false when the clipboard is busy.
bool PutClipboardText(HWND owner, std::string_view text);
// The first line of the clipboard's CF_TEXT, read within its block; nullopt when there is none.
std::optional<std::string> ClipboardTextLine(HWND owner);

} // namespace user
