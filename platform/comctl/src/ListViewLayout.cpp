// The list view's geometry.
#include "ListViewLayout.h"

#include <pravane/gdi/Rects.h>

#include <win32/Input.h>
#include <win32/Keyboard.h>

#include <algorithm>

namespace comctl {

namespace {

constexpr int kIconCellWidth = 75; // large-icon cells, as the classic spacing has them
constexpr int kGap = 2; // between an image and its label, and around labels

} // namespace

ListViewLayout::ListViewLayout(const ListViewMetrics& m)
    : m_m(m)
    , m_rows(m.view == LVS_REPORT || ((m.view == LVS_ICON || m.view == LVS_SMALLICON) && !m.alignLeft))
    , m_headerHeight(m.view == LVS_REPORT && m.header ? m.lineHeight + 7 : 0)
{
    const int rowHeight = std::max(m.lineHeight, static_cast<int>(m.smallIcon.cy)) + 2;
    switch (m.view) {
    case LVS_REPORT:
        m_cell = { std::max(m.columnsWidth, 1), rowHeight };
        break;
    case LVS_ICON:
        m_cell = { std::max(kIconCellWidth, static_cast<int>(m.largeIcon.cx) + 4 * kGap),
            static_cast<int>(m.largeIcon.cy) + 2 * m.lineHeight + 4 * kGap };
        break;
    default: // small icons and the list: an image and the widest label
        m_cell = { static_cast<int>(m.smallIcon.cx) + m.widestLabel + 6 * kGap, rowHeight };
        break;
    }
    if (m.view == LVS_REPORT)
        m_across = 1;
    else if (m_rows)
        m_across = std::max(1, static_cast<int>(gdi::Width(m.client) / m_cell.cx));
    else
        m_across = std::max(1, static_cast<int>(gdi::Height(m.client) / m_cell.cy));
}

int ListViewLayout::LinesPerPage() const
{
    const int room = m_rows ? gdi::Height(m_m.client) - m_headerHeight : gdi::Width(m_m.client);
    return std::max(1, room / static_cast<int>(m_rows ? m_cell.cy : m_cell.cx));
}

RECT ListViewLayout::Bounds(int index) const
{
    const int line = index / m_across - m_m.scroll;
    const int position = index % m_across;
    const int x = static_cast<int>(m_rows ? position * m_cell.cx : line * m_cell.cx);
    const int y = m_headerHeight + static_cast<int>(m_rows ? line * m_cell.cy : position * m_cell.cy);
    return { x, y, static_cast<LONG>(x + m_cell.cx), static_cast<LONG>(y + m_cell.cy) };
}

RECT ListViewLayout::IconRect(int index) const
{
    const RECT cell = Bounds(index);
    if (m_m.view == LVS_ICON) {
        const int left = cell.left + static_cast<int>(m_cell.cx - m_m.largeIcon.cx) / 2;
        return { left, cell.top + kGap, left + m_m.largeIcon.cx, cell.top + kGap + m_m.largeIcon.cy };
    }
    const int top = cell.top + static_cast<int>(gdi::Height(cell) - m_m.smallIcon.cy) / 2;
    return { cell.left + kGap, top, cell.left + kGap + m_m.smallIcon.cx, top + m_m.smallIcon.cy };
}

RECT ListViewLayout::LabelRect(int index) const
{
    const RECT cell = Bounds(index);
    const RECT icon = IconRect(index);
    if (m_m.view == LVS_ICON)
        return { cell.left + kGap, icon.bottom + kGap, cell.right - kGap, cell.bottom - kGap };
    const int left = m_m.smallIcon.cx > 0 ? icon.right + kGap : cell.left + kGap;
    const int right = m_m.view == LVS_REPORT ? cell.left + m_m.firstColumnWidth : cell.right - kGap;
    return { left, cell.top, std::max(left, right), cell.bottom };
}

RECT ListViewLayout::SubItemRect(int index, int left, int width) const
{
    const RECT cell = Bounds(index);
    return { cell.left + left, cell.top, cell.left + left + width, cell.bottom };
}

int ListViewLayout::HitTest(POINT pt, int count, UINT& flags) const
{
    flags = LVHT_NOWHERE;
    if (pt.y < m_headerHeight)
        return -1;
    const int line
        = m_m.scroll + static_cast<int>(m_rows ? (pt.y - m_headerHeight) / m_cell.cy : pt.x / m_cell.cx);
    const int position = static_cast<int>(m_rows ? pt.x / m_cell.cx : (pt.y - m_headerHeight) / m_cell.cy);
    if (pt.x < 0 || position >= m_across)
        return -1;
    const int index = line * m_across + position;
    if (index < 0 || index >= count)
        return -1;
    if (gdi::Contains(IconRect(index), pt))
        flags = LVHT_ONITEMICON;
    else if (gdi::Contains(LabelRect(index), pt) || m_m.view == LVS_REPORT)
        flags = LVHT_ONITEMLABEL;
    else
        return -1;
    return index;
}

int ListViewLayout::Neighbour(int index, UINT vk, int count) const
{
    if (count <= 0)
        return -1;
    const int across = m_m.view == LVS_REPORT ? 1 : m_across;
    const int along = m_rows ? across : 1; // the step that moves down a line of rows
    const int sideways = m_rows ? 1 : across;
    int next = index;
    switch (vk) {
    case VK_UP:
        next = index - along;
        break;
    case VK_DOWN:
        next = index + along;
        break;
    case VK_LEFT:
        next = m_m.view == LVS_REPORT ? index : index - sideways;
        break;
    case VK_RIGHT:
        next = m_m.view == LVS_REPORT ? index : index + sideways;
        break;
    case VK_HOME:
        return 0;
    case VK_END:
        return count - 1;
    case VK_PRIOR:
        next = index - std::max(1, LinesPerPage() - 1) * across;
        break;
    case VK_NEXT:
        next = index + std::max(1, LinesPerPage() - 1) * across;
        break;
    default:
        return index;
    }
    if (index < 0)
        return 0;
    return std::clamp(next, 0, count - 1);
}

} // namespace comctl
