// Synthetic keyboard and mouse input for tests.
#include <testkit/Input.h>

#include <win32/Window.h>

#include <platform/InputInjection.h>

namespace testkit {

namespace {

user::MouseButton ToUser(MouseButton button)
{
    switch (button) {
    case MouseButton::Right:
        return user::MouseButton::Right;
    case MouseButton::Middle:
        return user::MouseButton::Middle;
    default:
        return user::MouseButton::Left;
    }
}

// Holds the modifier keys down for the life of the guard.
class HeldModifiers {
public:
    explicit HeldModifiers(Modifiers modifiers)
        : m_modifiers(modifiers)
    {
        for (int vk : kKeys)
            if (Has(vk))
                user::InjectKey(vk, true);
    }
    ~HeldModifiers()
    {
        for (int vk : kKeys)
            if (Has(vk))
                user::InjectKey(vk, false);
    }
    HeldModifiers(const HeldModifiers&) = delete;
    HeldModifiers& operator=(const HeldModifiers&) = delete;

private:
    static constexpr int kKeys[] = { VK_CONTROL, VK_SHIFT, VK_MENU };

    bool Has(int vk) const
    {
        const auto bits = static_cast<unsigned>(m_modifiers);
        switch (vk) {
        case VK_SHIFT:
            return bits & static_cast<unsigned>(Modifiers::Shift);
        case VK_CONTROL:
            return bits & static_cast<unsigned>(Modifiers::Control);
        case VK_MENU:
            return bits & static_cast<unsigned>(Modifiers::Alt);
        }
        return false;
    }

    Modifiers m_modifiers;
};

} // namespace

void KeyDown(int vk)
{
    user::InjectKey(vk, true);
}

void KeyUp(int vk)
{
    user::InjectKey(vk, false);
}

void PressKey(int vk, Modifiers modifiers)
{
    HeldModifiers held(modifiers);
    user::InjectKey(vk, true);
    user::InjectKey(vk, false);
}

void TypeText(std::string_view text)
{
    for (char c : text)
        user::InjectChar(static_cast<WCHAR>(static_cast<unsigned char>(c)));
}

void MouseMove(POINT screenPt, Modifiers modifiers)
{
    HeldModifiers held(modifiers);
    user::InjectMouseMove(screenPt);
}

void MouseDown(MouseButton button, POINT screenPt, Modifiers modifiers)
{
    HeldModifiers held(modifiers);
    user::InjectMouseButton(ToUser(button), true, screenPt);
}

void MouseUp(MouseButton button, POINT screenPt, Modifiers modifiers)
{
    HeldModifiers held(modifiers);
    user::InjectMouseButton(ToUser(button), false, screenPt);
}

void Click(MouseButton button, POINT screenPt, Modifiers modifiers)
{
    HeldModifiers held(modifiers);
    user::InjectMouseButton(ToUser(button), true, screenPt);
    user::InjectMouseButton(ToUser(button), false, screenPt);
}

POINT ClientPoint(HWND hwnd, int x, int y)
{
    POINT pt { x, y };
    ClientToScreen(hwnd, &pt);
    return pt;
}

} // namespace testkit
