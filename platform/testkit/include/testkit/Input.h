// Synthetic keyboard and mouse input through the queue: messages reach windows as the user's
// would, once the test pumps the queue.
#pragma once

#include <win32/Keyboard.h>
#include <win32/Window.h>

#include <string_view>

namespace testkit {

enum class MouseButton { Left, Right, Middle };

enum class Modifiers : unsigned { None = 0, Shift = 1, Control = 2, Alt = 4 };
constexpr Modifiers operator|(Modifiers a, Modifiers b)
{
    return static_cast<Modifiers>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}

PLATFORM_API void KeyDown(int vk);
PLATFORM_API void KeyUp(int vk);
// Presses and releases a key with the modifier keys held around it.
PLATFORM_API void PressKey(int vk, Modifiers modifiers = Modifiers::None);
// Sends WM_CHAR for each character to the focus window.
PLATFORM_API void TypeText(std::string_view text);

// Points are in screen coordinates; the modifier keys are held around the action.
PLATFORM_API void MouseMove(POINT screenPt, Modifiers modifiers = Modifiers::None);
PLATFORM_API void MouseDown(MouseButton button, POINT screenPt, Modifiers modifiers = Modifiers::None);
PLATFORM_API void MouseUp(MouseButton button, POINT screenPt, Modifiers modifiers = Modifiers::None);
PLATFORM_API void Click(MouseButton button, POINT screenPt, Modifiers modifiers = Modifiers::None);
// A point of a window's client area in screen coordinates.
PLATFORM_API POINT ClientPoint(HWND hwnd, int x, int y);

} // namespace testkit
