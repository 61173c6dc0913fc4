// Menu objects: items, states, text and submenus.
#include <win32/Menus.h>

#include "menus/MenuObject.h"

#include <platform/HandleTable.h>
#include <pravane/kernel/ExportBoundary.h>
#include <win32/WinError.h>

#include <algorithm>
#include <cstring>

namespace user {

constexpr UINT kStateBits = MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE | MF_DEFAULT;
constexpr UINT kEnableBits = MF_GRAYED | MF_DISABLED;

namespace {

kernel::HandleTable<Menu>& Table()
{
    static kernel::HandleTable<Menu> table(kernel::HandleKind::Menu);
    return table;
}

HMENU NewMenu(bool popup)
{
    auto menu = std::make_unique<Menu>();
    menu->popup = popup;
    return kernel::MakeHandle<HMENU>(Table().Add(std::move(menu)));
}

// Fills an item from the flags and content of AppendMenu, InsertMenu or ModifyMenu.
bool MakeItem(UINT flags, UINT_PTR id, LPCSTR content, MenuItem& item)
{
    item.flags = flags & ~(MF_BYPOSITION | MF_APPEND | MF_CHANGE | MF_DELETE | MF_REMOVE);
    item.id = id;
    item.submenu = nullptr;
    item.text.clear();
    if (flags & MF_POPUP) {
        item.submenu = reinterpret_cast<HMENU>(id);
        if (!FindMenu(item.submenu))
            return false;
    }
    if (!(flags & (MF_SEPARATOR | MF_BITMAP | MF_OWNERDRAW)) && content)
        item.text = content;
    else if (flags & (MF_BITMAP | MF_OWNERDRAW))
        item.data = reinterpret_cast<ULONG_PTR>(content);
    return true;
}

} // namespace

Menu* FindMenu(HMENU menu)
{
    return menu ? Table().Find(HandleToULong(menu)) : nullptr;
}

MenuItem* FindItem(HMENU hmenu, UINT position, UINT flags, HMENU* owner, size_t* index)
{
    Menu* menu = FindMenu(hmenu);
    if (!menu)
        return nullptr;
    if (flags & MF_BYPOSITION) {
        if (position >= menu->items.size())
            return nullptr;
        if (owner)
            *owner = hmenu;
        if (index)
            *index = position;
        return &menu->items[position];
    }
    // By command, depth first through submenus, as the platform searches.
    for (size_t i = 0; i < menu->items.size(); ++i) {
        MenuItem& item = menu->items[i];
        if (item.submenu) {
            if (MenuItem* inner = FindItem(item.submenu, position, flags, owner, index))
                return inner;
            continue;
        }
        if (item.id == position && !(item.flags & MF_SEPARATOR)) {
            if (owner)
                *owner = hmenu;
            if (index)
                *index = i;
            return &item;
        }
    }
    return nullptr;
}

} // namespace user

using user::Menu;
using user::MenuItem;

HMENU WINAPI CreateMenu()
{
    return kernel::ExportBoundary(
        static_cast<HMENU>(nullptr), [&]() -> HMENU { return user::NewMenu(false); });
}

HMENU WINAPI CreatePopupMenu()
{
    return kernel::ExportBoundary(
        static_cast<HMENU>(nullptr), [&]() -> HMENU { return user::NewMenu(true); });
}

BOOL WINAPI IsMenu(HMENU hMenu)
{
    return user::FindMenu(hMenu) != nullptr;
}

BOOL WINAPI DestroyMenu(HMENU hMenu)
{
    std::unique_ptr<Menu> menu = user::Table().Remove(HandleToULong(hMenu));
    if (!menu)
        return FALSE;
    for (const MenuItem& item : menu->items)
        if (item.submenu)
            DestroyMenu(item.submenu);
    return TRUE;
}

