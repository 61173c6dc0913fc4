// Menus from tests.
#include <testkit/Menus.h>

#include <testkit/Input.h>
#include <testkit/Pump.h>

#include <win32/Menus.h>

namespace testkit {

bool OpenMenuBarMenu(HWND hwnd, UINT position)
{
    RECT item;
    const HMENU bar = GetMenu(hwnd);
    if (!bar || !GetMenuItemRect(hwnd, bar, position, &item))
        return false;
    Click(MouseButton::Left, POINT { (item.left + item.right) / 2, (item.top + item.bottom) / 2 });
    PumpMessages();
    return true;
}

} // namespace testkit
