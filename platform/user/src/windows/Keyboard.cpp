// Keyboard state: GetKeyState and GetAsyncKeyState over the tables the input queue updates.
#include <win32/Keyboard.h>

#include <platform/KeyState.h>

#include <array>
#include <atomic>

namespace {

constexpr int kKeyCount = 256;

struct AsyncKey {
    std::atomic<bool> down { false };
    std::atomic<bool> pressedSinceQuery { false };
};

struct SyncKey {
    bool down = false;
    bool toggled = false;
};

std::array<AsyncKey, kKeyCount> g_asyncKeys;
std::array<SyncKey, kKeyCount> g_syncKeys;

bool IsValidKey(int vk)
{
    return vk > 0 && vk < kKeyCount;
}

// The left and right keys also move their generic key, as the keyboard driver reports them.
int GenericKey(int vk)
{
    switch (vk) {
    case VK_LSHIFT:
    case VK_RSHIFT:
        return VK_SHIFT;
    case VK_LCONTROL:
    case VK_RCONTROL:
        return VK_CONTROL;
    case VK_LMENU:
    case VK_RMENU:
        return VK_MENU;
    }
    return vk;
}

} // namespace

namespace user {

void SetAsyncKey(int vk, bool down)
{
    if (!IsValidKey(vk))
        return;
    for (int key : { vk, GenericKey(vk) }) {
        g_asyncKeys[key].down = down;
        if (down)
            g_asyncKeys[key].pressedSinceQuery = true;
    }
}

bool IsAsyncKeyDown(int vk)
{
    return IsValidKey(vk) && g_asyncKeys[vk].down;
}

void SetSyncKey(int vk, bool down)
{
    if (!IsValidKey(vk))
        return;
    for (int key : { vk, GenericKey(vk) }) {
        SyncKey& state = g_syncKeys[key];
        if (down && !state.down)
            state.toggled = !state.toggled;
        state.down = down;
    }
}

bool IsSyncKeyDown(int vk)
{
    return IsValidKey(vk) && g_syncKeys[vk].down;
}

void ResetKeyState()
{
    for (AsyncKey& key : g_asyncKeys) {
        key.down = false;
        key.pressedSinceQuery = false;
    }
    g_syncKeys.fill({});
}

} // namespace user

SHORT WINAPI GetKeyState(int nVirtKey)
{
    if (!IsValidKey(nVirtKey))
        return 0;
    const SyncKey& state = g_syncKeys[nVirtKey];
    return static_cast<SHORT>((state.down ? 0x8000 : 0) | (state.toggled ? 1 : 0));
}

SHORT WINAPI GetAsyncKeyState(int vKey)
{
    if (!IsValidKey(vKey))
        return 0;
    AsyncKey& key = g_asyncKeys[vKey];
    const bool pressed = key.pressedSinceQuery.exchange(false);
    return static_cast<SHORT>((key.down ? 0x8000 : 0) | (pressed ? 1 : 0));
}
