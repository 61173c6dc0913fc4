// Text on the clipboard for edit controls.
#pragma once

#include <win32/WinTypes.h>

#include <optional>
#include <string>
#include <string_view>

namespace user {

// Puts text on the clipboard as CF_TEXT, owned by the window; false when the clipboard is busy.
bool PutClipboardText(HWND owner, std::string_view text);
enum class PasteLines { First, All };
// The clipboard's CF_TEXT (its first line, or all of it), read within its block up to a NUL;
// nullopt when there is none.
std::optional<std::string> ClipboardText(HWND owner, PasteLines lines);

} // namespace user
