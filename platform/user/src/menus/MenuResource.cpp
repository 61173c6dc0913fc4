// Menus built from menu templates, the standard form and the extended one, through the
// ordinary menu calls. Templates are read within their size: a damaged one builds nothing.
#include "resources/ResourceText.h"

#include <pravane/kernel/ByteReader.h>
#include <pravane/kernel/Corruption.h>
#include <pravane/kernel/ExportBoundary.h>
#include <win32/Menus.h>
#include <win32/Resources.h>
#include <win32/WinError.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <utility>

namespace {

using kernel::ByteReader;
using kernel::Corrupt;

constexpr WORD kLastItem = 0x80;
constexpr WORD kExtendedPopup = 0x01;
constexpr int kMaxMenuNesting = 16;
// What the menu calls take of an item's template flags, its extended type and its state.
constexpr UINT kStandardFlags
    = MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_MENUBARBREAK | MF_MENUBREAK | MF_HELP;
constexpr UINT kExtendedTypes = MF_SEPARATOR | MF_MENUBARBREAK | MF_MENUBREAK | MF_HELP;
constexpr UINT kExtendedStates = MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_DEFAULT;

// Destroys a menu under construction unless it is handed over.
class MenuGuard {
public:
    explicit MenuGuard(HMENU menu)
        : m_menu(menu)
    {
    }
    ~MenuGuard()
    {
        if (m_menu)
            DestroyMenu(m_menu);
    }
    MenuGuard(const MenuGuard&) = delete;
    MenuGuard& operator=(const MenuGuard&) = delete;
    HMENU Get() const { return m_menu; }
    HMENU Release() { return std::exchange(m_menu, nullptr); }

private:
    HMENU m_menu;
};

// One item as the template holds it, in the terms of the menu calls.
struct TemplateItem {
    UINT flags = 0;
    DWORD id = 0;
    bool popup = false; // its items follow
    bool last = false; // the last item of its level
    std::string text;
};

bool ReadItemText(ByteReader& in, std::string& text)
{
    // Item text has no length limit of its own; the template's end bounds it.
    if (!user::ReadAnsiText(in, in.Remaining() / 2, text))
        return Corrupt("item text runs past the end");
    return true;
}

bool ReadStandardItem(ByteReader& in, TemplateItem& item)
{
    WORD word = 0;
    if (!in.ReadU16LE(word))
        return Corrupt("item flags cut short");
    item.popup = word & MF_POPUP;
    if (!item.popup) {
        WORD id = 0;
        if (!in.ReadU16LE(id))
            return Corrupt("item id cut short");
        item.id = id;
    }
    if (!ReadItemText(in, item.text))
        return false;
    item.flags = word & kStandardFlags;
    // An item with no id, no text and no flags is how the template writes a separator.
    if (!item.popup && item.id == 0 && item.text.empty() && item.flags == 0)
        item.flags = MF_SEPARATOR;
    item.last = word & kLastItem;
    return true;
}

bool ReadExtendedItem(ByteReader& in, TemplateItem& item)
{
    DWORD type = 0, state = 0;
    WORD word = 0;
    if (!in.ReadU32LE(type) || !in.ReadU32LE(state) || !in.ReadU32LE(item.id) || !in.ReadU16LE(word))
        return Corrupt("item header cut short");
    if (!ReadItemText(in, item.text))
        return false;
    item.popup = word & kExtendedPopup;
    // A popup's help id follows its text on a four-byte boundary.
    if (!in.AlignTo(4) || (item.popup && !in.Skip(4)))
        return Corrupt("item padding or help id cut short");
    item.flags = (type & kExtendedTypes) | (state & kExtendedStates);
    item.last = word & kLastItem;
    return true;
}

bool AppendItems(ByteReader& in, HMENU menu, bool extended, int depth);

// Appends a popup whose items follow in the template.
bool AppendPopup(ByteReader& in, HMENU menu, const TemplateItem& item, bool extended, int depth)
{
    MenuGuard popup(CreatePopupMenu());
    if (!popup.Get() || !AppendItems(in, popup.Get(), extended, depth + 1))
        return false;
    if (!AppendMenuA(menu, item.flags | MF_POPUP, reinterpret_cast<UINT_PTR>(popup.Get()), item.text.c_str()))
        return false;
    popup.Release();
    return true;
}

bool AppendItems(ByteReader& in, HMENU menu, bool extended, int depth)
{
    if (depth > kMaxMenuNesting)
        return Corrupt("popups nest too deeply");
    for (;;) {
        TemplateItem item;
        if (!(extended ? ReadExtendedItem(in, item) : ReadStandardItem(in, item)))
            return false;
        const bool appended = item.popup ? AppendPopup(in, menu, item, extended, depth)
                                         : AppendMenuA(menu, item.flags, item.id,
                                             (item.flags & MF_SEPARATOR) ? nullptr : item.text.c_str());
        if (!appended)
            return false;
        if (item.last)
            return true;
    }
}

bool ReadHeader(ByteReader& in, bool& extended)
{
    WORD version = 0, offset = 0;
    if (!in.ReadU16LE(version) || !in.ReadU16LE(offset))
        return Corrupt("header cut short");
    if (version > 1)
        return Corrupt("unknown template version");
    // The extended form's items start `offset` bytes on, after the menu's help id.
    if (!in.Skip(offset))
        return Corrupt("header offset runs past the end");
    extended = version == 1;
    return true;
}

HMENU BuildMenu(std::span<const std::byte> bytes)
{
    ByteReader in(bytes);
    bool extended = false;
    if (!ReadHeader(in, extended)) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    MenuGuard menu(CreateMenu());
    if (!menu.Get() || !AppendItems(in, menu.Get(), extended, 0)) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    return menu.Release();
}

} // namespace

HMENU WINAPI LoadMenuIndirectA(const void* lpMenuTemplate)
{
    return kernel::ExportBoundary(static_cast<HMENU>(nullptr), [&]() -> HMENU {
        if (!lpMenuTemplate) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        // The caller vouches for the template; it is read up to its last item's end mark.
        return BuildMenu(
            { static_cast<const std::byte*>(lpMenuTemplate), std::numeric_limits<size_t>::max() / 2 });
    });
}

HMENU WINAPI LoadMenuA(HINSTANCE hInstance, LPCSTR lpMenuName)
{
    HRSRC found = FindResourceA(hInstance, lpMenuName, RT_MENU);
    if (!found)
        return nullptr;
    const void* bytes = LockResource(LoadResource(hInstance, found));
    return bytes ? BuildMenu({ static_cast<const std::byte*>(bytes), SizeofResource(hInstance, found) })
                 : nullptr;
}
