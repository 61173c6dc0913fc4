// The classic layout of menu bars and popup menus.
#include "menus/MenuMetrics.h"

#include "windows/FrameMetrics.h"
#include "windows/WindowObject.h"

#include <pravane/gdi/Rects.h>
#include <win32/Gdi.h>
#include <win32/Painting.h>
#include <win32/SystemMetrics.h>

#include <algorithm>

namespace user {

namespace {

constexpr LONG kBarItemPadding = 6; // each side of a menu-bar item's label
constexpr LONG kBarSeparatorWidth = 6;
constexpr LONG kCheckGap = 4; // after the check-mark and arrow columns
constexpr LONG kAcceleratorGap = 12; // between the longest label and the accelerators

} // namespace

ItemText SplitItemText(std::string_view text)
{
    const size_t tab = text.find('\t');
    if (tab == std::string_view::npos)
        return { text, {} };
    return { text.substr(0, tab), text.substr(tab + 1) };
}

MenuTextMeasure::MenuTextMeasure()
    : m_dc(nullptr)
    , m_font(m_dc.Get(), GetStockObject(DEFAULT_GUI_FONT))
{
    TEXTMETRICA tm {};
    if (GetTextMetricsA(m_dc.Get(), &tm))
        m_height = tm.tmHeight;
}

LONG MenuTextMeasure::Width(std::string_view text) const
{
    if (text.empty())
        return 0;
    RECT rc {};
    DrawTextA(m_dc.Get(), text.data(), static_cast<int>(text.size()), &rc, DT_CALCRECT | DT_SINGLELINE);
    return gdi::Width(rc);
}

MenuBarLayout LayoutMenuBar(const Menu& menu, const RECT& bar, const MenuTextMeasure& measure)
{
    MenuBarLayout layout;
    const size_t count = menu.items.size();
    layout.items.resize(count);
    size_t rightGroup = count;
    LONG x = bar.left;
    for (size_t i = 0; i < count; ++i) {
        const MenuItem& item = menu.items[i];
        if ((item.flags & MF_RIGHTJUSTIFY) && rightGroup == count)
            rightGroup = i;
        const LONG cx = item.IsSeparator()
            ? kBarSeparatorWidth
            : measure.Width(SplitItemText(item.text).label) + 2 * kBarItemPadding;
        // The bar's last row of pixels stays in the menu colour under the items.
        layout.items[i] = { x, bar.top, x + cx, bar.bottom - 1 };
        x += cx;
    }
    if (const LONG shift = bar.right - x; rightGroup < count && shift > 0)
        for (size_t i = rightGroup; i < count; ++i)
            layout.items[i] = gdi::Offset(layout.items[i], shift, 0);
    for (RECT& rc : layout.items)
        if (rc.right > bar.right)
            rc = {};
    return layout;
}

PopupMenuLayout LayoutPopupMenu(const Menu& menu, const MenuTextMeasure& measure)
{
    PopupMenuLayout layout;
    const LONG check = GetSystemMetrics(SM_CXMENUCHECK);
    const LONG itemHeight = std::max<LONG>(GetSystemMetrics(SM_CYMENU) - 2, measure.Height() + 4);
    const LONG separatorHeight = GetSystemMetrics(SM_CYMENU) / 2;
    LONG labelWidth = 0;
    LONG acceleratorWidth = 0;
    for (const MenuItem& item : menu.items) {
        if (item.IsSeparator())
            continue;
        const ItemText text = SplitItemText(item.text);
        labelWidth = std::max(labelWidth, measure.Width(text.label));
        acceleratorWidth = std::max(acceleratorWidth, measure.Width(text.accelerator));
    }
    layout.textLeft = kPopupBorder + check + kCheckGap;
    layout.acceleratorLeft = layout.textLeft + labelWidth + (acceleratorWidth > 0 ? kAcceleratorGap : 0);
    layout.arrowLeft = layout.acceleratorLeft + acceleratorWidth;
    layout.size.cx = layout.arrowLeft + check + kCheckGap + kPopupBorder;
    LONG y = kPopupBorder;
    layout.items.reserve(menu.items.size());
    for (const MenuItem& item : menu.items) {
        const LONG cy = item.IsSeparator() ? separatorHeight : itemHeight;
        layout.items.push_back({ kPopupBorder, y, layout.size.cx - kPopupBorder, y + cy });
        y += cy;
    }
    layout.size.cy = y + kPopupBorder;
    return layout;
}

int MenuItemAt(const std::vector<RECT>& items, POINT pt)
{
    for (size_t i = 0; i < items.size(); ++i)
        if (gdi::Contains(items[i], pt))
            return static_cast<int>(i);
    return -1;
}

namespace {

SIZE ScreenExtent()
{
    return { GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN) };
}

// A start within [0, limit - extent], or 0 when the extent is larger than the limit.
LONG KeepWithin(LONG start, LONG extent, LONG limit)
{
    return std::max<LONG>(0, std::min(start, limit - extent));
}

} // namespace

POINT PlacePopupAt(POINT pt, UINT alignment, SIZE size)
{
    const SIZE screen = ScreenExtent();
    LONG x = pt.x;
    if (alignment & TPM_RIGHTALIGN)
        x -= size.cx;
    else if (alignment & TPM_CENTERALIGN)
        x -= size.cx / 2;
    else if (x + size.cx > screen.cx)
        x -= size.cx;
    LONG y = pt.y;
    if (alignment & TPM_BOTTOMALIGN)
        y -= size.cy;
    else if (alignment & TPM_VCENTERALIGN)
        y -= size.cy / 2;
    else if (y + size.cy > screen.cy)
        y -= size.cy;
    return { KeepWithin(x, size.cx, screen.cx), KeepWithin(y, size.cy, screen.cy) };
}

POINT PlacePopupUnder(const RECT& barItem, SIZE size)
{
    const SIZE screen = ScreenExtent();
    LONG y = barItem.bottom;
    if (y + size.cy > screen.cy && barItem.top >= size.cy)
        y = barItem.top - size.cy;
    return { KeepWithin(barItem.left, size.cx, screen.cx), KeepWithin(y, size.cy, screen.cy) };
}

POINT PlacePopupBeside(const RECT& parentPopup, const RECT& item, SIZE size)
{
    const SIZE screen = ScreenExtent();
    // The borders of the two popups overlap.
    LONG x = parentPopup.right - kPopupBorder;
    if (x + size.cx > screen.cx)
        x = parentPopup.left + kPopupBorder - size.cx;
    return { KeepWithin(x, size.cx, screen.cx), KeepWithin(item.top - kPopupBorder, size.cy, screen.cy) };
}

bool HasMenuBar(const Window& w)
{
    return w.menu && !IsChildStyle(w) && FindMenu(w.menu);
}

RECT WindowMenuBarRect(const Window& w)
{
    return MenuBarRect(w.style, w.exStyle, gdi::Width(w.rcWindow));
}

MenuBarLayout WindowMenuBarLayout(const Window& w)
{
    if (!HasMenuBar(w))
        return {};
    const MenuTextMeasure measure;
    return LayoutMenuBar(*FindMenu(w.menu), WindowMenuBarRect(w), measure);
}

} // namespace user
