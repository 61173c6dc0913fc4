// Copying and pasting edit text through the clipboard.
#include "controls/EditClipboard.h"

#include <win32/Clipboard.h>
#include <win32/Memory.h>

#include <cstring>

namespace user {

bool PutClipboardText(HWND owner, std::string_view text)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    if (!block)
        return false;
    auto* bytes = static_cast<char*>(GlobalLock(block));
    std::memcpy(bytes, text.data(), text.size());
    bytes[text.size()] = '\0';
    GlobalUnlock(block);
    if (!OpenClipboard(owner)) {
        GlobalFree(block);
        return false;
    }
    EmptyClipboard();
    const bool placed = SetClipboardData(CF_TEXT, block) != nullptr;
    CloseClipboard();
    if (!placed)
        GlobalFree(block);
    return placed;
}

std::optional<std::string> ClipboardTextLine(HWND owner)
{
    if (!OpenClipboard(owner))
        return std::nullopt;
    std::optional<std::string> text;
    if (HANDLE block = GetClipboardData(CF_TEXT)) {
        // The block is outside input: read within its size, up to a NUL or the first line break.
        const SIZE_T size = GlobalSize(block);
        if (const auto* bytes = static_cast<const char*>(GlobalLock(block))) {
            const std::string_view all(bytes, size);
            text = std::string(all.substr(0, all.find_first_of(std::string_view("\0\r\n", 3))));
            GlobalUnlock(block);
        }
    }
    CloseClipboard();
    return text;
}

} // namespace user