BOOL WINAPI InsertMenuA(HMENU hMenu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem)
{
    return kernel::ExportBoundary(FALSE, [&]() -> BOOL {
        Menu* menu = user::FindMenu(hMenu);
        MenuItem item;
        if (!menu || !user::MakeItem(uFlags, uIDNewItem, lpNewItem, item)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        if (item.submenu == hMenu)
            return FALSE; // a menu cannot hold itself
        HMENU target = hMenu;
        size_t index = menu->items.size();
        if (uFlags & MF_BYPOSITION) {
            // A position past the end (-1 included) appends.
            index = std::min<size_t>(uPosition, menu->items.size());
        } else if (!user::FindItem(hMenu, uPosition, MF_BYCOMMAND, &target, &index)) {
            index = menu->items.size();
            target = hMenu;
        }
        Menu* into = user::FindMenu(target);
        into->items.insert(into->items.begin() + static_cast<std::ptrdiff_t>(index), std::move(item));
        return TRUE;
    });
}

BOOL WINAPI AppendMenuA(HMENU hMenu, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem)
{
    return InsertMenuA(
        hMenu, static_cast<UINT>(-1), (uFlags & ~MF_BYCOMMAND) | MF_BYPOSITION, uIDNewItem, lpNewItem);
}

BOOL WINAPI ModifyMenuA(HMENU hMnu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem)
{
    return kernel::ExportBoundary(FALSE, [&]() -> BOOL {
        MenuItem* item = user::FindItem(hMnu, uPosition, uFlags, nullptr, nullptr);
        MenuItem replacement;
        if (!item || !user::MakeItem(uFlags, uIDNewItem, lpNewItem, replacement))
            return FALSE;
        *item = std::move(replacement);
        return TRUE;
    });
}

BOOL WINAPI RemoveMenu(HMENU hMenu, UINT uPosition, UINT uFlags)
{
    HMENU owner = nullptr;
    size_t index = 0;
    if (!user::FindItem(hMenu, uPosition, uFlags, &owner, &index))
        return FALSE;
    auto& items = user::FindMenu(owner)->items;
    items.erase(items.begin() + static_cast<std::ptrdiff_t>(index));
    return TRUE;
}

BOOL WINAPI DeleteMenu(HMENU hMenu, UINT uPosition, UINT uFlags)
{
    const MenuItem* item = user::FindItem(hMenu, uPosition, uFlags, nullptr, nullptr);
    const HMENU submenu = item ? item->submenu : nullptr;
    if (!RemoveMenu(hMenu, uPosition, uFlags))
        return FALSE;
    if (submenu)
        DestroyMenu(submenu);
    return TRUE;
}

BOOL WINAPI EnableMenuItem(HMENU hMenu, UINT uIDEnableItem, UINT uEnable)
{
    MenuItem* item = user::FindItem(hMenu, uIDEnableItem, uEnable, nullptr, nullptr);
    if (!item)
        return -1;
    const UINT previous = item->flags & user::kEnableBits;
    item->flags = (item->flags & ~user::kEnableBits) | (uEnable & user::kEnableBits);
    return static_cast<BOOL>(previous);
}

DWORD WINAPI CheckMenuItem(HMENU hMenu, UINT uIDCheckItem, UINT uCheck)
{
    MenuItem* item = user::FindItem(hMenu, uIDCheckItem, uCheck, nullptr, nullptr);
    if (!item)
        return static_cast<DWORD>(-1);
    const DWORD previous = item->flags & MF_CHECKED;
    item->flags = (item->flags & ~MF_CHECKED) | (uCheck & MF_CHECKED);
    return previous;
}

UINT WINAPI GetMenuState(HMENU hMenu, UINT uId, UINT uFlags)
{
    const MenuItem* item = user::FindItem(hMenu, uId, uFlags, nullptr, nullptr);
    if (!item)
        return static_cast<UINT>(-1);
    if (item->submenu) {
        // A popup item answers its item count in the high byte beside its state.
        const Menu* sub = user::FindMenu(item->submenu);
        const UINT count = sub ? static_cast<UINT>(std::min<size_t>(sub->items.size(), 0xFF)) : 0;
        return (count << 8) | (item->flags & (user::kStateBits | MF_POPUP | MF_SEPARATOR)) | MF_POPUP;
    }
    return item->flags & (user::kStateBits | MF_SEPARATOR | MF_BITMAP | MF_OWNERDRAW);
}

int WINAPI GetMenuItemCount(HMENU hMenu)
{
    const Menu* menu = user::FindMenu(hMenu);
    return menu ? static_cast<int>(menu->items.size()) : -1;
}

UINT WINAPI GetMenuItemID(HMENU hMenu, int nPos)
{
    const MenuItem* item = nPos < 0
        ? nullptr
        : user::FindItem(hMenu, static_cast<UINT>(nPos), MF_BYPOSITION, nullptr, nullptr);
    if (!item || item->submenu)
        return static_cast<UINT>(-1);
    return static_cast<UINT>(item->id);
}

int WINAPI GetMenuStringA(HMENU hMenu, UINT uIDItem, LPSTR lpString, int cchMax, UINT flags)
{
    const MenuItem* item = user::FindItem(hMenu, uIDItem, flags, nullptr, nullptr);
    if (!item)
        return 0;
    if (!lpString || cchMax <= 0)
        return static_cast<int>(item->text.size());
    const size_t n = std::min(item->text.size(), static_cast<size_t>(cchMax) - 1);
    std::memcpy(lpString, item->text.data(), n);
    lpString[n] = '\0';
    return static_cast<int>(n);
}

HMENU WINAPI GetSubMenu(HMENU hMenu, int nPos)
{
    const MenuItem* item = nPos < 0
        ? nullptr
        : user::FindItem(hMenu, static_cast<UINT>(nPos), MF_BYPOSITION, nullptr, nullptr);
    return item ? item->submenu : nullptr;
}
