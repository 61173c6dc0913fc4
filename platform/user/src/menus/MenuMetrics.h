// The classic layout of menu bars and popup menus: where each item lies, read alike by
// painting, hit testing, keyboard placement of popups and GetMenuItemRect.
#pragma once

#include "menus/MenuObject.h"

#include <pravane/gdi/Guards.h>
#include <pravane/user/Guards.h>

#include <string_view>
#include <vector>

namespace user {

struct Window;

// An item's text as menus show it: the label, and after a tab the accelerator's name.
struct ItemText {
    std::string_view label;
    std::string_view accelerator;
};
ItemText SplitItemText(std::string_view text);

// Measures menu text in the menu font; '&' marks do not count.
class MenuTextMeasure {
public:
    MenuTextMeasure();
    MenuTextMeasure(const MenuTextMeasure&) = delete;
    MenuTextMeasure& operator=(const MenuTextMeasure&) = delete;

    LONG Width(std::string_view text) const;
    LONG Height() const { return m_height; }

private:
    WindowDC m_dc; // the screen's
    gdi::ScopedSelect m_font;
    LONG m_height = 0;
};

// Items of a menu bar, left to right in one row inside `bar`, from a right-justified item on
// at the bar's right end. An item that does not fit gets an empty rectangle.
struct MenuBarLayout {
    std::vector<RECT> items;
};
MenuBarLayout LayoutMenuBar(const Menu& menu, const RECT& bar, const MenuTextMeasure& measure);

// A popup menu in its window's coordinates: a raised border, then for each item a check-mark
// column, the label, the accelerator column and the submenu-arrow column.
struct PopupMenuLayout {
    SIZE size {};
    std::vector<RECT> items; // the highlight's extent; separators are lower
    LONG textLeft = 0;
    LONG acceleratorLeft = 0;
    LONG arrowLeft = 0;
};
PopupMenuLayout LayoutPopupMenu(const Menu& menu, const MenuTextMeasure& measure);

constexpr LONG kPopupBorder = 3; // the raised edge and one pixel of menu colour

// The index of the rectangle holding the point, or -1.
int MenuItemAt(const std::vector<RECT>& items, POINT pt);

// Where a popup of `size` shows, in screen coordinates, kept on the screen: a popup that would
// leave it opens on the other side of its anchor as far as it fits.
// At a point, aligned by TPM_ flags (TrackPopupMenu).
POINT PlacePopupAt(POINT pt, UINT alignment, SIZE size);
// Under a menu-bar item, or over it when there is no room below.
POINT PlacePopupUnder(const RECT& barItem, SIZE size);
// Beside the item of a popup that opens it, its first item level with that one.
POINT PlacePopupBeside(const RECT& parentPopup, const RECT& item, SIZE size);

// A top-level window's menu bar in window coordinates, and its items there.
bool HasMenuBar(const Window& w);
RECT WindowMenuBarRect(const Window& w);
MenuBarLayout WindowMenuBarLayout(const Window& w);

} // namespace user
