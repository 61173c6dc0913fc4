// Window and menu helpers: rectangles, the topmost window and menu items by text.
#include <jv32/Services.h>

#include <windows.h>

#include <cstring>

namespace {

constexpr int kMenuTextSize = 100; // 99 characters and the zero

} // namespace

int WindowSize(HWND window, RECT* windowRect, RECT* clientRect)
{
    if (!IsWindow(window))
        return 0;
    if (windowRect)
        GetWindowRect(window, windowRect);
    if (clientRect)
        GetClientRect(window, clientRect);
    return 1;
}

HWND GetMainWindow(HWND window)
{
    while (HWND parent = GetParent(window))
        window = parent;
    return window;
}

int GetMenuItemIndex(HMENU menu, const char* text)
{
    if (!menu || !text)
        return -1;
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        char item[kMenuTextSize] = {};
        GetMenuStringA(menu, static_cast<UINT>(i), item, kMenuTextSize, MF_BYPOSITION);
        if (std::strcmp(item, text) == 0)
            return i;
    }
    return -1;
}
