// Menu objects behind HMENU handles.
#pragma once

#include <win32/Menus.h>

#include <string>
#include <vector>

namespace user {

struct MenuItem {
    UINT flags = 0; // MF_ state and type bits
    UINT_PTR id = 0; // command id; for a popup item the submenu handle
    HMENU submenu = nullptr;
    std::string text;
    ULONG_PTR data = 0; // bitmap handle or owner-draw data

    bool IsSeparator() const { return (flags & MF_SEPARATOR) != 0; }
    bool IsEnabled() const { return !(flags & (MF_GRAYED | MF_DISABLED)); }
};

struct Menu {
    bool popup = false;
    std::vector<MenuItem> items;
};

Menu* FindMenu(HMENU menu);
// The item at a position (MF_BYPOSITION) or with a command id (searched through submenus);
// owner and index, when asked, tell where it sits.
MenuItem* FindItem(HMENU menu, UINT position, UINT flags, HMENU* owner, size_t* index);

} // namespace user
