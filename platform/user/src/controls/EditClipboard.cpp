// Copying and pasting edit text through the clipboard.
#include "controls/EditClipboard.h"

#include <pravane/kernel/Guards.h>
#include <win32/Clipboard.h>
#include <win32/Memory.h>

#include <cstring>

namespace user {

bool PutClipboardText(HWND owner, std::string_view text)
{
    kernel::GlobalMemory block(GlobalAlloc(GMEM_MOVEABLE, text.size() + 1));
    if (!block)
        return false;
    {
        const kernel::GlobalLockGuard lock(block.Get());
        if (!lock)
            return false;
        auto* bytes = lock.As<char>();
        std::memcpy(bytes, text.data(), text.size());
        bytes[text.size()] = '\0';
    }
    if (!OpenClipboard(owner))
        return false;
    EmptyClipboard();
    const bool placed = SetClipboardData(CF_TEXT, block.Get()) != nullptr;
    CloseClipboard();
    if (placed)
        block.Detach(); // the clipboard frees it from now on
    return placed;
}

std::optional<std::string> ClipboardText(HWND owner, PasteLines lines)
{
    if (!OpenClipboard(owner))
        return std::nullopt;
    std::optional<std::string> text;
    if (HANDLE block = GetClipboardData(CF_TEXT)) {
        // The block is outside input: read within its size, up to a NUL (or the first line break).
        const SIZE_T size = GlobalSize(block);
        if (const kernel::GlobalLockGuard lock(block); lock) {
            const std::string_view all(lock.As<const char>(), size);
            const std::string_view ends
                = lines == PasteLines::First ? std::string_view("\0\r\n", 3) : std::string_view("\0", 1);
            text = std::string(all.substr(0, all.find_first_of(ends)));
        }
    }
    CloseClipboard();
    return text;
}

} // namespace user
