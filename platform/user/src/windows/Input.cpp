// The key and button state as input messages are read from the queue.
#include "windows/MessageSources.h"

#include <platform/KeyState.h>
#include <win32/Input.h>

namespace user {

void NoteInputMessageRead(const MSG& msg)
{
    switch (msg.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        SetSyncKey(static_cast<int>(msg.wParam), true);
        return;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        SetSyncKey(static_cast<int>(msg.wParam), false);
        return;
    }
    if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) {
        SetSyncKey(VK_LBUTTON, (msg.wParam & MK_LBUTTON) != 0);
        SetSyncKey(VK_RBUTTON, (msg.wParam & MK_RBUTTON) != 0);
        SetSyncKey(VK_MBUTTON, (msg.wParam & MK_MBUTTON) != 0);
    }
}

} // namespace user
