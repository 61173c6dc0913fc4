// Keyboard state for tests, over the window manager's key tables.
#include <testkit/Keyboard.h>

#include <platform/KeyState.h>

namespace testkit {

void SetAsyncKeyDown(int vk, bool down)
{
    user::SetAsyncKey(vk, down);
}

void ResetKeyboard()
{
    user::ResetKeyState();
}

} // namespace testkit
