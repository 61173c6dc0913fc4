// Menu bars and popup menus in the classic look: items in the menu colours with their
// mnemonics underlined, disabled items embossed, check marks and submenu arrows.
#pragma once

#include "menus/MenuMetrics.h"

namespace user {

// The window's menu bar; while the window's menu runs, its highlighted item stands out raised,
// or pushed in while its popup shows.
void PaintMenuBar(HDC hdc, const Window& w);
// A popup menu over its whole window, inside a raised edge; the selected item is highlighted.
void PaintPopupMenu(HDC hdc, const Menu& menu, const PopupMenuLayout& layout, int selected);

} // namespace user
