// One run of a menu: the levels it shows, their highlight, and what windows ask of it.
#include "menus/MenuSession.h"

#include "menus/MenuNavigation.h"
#include "menus/MenuPainting.h"
#include "menus/MenuWindow.h"
#include "windows/WindowObject.h"

#include <pravane/gdi/Rects.h>
#include <win32/Input.h>
#include <win32/Painting.h>

namespace user {

namespace {

// Head of this thread's chain of live sessions, linked outward through m_outer. The static lookups
// walk it from the innermost session, so they see just the calling thread's menus.
thread_local MenuSession* t_innermost = nullptr;

constexpr int kMaxSearchDepth = 16; // submenus deeper than this are not searched

// The positions that lead from `menu` to the command `id`, depth first as FindItem searches.
bool PathTo(HMENU menu, UINT id, std::vector<UINT>& path, int depth)
{
    const Menu* m = FindMenu(menu);
    if (!m || depth > kMaxSearchDepth)
        return false;
    for (size_t i = 0; i < m->items.size(); ++i) {
        const MenuItem& item = m->items[i];
        path.push_back(static_cast<UINT>(i));
        // An item with a submenu is searched through and its own id is not compared, so a popup
        // item cannot be the answer.
        const bool found
            = item.submenu ? PathTo(item.submenu, id, path, depth + 1) : !item.IsSeparator() && item.id == id;
        if (found)
            return true;
        path.pop_back();
    }
    return false;
}

} // namespace

MenuLoop::MenuLoop(HMENU menu, HWND owner, bool menuBar)
    : ModalLoop(ModalKind::Menu, owner)
    , m_menu(menu)
    , m_menuBar(menuBar)
{
}

// A bar session starts with level 0 in place, because the bar is already on the window. A popup
// session has no levels until ShowRootPopup adds one.
MenuSession::MenuSession(HMENU menu, HWND owner, bool menuBar, UINT trackFlags)
    : MenuLoop(menu, owner, menuBar)
    , m_trackFlags(trackFlags)
    , m_outer(t_innermost)
{
    t_innermost = this;
    if (menuBar) {
        Level bar;
        bar.menu = menu;
        m_levels.push_back(bar);
    }
    SetCapture(owner);
}

// Sessions must be destroyed in the reverse order of their creation, because this puts the chain's
// head back to the session that was innermost before. Finish does nothing if it has already run.
MenuSession::~MenuSession()
{
    Finish();
    t_innermost = m_outer;
}

void MenuSession::Finish()
{
    if (m_finished)
        return;
    // Set before anything is torn down, so ShowingBarOf stops reporting this session even though
    // it stays in the chain until its destructor runs.
    m_finished = true;
    // CloseFrom keeps the bar's level, which has no window to destroy; the clear after it removes
    // that one too.
    CloseFrom(0);
    m_levels.clear();
    // Capture may have moved to another window during the run; in that case it is left alone.
    if (GetCapture() == Window())
        ReleaseCapture();
    if (IsMenuBar())
        RedrawBar(); // plain again
}

// --- What windows ask -------------------------------------------------------------------

const MenuSession* MenuSession::ShowingBarOf(HWND owner)
{
    // A finished session is passed over, so the messages sent between Finish and the destructor
    // already find the bar idle.
    for (const MenuSession* s = t_innermost; s; s = s->m_outer)
        if (s->IsMenuBar() && s->Window() == owner && !s->m_finished)
            return s;
    return nullptr;
}

const MenuSession* MenuSession::ShowingMenu(HMENU menu)
{
    for (const MenuSession* s = t_innermost; s; s = s->m_outer)
        if (s->LevelOf(menu))
            return s;
    return nullptr;
}

const MenuSession* MenuSession::OwningPopupWindow(HWND popup)
{
    for (const MenuSession* s = t_innermost; s; s = s->m_outer)
        for (const Level& level : s->m_levels)
            if (level.window == popup)
                return s;
    return nullptr;
}

// Gives -1 for a popup session, for a bar with nothing highlighted and once Finish has cleared the
// levels.
int MenuSession::BarSelection() const
{
    return IsMenuBar() && !m_levels.empty() ? m_levels[0].selected : -1;
}

void MenuSession::PaintPopup(HWND popup, HDC hdc) const
{
    // A window that belongs to no level, or whose menu no longer exists, paints nothing.
    for (const Level& level : m_levels)
        if (level.window == popup)
            if (const user::Menu* menu = FindMenu(level.menu))
                PaintPopupMenu(hdc, *menu, level.layout, level.selected);
}

// Answers for popups only: the bar's level has no window and fails here. The layout is relative to
// the popup, so an item at (3, 21) in a popup at (100, 200) comes out at (103, 221).
bool MenuSession::ItemRectOnScreen(HMENU menu, UINT item, RECT& rc) const
{
    const Level* level = LevelOf(menu);
    if (!level || !level->window || item >= level->layout.items.size())
        return false;
    rc = gdi::Offset(level->layout.items[item], level->screen.left, level->screen.top);
    return true;
}

int MenuSession::ItemFromScreenPoint(HMENU menu, POINT pt) const
{
    const Level* level = LevelOf(menu);
    if (!level || !level->window)
        return -1;
    return MenuItemAt(level->layout.items, POINT { pt.x - level->screen.left, pt.y - level->screen.top });
}

const MenuSession::Level* MenuSession::LevelOf(HMENU menu) const
{
    for (const Level& level : m_levels)
        if (level.menu == menu)
            return &level;
    return nullptr;
}

// --- Set-up and scripts ---------------------------------------------------------------------

bool MenuSession::ShowRootPopup(POINT pt)
{
    const user::Menu* menu = FindMenu(Menu());
    if (!menu)
        return false;
    const MenuTextMeasure measure;
    const PopupMenuLayout layout = LayoutPopupMenu(*menu, measure);
    return ShowPopup(Menu(), PlacePopupAt(pt, m_trackFlags, layout.size), layout);
}

void MenuSession::StartOnBar(int item, BarStart how)
{
    // Only BarStart::Open comes from the mouse, so it alone puts MF_MOUSESELECT in the
    // WM_MENUSELECT that Select sends.
    Select(0, item, how == BarStart::Open);
    if (how == BarStart::Highlight)
        return;
    // Looked up again after Select, whose message lets the owner change the menu.
    const MenuItem* chosen = SelectedItem(0);
    if (chosen && !chosen->submenu && how == BarStart::OpenFirst)
        Execute(0); // a command on the bar itself, reached by its mnemonic
    else
        OpenSubmenu(0, how == BarStart::OpenFirst);
}

bool MenuSession::Choose(UINT id)
{
    // An id of 0 means closing the menu without a choice and always succeeds.
    if (id == 0) {
        End(0);
        return true;
    }
    std::vector<UINT> path;
    return PathTo(Menu(), id, path, 0) && ChooseAt(path);
}

// Walks the levels as a user would, with the same highlights and owner messages. For {0, 2} it
// selects item 0, opens its popup, selects item 2 there and ends with that item's id. An empty
// path, a separator, a disabled item or a path that stops on a popup item gives false.
bool MenuSession::ChooseAt(const std::vector<UINT>& positions)
{
    for (size_t level = 0; level < positions.size(); ++level) {
        // The owner's handlers run during the walk, so the level is checked again on each step.
        if (level >= m_levels.size())
            return false;
        const auto index = static_cast<int>(positions[level]);
        const MenuItem* item = ItemAt(level, index);
        if (!item || item->IsSeparator())
            return false;
        Select(level, index, false);
        if (level + 1 < positions.size()) {
            if (!OpenSubmenu(level, false))
                return false;
            continue;
        }
        // The owner saw the highlight and may have changed the item.
        item = SelectedItem(level);
        if (!item || item->submenu || !item->IsEnabled())
            return false;
        End(static_cast<INT_PTR>(item->id));
        return true;
    }
    return false;
}

void MenuSession::OnUnscriptedIdle()
{
    End(0);
}

// --- The state of the levels ----------------------------------------------------------------

const MenuItem* MenuSession::ItemAt(size_t level, int index) const
{
    if (level >= m_levels.size() || index < 0)
        return nullptr;
    const user::Menu* menu = FindMenu(m_levels[level].menu);
    if (!menu || static_cast<size_t>(index) >= menu->items.size())
        return nullptr;
    return &menu->items[static_cast<size_t>(index)];
}

const MenuItem* MenuSession::SelectedItem(size_t level) const
{
    return level < m_levels.size() ? ItemAt(level, m_levels[level].selected) : nullptr;
}

RECT MenuSession::ItemScreenRect(size_t level, int index) const
{
    RECT rc {};
    if (level >= m_levels.size() || index < 0)
        return rc;
    const Level& lv = m_levels[level];
    // A popup's items are placed from its stored screen rectangle. The bar has none, so its layout
    // is worked out afresh from the window and shifted by the frame's corner.
    if (lv.window) {
        if (static_cast<size_t>(index) < lv.layout.items.size())
            rc = gdi::Offset(lv.layout.items[static_cast<size_t>(index)], lv.screen.left, lv.screen.top);
        return rc;
    }
    if (const user::Window* w = FindWindowObject(Window())) {
        const MenuBarLayout bar = WindowMenuBarLayout(*w);
        const RECT frame = WindowRectOnScreen(*w);
        if (static_cast<size_t>(index) < bar.items.size())
            rc = gdi::Offset(bar.items[static_cast<size_t>(index)], frame.left, frame.top);
    }
    return rc;
}

MenuSession::Hit MenuSession::HitTest(POINT pt) const
{
    // Goes from the innermost level outward, so where popups overlap the one opened last gets the
    // point. A point inside a menu but on no item still names that level, which tells it apart
    // from a point outside.
    for (size_t level = m_levels.size(); level-- > 0;) {
        const Level& lv = m_levels[level];
        if (lv.window) {
            if (gdi::Contains(lv.screen, pt))
                return { static_cast<int>(level),
                    MenuItemAt(lv.layout.items, POINT { pt.x - lv.screen.left, pt.y - lv.screen.top }) };
            continue;
        }
        const user::Window* w = FindWindowObject(Window());
        if (!w)
            continue;
        const RECT frame = WindowRectOnScreen(*w);
        const POINT local { pt.x - frame.left, pt.y - frame.top };
        if (gdi::Contains(WindowMenuBarRect(*w), local))
            return { 0, MenuItemAt(WindowMenuBarLayout(*w).items, local) };
    }
    return {};
}

void MenuSession::Select(size_t level, int index, bool byMouse)
{
    // Selecting the item already highlighted does nothing, so its open popup stays and the owner
    // gets no second WM_MENUSELECT.
    if (level >= m_levels.size() || m_levels[level].selected == index)
        return;
    // Deeper popups belong to the item that is losing the highlight, so they close before it
    // moves.
    CloseFrom(level + 1);
    m_levels[level].selected = index;
    Redraw(level);
    const MenuItem* item = ItemAt(level, index);
    // An index of -1 clears the highlight and sends no message.
    if (!item)
        return;
    // For a plain popup item at bar position 0 the flags are MF_HILITE | MF_POPUP, 0x90, and the
    // low word is 0; chosen with the mouse they are 0x8090.
    UINT flags
        = (item->flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_BITMAP | MF_OWNERDRAW)) | MF_HILITE;
    if (item->submenu)
        flags |= MF_POPUP;
    if (byMouse)
        flags |= MF_MOUSESELECT;
    // A popup item is named by its position, a command by its id.
    const UINT named = item->submenu ? static_cast<UINT>(index) : static_cast<UINT>(item->id);
    SendMessageA(
        Window(), WM_MENUSELECT, MAKEWPARAM(named, flags), reinterpret_cast<LPARAM>(m_levels[level].menu));
}

