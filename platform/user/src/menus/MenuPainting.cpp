// Menu bars and popup menus in the classic look.
#include "menus/MenuPainting.h"

#include "menus/MenuSession.h"
#include "windows/WindowObject.h"

#include <pravane/gdi/Guards.h>
#include <pravane/gdi/Rects.h>
#include <win32/Gdi.h>
#include <win32/SystemMetrics.h>

#include <span>
#include <string_view>

namespace user {

namespace {

enum class Look { Normal, Highlighted, Grayed, GrayedHighlighted };

Look LookOf(const MenuItem& item, bool highlighted)
{
    if (item.IsEnabled())
        return highlighted ? Look::Highlighted : Look::Normal;
    return highlighted ? Look::GrayedHighlighted : Look::Grayed;
}

int InkOf(Look look)
{
    switch (look) {
    case Look::Normal:
        return COLOR_MENUTEXT;
    case Look::Highlighted:
        return COLOR_HIGHLIGHTTEXT;
    case Look::Grayed:
    case Look::GrayedHighlighted:
        break;
    }
    return COLOR_GRAYTEXT;
}

void Fill(HDC hdc, RECT rc, int color)
{
    FillRect(hdc, &rc, GetSysColorBrush(color));
}

// Draws something in the look's ink; a grayed item on the menu colour is embossed, its white
// shadow one pixel down and right under the grey.
template <class DrawIn>
void Emboss(Look look, DrawIn draw)
{
    if (look == Look::Grayed)
        draw(1, COLOR_3DHILIGHT);
    draw(0, InkOf(look));
}

void DrawLabel(HDC hdc, std::string_view text, const RECT& rc, UINT format, Look look)
{
    if (text.empty())
        return;
    Emboss(look, [&](int shift, int color) {
        RECT box = gdi::Offset(rc, shift, shift);
        SetTextColor(hdc, GetSysColor(color));
        DrawTextA(hdc, text.data(), static_cast<int>(text.size()), &box, format);
    });
}

// One-pixel columns relative to a glyph's top-left corner.
struct Column {
    LONG top;
    LONG height;
};

void DrawColumns(HDC hdc, POINT origin, std::span<const Column> columns, Look look)
{
    Emboss(look, [&](int shift, int color) {
        for (size_t x = 0; x < columns.size(); ++x) {
            const LONG left = origin.x + shift + static_cast<LONG>(x);
            const LONG top = origin.y + shift + columns[x].top;
            const RECT rc { left, top, left + 1, top + columns[x].height };
            FillRect(hdc, &rc, GetSysColorBrush(color));
        }
    });
}

// The tick of a checked item, 7 by 7, centred in the check-mark column.
void DrawCheckMark(HDC hdc, const RECT& column, Look look)
{
    static constexpr Column kTick[]
        = { { 2, 3 }, { 3, 3 }, { 4, 3 }, { 3, 3 }, { 2, 3 }, { 1, 3 }, { 0, 3 } };
    const POINT origin { (column.left + column.right - 7) / 2, (column.top + column.bottom - 7) / 2 };
    DrawColumns(hdc, origin, kTick, look);
}

// The arrow of an item that opens a submenu: a triangle 4 wide and 7 high pointing right.
void DrawSubmenuArrow(HDC hdc, const RECT& column, Look look)
{
    static constexpr Column kArrow[] = { { 0, 7 }, { 1, 5 }, { 2, 3 }, { 3, 1 } };
    const POINT origin { (column.left + column.right - 4) / 2, (column.top + column.bottom - 7) / 2 };
    DrawColumns(hdc, origin, kArrow, look);
}

void DrawPopupItem(
    HDC hdc, const MenuItem& item, const RECT& box, const PopupMenuLayout& layout, bool highlighted)
{
    if (item.IsSeparator()) {
        RECT line { box.left, (box.top + box.bottom) / 2 - 1, box.right, box.bottom };
        DrawEdge(hdc, &line, EDGE_ETCHED, BF_TOP);
        return;
    }
    const Look look = LookOf(item, highlighted);
    if (highlighted)
        Fill(hdc, box, COLOR_HIGHLIGHT);
    constexpr UINT kFormat = DT_SINGLELINE | DT_VCENTER | DT_LEFT;
    const ItemText text = SplitItemText(item.text);
    DrawLabel(hdc, text.label, RECT { layout.textLeft, box.top, box.right, box.bottom }, kFormat, look);
    DrawLabel(hdc, text.accelerator, RECT { layout.acceleratorLeft, box.top, box.right, box.bottom }, kFormat,
        look);
    if (item.flags & MF_CHECKED)
        DrawCheckMark(hdc, RECT { box.left, box.top, layout.textLeft, box.bottom }, look);
    if (item.submenu)
        DrawSubmenuArrow(hdc, RECT { layout.arrowLeft, box.top, box.right, box.bottom }, look);
}

// The menu font and transparent text for the life of the object; the DC's state comes back
// at its end, text colour included.
class MenuTextSetup {
public:
    explicit MenuTextSetup(HDC hdc)
        : m_saved(hdc)
    {
        SelectObject(hdc, GetStockObject(DEFAULT_GUI_FONT));
        SetBkMode(hdc, TRANSPARENT);
    }

private:
    gdi::ScopedSaveDC m_saved;
};

} // namespace

void PaintMenuBar(HDC hdc, const Window& w)
{
    const RECT bar = WindowMenuBarRect(w);
    Fill(hdc, bar, COLOR_MENU);
    const Menu* menu = HasMenuBar(w) ? FindMenu(w.menu) : nullptr;
    if (!menu)
        return;
    const MenuSession* session = MenuSession::ShowingBarOf(w.hwnd);
    const int selected = session ? session->BarSelection() : -1;
    const bool open = session && session->BarPopupOpen();
    const MenuBarLayout layout = WindowMenuBarLayout(w);
    const MenuTextSetup setup(hdc);
    for (size_t i = 0; i < menu->items.size() && i < layout.items.size(); ++i) {
        const MenuItem& item = menu->items[i];
        RECT box = layout.items[i];
        if (item.IsSeparator() || gdi::IsEmpty(box))
            continue;
        const bool highlighted = static_cast<int>(i) == selected;
        if (highlighted)
            DrawEdge(hdc, &box, open ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
        // A pushed item's label moves down and right with it.
        const RECT text = highlighted && open ? gdi::Offset(box, 1, 1) : box;
        DrawLabel(hdc, SplitItemText(item.text).label, text, DT_SINGLELINE | DT_CENTER | DT_VCENTER,
            LookOf(item, false));
    }
}

void PaintPopupMenu(HDC hdc, const Menu& menu, const PopupMenuLayout& layout, int selected)
{
    RECT frame { 0, 0, layout.size.cx, layout.size.cy };
    Fill(hdc, frame, COLOR_MENU);
    DrawEdge(hdc, &frame, EDGE_RAISED, BF_RECT);
    const MenuTextSetup setup(hdc);
    for (size_t i = 0; i < menu.items.size() && i < layout.items.size(); ++i)
        DrawPopupItem(hdc, menu.items[i], layout.items[i], layout, static_cast<int>(i) == selected);
}

} // namespace user