bool MenuSession::OpenSubmenu(size_t level, bool selectFirst)
{
    const MenuItem* item = SelectedItem(level);
    if (!item || !item->submenu || !item->IsEnabled())
        return false;
    // The handle is copied because the owner may change the parent menu while it handles
    // WM_INITMENUPOPUP, and `item` must not be used after that.
    const HMENU submenu = item->submenu;
    if (level + 1 < m_levels.size()) {
        // The popup is already showing: it is kept as it is, and its first item is highlighted
        // only if none is yet.
        if (m_levels[level + 1].menu == submenu) {
            if (selectFirst && m_levels[level + 1].selected < 0)
                Select(level + 1, NextSelectable(*FindMenu(submenu), -1, 1), false);
            return true;
        }
        CloseFrom(level + 1);
    }
    const int index = m_levels[level].selected;
    SendMessageA(Window(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(submenu), MAKELPARAM(index, FALSE));
    // The owner may have ended the menu or changed it while it prepared the popup.
    const user::Menu* menu = FindMenu(submenu);
    // Goes on only if the session still runs, the submenu exists, no other level opened or closed
    // and the highlight has not moved. The layout is measured after this, so it takes in items the
    // owner just added.
    if (Ended() || !menu || m_levels.size() != level + 1 || m_levels[level].selected != index)
        return false;
    const MenuTextMeasure measure;
    const PopupMenuLayout layout = LayoutPopupMenu(*menu, measure);
    const RECT anchor = ItemScreenRect(level, index);
    const POINT at = IsBarLevel(level) ? PlacePopupUnder(anchor, layout.size)
                                       : PlacePopupBeside(m_levels[level].screen, anchor, layout.size);
    if (!ShowPopup(submenu, at, layout))
        return false;
    Redraw(level); // a menu-bar item looks pushed while its popup shows
    if (selectFirst)
        Select(level + 1, NextSelectable(*menu, -1, 1), false);
    return true;
}

bool MenuSession::ShowPopup(HMENU menu, POINT at, const PopupMenuLayout& layout)
{
    Level level;
    level.menu = menu;
    level.layout = layout;
    level.screen = { at.x, at.y, at.x + layout.size.cx, at.y + layout.size.cy };
    level.window = CreateMenuWindow(Window(), level.screen);
    if (!level.window)
        return false;
    // Kept apart because `level` is moved into the list before the window is shown.
    const HWND window = level.window;
    m_levels.push_back(std::move(level));
    // Shown once its level is in place: its first paint reads it.
    ShowMenuWindow(window);
    return true;
}

// Closes popups from the innermost back to `level`, but keeps the bar's level even for 0. The item
// above is then redrawn, since a bar item looks different while its popup shows.
void MenuSession::CloseFrom(size_t level)
{
    while (m_levels.size() > level && !IsBarLevel(m_levels.size() - 1)) {
        const HWND window = m_levels.back().window;
        // The level goes before its window, so lookups made while the window is being destroyed no
        // longer find it.
        m_levels.pop_back();
        if (window)
            DestroyWindow(window);
    }
    if (level > 0 && level <= m_levels.size())
        Redraw(level - 1);
}

void MenuSession::Execute(size_t level)
{
    const MenuItem* item = SelectedItem(level);
    if (!item || item->IsSeparator())
        return;
    if (item->submenu)
        OpenSubmenu(level, true);
    else if (item->IsEnabled())
        End(static_cast<INT_PTR>(item->id));
}

// Needs a bar session that is not finished, as it reads level 0 unchecked. With no item to move
// to, the highlight stays where it is.
void MenuSession::MoveAlongBar(int step, bool open)
{
    const user::Menu* bar = FindMenu(m_levels[0].menu);
    const int next = bar ? NextSelectable(*bar, m_levels[0].selected, step) : -1;
    if (next < 0)
        return;
    Select(0, next, false);
    if (open)
        OpenSubmenu(0, true);
}

void MenuSession::Redraw(size_t level)
{
    if (level >= m_levels.size())
        return;
    if (const HWND window = m_levels[level].window)
        InvalidateRect(window, nullptr, FALSE);
    else
        RedrawBar();
}

void MenuSession::RedrawBar()
{
    // Only marks the frame for repainting; a window that is not visible is skipped.
    if (user::Window* w = FindWindowObject(Window()); w && IsReallyVisible(*w))
        w->frameNeeded = true;
}

} // namespace user
